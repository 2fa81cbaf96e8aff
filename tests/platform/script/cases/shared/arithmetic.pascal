var
  I: Integer;
  D: Double;
begin
  WriteLn(1 + 2 * 3);          // expect: 7
  WriteLn((1 + 2) * 3);        // expect: 9
  WriteLn(7 div 2);            // expect: 3
  WriteLn(-7 div 2);           // expect: -3
  WriteLn(7 mod 3);            // expect: 1
  WriteLn(-7 mod 3);           // expect: -1
  WriteLn(7 / 2);              // expect: 3.5
  WriteLn(10 / 5);             // expect: 2
  WriteLn(1 / 3);              // expect: 0.333333333333333
  WriteLn(2.5 * 2);            // expect: 5
  WriteLn(10 - 2 - 3);         // expect: 5
  WriteLn(2 * 3 + 4 * 5);      // expect: 26
  WriteLn(-(3 + 4));           // expect: -7
  I := 10;
  D := I / 4;
  WriteLn(D);                  // expect: 2.5
  D := I;
  WriteLn(D + 0.25);           // expect: 10.25
  I := Round(2.5) + Round(3.5) + Trunc(-2.7);
  WriteLn(I);                  // expect: 4
  WriteLn(Abs(-5), ' ', Sqr(4), ' ', Sqrt(16));   // expect: 5 16 4
  WriteLn(9223372036854775807 + 1);   // expect: -9223372036854775808
  WriteLn(1e3 + 0.5);          // expect: 1000.5
  WriteLn(Max(3, 8) * Min(2, 5));   // expect: 16
end.
