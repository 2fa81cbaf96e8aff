// for ... step counts in steps; with downto the step counts down.
var
  I: Integer;
  S: string;
  V;
begin
  S := '';
  for I := 0 to 10 step 3 do
    S := S + IntToStr(I) + ',';
  WriteLn(S);                        // expect: 0,3,6,9,
  S := '';
  for I := 10 downto 1 step 4 do
    S := S + IntToStr(I) + ',';
  WriteLn(S);                        // expect: 10,6,2,
  S := '';
  for V := 1 to 2 step 0.5 do
    S := S + VarToStr(V) + ',';
  WriteLn(S);                        // expect: 1,1.5,2,
  for I := 1 to 3 step 0 do
    WriteLn('never');
end.
// expect error: line 19: FOR step is zero
