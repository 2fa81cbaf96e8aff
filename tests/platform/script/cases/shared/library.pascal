var
  I, N, Low, High: Integer;
  T: TDateTime;
begin
  N := 5;
  Inc(N);
  Inc(N, 10);
  Dec(N, 2);
  WriteLn(N);                                  // expect: 14
  Low := 100;
  High := -1;
  for I := 1 to 200 do
  begin
    N := Random(10);
    if N < Low then Low := N;
    if N > High then High := N;
  end;
  WriteLn(Low >= 0, ' ', High <= 9);           // expect: True True
  T := EncodeDate(2024, 3, 9) + EncodeTime(14, 5, 7, 0);
  WriteLn(FormatDateTime('yyyy-mm-dd hh:nn:ss', T));   // expect: 2024-03-09 14:05:07
  WriteLn(FormatDateTime('d/m/yy', T));        // expect: 9/3/24
  WriteLn(Now > T);                            // expect: True
  WriteLn(FormatFloat('0.00', 3.14159));       // expect: 3.14
  WriteLn(FormatFloat('#,##0.0', 1234567.89)); // expect: 1,234,567.9
  WriteLn(IntToHex(255, 4));                   // expect: 00FF
  WriteLn(StrToIntDef('x', 7));                // expect: 7
  WriteLn(Power(2, 10));                       // expect: 1024
  WriteLn(Odd(3), ' ', Odd(4));                // expect: True False
  ShowMessage('Hello from script');            // expect: [ShowMessage] Hello from script
  WriteLn(QuotedStr('a''b'));                  // expect: 'a''b'
end.
