var
  A, B: Integer;
begin
  A := 2;
  B := 3;
  // In Pascal "and" binds like "*", so comparisons need parentheses.
  WriteLn((A = 2) and (B = 3));    // expect: True
  WriteLn(not 1 = 2);              // expect: False
  WriteLn(not (1 = 2));            // expect: True
  WriteLn(1 + 2 shl 3);            // expect: 17
  WriteLn(256 shr 4);              // expect: 16
  WriteLn(A * B mod 4);            // expect: 2
  WriteLn(-A * B);                 // expect: -6
  WriteLn(A or B and 1);           // expect: 3
  WriteLn(1 < 2 = True);           // expect: True
end.
