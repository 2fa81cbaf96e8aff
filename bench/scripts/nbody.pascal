var
  X, Y, Z, VX, VY, VZ, M: array[0..4] of Double;
  I, J, Step: Integer;
  DX, DY, DZ, D2, Dist, Mag, E, Dt: Double;
begin
  for I := 0 to 4 do
  begin
    X[I] := I * 1.5 - 3.0;
    Y[I] := (I mod 3) * 0.75 - 0.5;
    Z[I] := (I mod 2) * 0.25;
    VX[I] := 0.01 * (I + 1);
    VY[I] := -0.02 * I;
    VZ[I] := 0.005 * (4 - I);
    M[I] := 1.0 + I * 0.5;
  end;
  Dt := 0.001;
  for Step := 1 to 40000 do
  begin
    for I := 0 to 3 do
      for J := I + 1 to 4 do
      begin
        DX := X[I] - X[J];
        DY := Y[I] - Y[J];
        DZ := Z[I] - Z[J];
        D2 := DX * DX + DY * DY + DZ * DZ;
        Dist := Sqrt(D2);
        Mag := Dt / (D2 * Dist);
        VX[I] := VX[I] - DX * M[J] * Mag;
        VY[I] := VY[I] - DY * M[J] * Mag;
        VZ[I] := VZ[I] - DZ * M[J] * Mag;
        VX[J] := VX[J] + DX * M[I] * Mag;
        VY[J] := VY[J] + DY * M[I] * Mag;
        VZ[J] := VZ[J] + DZ * M[I] * Mag;
      end;
    for I := 0 to 4 do
    begin
      X[I] := X[I] + Dt * VX[I];
      Y[I] := Y[I] + Dt * VY[I];
      Z[I] := Z[I] + Dt * VZ[I];
    end;
  end;
  E := 0.0;
  for I := 0 to 4 do
  begin
    E := E + 0.5 * M[I] * (VX[I] * VX[I] + VY[I] * VY[I] + VZ[I] * VZ[I]);
    for J := I + 1 to 4 do
    begin
      DX := X[I] - X[J];
      DY := Y[I] - Y[J];
      DZ := Z[I] - Z[J];
      E := E - M[I] * M[J] / Sqrt(DX * DX + DY * DY + DZ * DZ);
    end;
  end;
  WriteLn(Trunc(E * 1000000000.0));
end.
