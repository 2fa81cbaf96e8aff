const
  Count = 3;
  Greeting = 'Hi';
  Limit: Integer = Count * 10;
  Ratio = 1 / 4;

var
  I: Integer;
begin
  for I := 1 to Count do
    WriteLn(Greeting + ' ' + IntToStr(I));   // expect: Hi 1
                                             // expect: Hi 2
                                             // expect: Hi 3
  WriteLn(Limit + 1);                        // expect: 31
  WriteLn(Ratio);                            // expect: 0.25
  WriteLn(MaxInt);                           // expect: 2147483647
end.
