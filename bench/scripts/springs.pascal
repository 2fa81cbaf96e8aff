var
  X, V: array[0..39] of Double;
  I, Step: Integer;
  K, C, Dt, E: Double;
begin
  for I := 0 to 39 do
  begin
    X[I] := Sin(I * 0.3) * 0.5;
    V[I] := 0.0;
  end;
  K := 40.0;
  C := 0.02;
  Dt := 0.001;
  for Step := 1 to 20000 do
  begin
    for I := 1 to 38 do
      V[I] := V[I] + (K * (X[I - 1] - 2.0 * X[I] + X[I + 1]) - C * V[I]) * Dt;
    for I := 1 to 38 do
      X[I] := X[I] + V[I] * Dt;
  end;
  E := 0.0;
  for I := 1 to 39 do
    E := E + 0.5 * V[I] * V[I] + 0.5 * K * (X[I] - X[I - 1]) * (X[I] - X[I - 1]);
  WriteLn(Trunc(E * 1000000000.0));
end.
