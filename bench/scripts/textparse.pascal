var
  I, N, P: Integer;
  S, T: string;
begin
  N := 0;
  for I := 1 to 200000 do
  begin
    S := Format('id=%d;name=item%d;value=%d', [I, I mod 100, I * 3]);
    S := StringReplace(S, ';', ',', [rfReplaceAll]);
    T := UpperCase(S);
    P := Pos('VALUE=', T);
    N := N + StrToInt(Copy(T, P + 6, Length(T) - P - 5)) mod 1000 + P;
  end;
  WriteLn(N);
end.
