var
  I: Integer;
  S: string;
begin
  S := '';
  for I := 1 to 1000000 do
    S := S + 'x';
  WriteLn(Length(S));
end.
