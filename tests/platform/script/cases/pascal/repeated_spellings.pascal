// A constant or name written again reads as it did the first time, also where one spelling
// begins another: 'a' and 'a''b', #65 and #65#66, 1 and 1.5 and 1e1, $F and $FF.
var
  Value: Double;
begin
  Value := 1 + 1.5 + 1e1 + 1.5 + 1;
  WriteLn(value);                                  // expect: 15
  WriteLn('a' + 'a''b' + 'a' + #65 + #65#66 + #65); // expect: aa'baAABA
  WriteLn($F + $FF + $F);                          // expect: 285
  WriteLn(VALUE / 2);                              // expect: 7.5
end.
