var
  I, N: Integer;
  S, T: string;
begin
  N := 0;
  for I := 1 to 300000 do
  begin
    S := 'item' + IntToStr(I) + '-value';
    T := UpperCase(Copy(S, 1, 6));
    N := N + Pos('-', S) + Length(T);
  end;
  WriteLn(N);
end.
