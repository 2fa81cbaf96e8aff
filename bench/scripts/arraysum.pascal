var
  A: array of Integer;
  I, R, S: Integer;
begin
  SetLength(A, 1000);
  for I := 0 to 999 do
    A[I] := I;
  S := 0;
  for R := 1 to 5000 do
    for I := 0 to 999 do
      S := S + A[I];
  WriteLn(S);
end.
