var
  I: Integer;
  S: Double;
begin
  S := 0.0;
  for I := 1 to 5000000 do
    S := S + (I * 0.5) / (I + 1.0);
  WriteLn(Trunc(S));
end.
