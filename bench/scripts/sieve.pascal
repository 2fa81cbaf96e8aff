var
  Composite: array of Boolean;
  I, J, N, Count: Integer;
begin
  N := 2000000;
  SetLength(Composite, N + 1);
  Count := 0;
  for I := 2 to N do
    if not Composite[I] then
    begin
      Count := Count + 1;
      J := I * I;
      while J <= N do
      begin
        Composite[J] := True;
        J := J + I;
      end;
    end;
  WriteLn(Count);
end.
