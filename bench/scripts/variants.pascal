var
  I: Integer;
  S: Variant;

function Scale(V, F: Variant): Variant;
begin
  Result := V * F;
end;

function Pick(V, W: Variant): Variant;
begin
  if V > W then
    Result := V
  else
    Result := W;
end;

procedure Accumulate(var Total: Variant; Part: Variant);
begin
  Total := Total + Part;
end;

begin
  S := 0;
  for I := 1 to 1000000 do
  begin
    Accumulate(S, Pick(Scale(I mod 10, 0.5), 2));
    Accumulate(S, Scale(I mod 7, 3));
  end;
  WriteLn(Trunc(S));
end.
