var
  I: Integer;
begin
  for I := 1 to 1000000 do
    Target.Value := I;
  WriteLn(Target.Value);
end.
