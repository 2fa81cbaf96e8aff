const
  N = 150;
var
  A, B, C: array[0..149, 0..149] of Integer;
  I, J, K, S, Sum: Integer;
begin
  for I := 0 to N - 1 do
    for J := 0 to N - 1 do
    begin
      A[I, J] := (I * J + 1) mod 17;
      B[I, J] := (I + 2 * J) mod 13;
    end;
  for I := 0 to N - 1 do
    for J := 0 to N - 1 do
    begin
      S := 0;
      for K := 0 to N - 1 do
        S := S + A[I, K] * B[K, J];
      C[I, J] := S;
    end;
  Sum := 0;
  for I := 0 to N - 1 do
    for J := 0 to N - 1 do
      Sum := Sum + C[I, J] * ((I + J) mod 5 + 1);
  WriteLn(Sum);
end.
