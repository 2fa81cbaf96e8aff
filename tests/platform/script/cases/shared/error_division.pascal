var
  A, B: Integer;
begin
  A := 1;
  B := 0;
  WriteLn('before');       // expect: before
  WriteLn(A div B);
  WriteLn('after');
end.
// expect error: error_division line 7: Division by zero
