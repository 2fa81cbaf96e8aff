var
  X: Double;
begin
  X := -3.7;
  WriteLn(Int(X));                            // expect: -3
  WriteLn(Int(3.7));                          // expect: 3
  WriteLn(Int(X) + Frac(X) = X);              // expect: True
  WriteLn(FormatFloat('0.00E+00', 12345));    // expect: 1.23E+04
  WriteLn(FormatFloat('0.0;-0.0;"none"', 0)); // expect: none
  WriteLn(FormatFloat('0.00 "kg"', 2.5));     // expect: 2.50 kg
  WriteLn(Format('%x', [-1]));                // expect: FFFFFFFF
  try
    X := 1e308;
    X := X * 10;
    WriteLn(X);
  except
    on E: EOverflow do
      WriteLn(E.ClassName + ': ' + E.Message); // expect: EOverflow: Floating point overflow
  end;
  try
    WriteLn(Length(StringOfChar('x', 200000000)));
  except
    on E: ERangeError do
      WriteLn(E.Message);                     // expect: Invalid length 200000000
  end;
  try
    Host.Exhaust;
  except
    on E: EOutOfMemory do
      WriteLn(E.Message);                     // expect: Out of memory
  end;
  WriteLn('still running');                   // expect: still running
  Host.Exhaust;
end.
// expect error: line 33, column 3: Out of memory
