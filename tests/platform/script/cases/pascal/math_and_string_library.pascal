// The Math and StrUtils routines scripts reach for.
var
  X: Double;
begin
  WriteLn(RadToDeg(ArcTan2(1, 1)), ' ', DegToRad(180) = Pi);   // expect: 45 True
  WriteLn(ArcTan2(0, -1) = Pi, ' ', ArcTan2(-1, 0) = -Pi / 2);  // expect: True True
  WriteLn(IntPower(2, 10), ' ', IntPower(2, -2));               // expect: 1024 0.25
  WriteLn(Log2(1024), ' ', LogN(10, 1000), ' ', Hypot(3, 4));   // expect: 10 3 5
  WriteLn(Sinh(0), ' ', Cosh(0), ' ', Tanh(0));                 // expect: 0 1 0
  X := NaN;
  WriteLn(IsNaN(X), ' ', IsNaN(1.5), ' ', IsInfinite(Infinity)); // expect: True False True
  WriteLn(EnsureRange(15, 0, 10), ' ', EnsureRange(-3, 0, 10), ' ', EnsureRange(5, 0, 10)); // expect: 10 0 5
  WriteLn(InRange(5, 1, 5), ' ', InRange(6, 1, 5));             // expect: True False
  WriteLn(AnsiCompareStr('a', 'b') < 0, ' ', AnsiCompareText('ABC', 'abc')); // expect: True 0
  WriteLn(AnsiUpperCase('straße'), ' ', AnsiLowerCase('ÄBC'));  // expect: STRASSE äbc
  WriteLn(LeftStr('Quenvaris', 4), ' ', RightStr('Quenvaris', 4), ' ', MidStr('Quenvaris', 2, 3)); // expect: Quen aris uen
  WriteLn(ReverseString('abc'), ' ', DupeString('ab', 3), '.', DupeString('x', 0), '.'); // expect: cba ababab..
  WriteLn(LogN(1, 10));
end.
// expect error: line 18: Invalid floating point operation
