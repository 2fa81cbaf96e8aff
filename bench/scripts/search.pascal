var
  Text, Needle: string;
  I, Seed, P, Found, Total: Integer;
begin
  Seed := 1;
  Text := '';
  for I := 1 to 20000 do
  begin
    Seed := (Seed * 1103515245 + 12345) mod 2147483648;
    Text := Text + 'w' + IntToStr(Seed mod 5000) + ' ';
  end;
  Total := 0;
  for I := 1 to 300 do
  begin
    Needle := 'w' + IntToStr(I * 7) + ' ';
    Found := 0;
    P := PosEx(Needle, Text, 1);
    while P > 0 do
    begin
      Found := Found + 1;
      P := PosEx(Needle, Text, P + Length(Needle));
    end;
    Total := Total + Found * I + Pos('w' + IntToStr(I) + ' ', Text) mod 1000;
  end;
  WriteLn(Total);
end.
