// Directives between the statements of a long unit are left out of what is read; what
// follows them keeps its place.
var
  A, B: Integer;
begin
  A := 0;
  A := A + 1; A := A - 1; A := A + 1;
  A := A + 1; A := A - 1; A := A + 1;
  A := A + 1; A := A - 1; A := A + 1;
  A := A + 1; {$R+} A := A + 1;
  A := A + 1; A := A - 1; A := A + 1;
  A := A + 1; A := A - 1; A := A + 1;
  A := A + 1; A := A - 1; A := A + 1;
  A := A + 1; A := A - 1; A := A + 1;
  A := A + 1; A := A - 1; A := A + 1;
  A := A + 1; A := A - 1; A := A + 1;
  A := A + 1; {$R+} A := A + 1;
  A := A + 1; A := A - 1; A := A + 1;
  A := A + 1; A := A - 1; A := A + 1;
  A := A + 1; A := A - 1; A := A + 1;
  A := A + 1; A := A - 1; A := A + 1;
  A := A + 1; A := A - 1; A := A + 1;
  A := A + 1; A := A - 1; A := A + 1;
  A := A + 1; {$R+} A := A + 1;
  A := A + 1; A := A - 1; A := A + 1;
  A := A + 1; A := A - 1; A := A + 1;
  A := A + 1; A := A - 1; A := A + 1;
  A := A + 1; A := A - 1; A := A + 1;
  A := A + 1; A := A - 1; A := A + 1;
  A := A + 1; A := A - 1; A := A + 1;
  A := A + 1; {$R+} A := A + 1;
  A := A + 1; A := A - 1; A := A + 1;
  A := A + 1; A := A - 1; A := A + 1;
  A := A + 1; A := A - 1; A := A + 1;
  A := A + 1; A := A - 1; A := A + 1;
  A := A + 1; A := A - 1; A := A + 1;
  A := A + 1; A := A - 1; A := A + 1;
  A := A + 1; {$R+} A := A + 1;
  A := A + 1; A := A - 1; A := A + 1;
  A := A + 1; A := A - 1; A := A + 1;
  A := A + 1; A := A - 1; A := A + 1;
  A := A + 1; A := A - 1; A := A + 1;
  A := A + 1; A := A - 1; A := A + 1;
  A := A + 1; A := A - 1; A := A + 1;
  A := A + 1; {$R+} A := A + 1;
  A := A + 1; A := A - 1; A := A + 1;
  A := A + 1; A := A - 1; A := A + 1;
  A := A + 1; A := A - 1; A := A + 1;
  A := A + 1; A := A - 1; A := A + 1;
  A := A + 1; A := A - 1; A := A + 1;
  A := A + 1; A := A - 1; A := A + 1;
  A := A + 1; {$R+} A := A + 1;
  A := A + 1; A := A - 1; A := A + 1;
  A := A + 1; A := A - 1; A := A + 1;
  A := A + 1; A := A - 1; A := A + 1;
  A := A + 1; A := A - 1; A := A + 1;
  A := A + 1; A := A - 1; A := A + 1;
  A := A + 1; A := A - 1; A := A + 1;
  A := A + 1; {$R+} A := A + 1;
  A := A + 1; A := A - 1; A := A + 1;
  A := A + 1; A := A - 1; A := A + 1;
  A := A + 1; A := A - 1; A := A + 1;
  A := A + 1; A := A - 1; A := A + 1;
  A := A + 1; A := A - 1; A := A + 1;
  A := A + 1; A := A - 1; A := A + 1;
  A := A + 1; {$R+} A := A + 1;
  WriteLn(A);                 // expect: 69
  B := 0;
  {$I-} WriteLn(A div B);
end.
// expect error: directives_between_statements line 69: Division by zero
