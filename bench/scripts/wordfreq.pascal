uses Classes;

var
  Words, Distinct: TStringList;
  Text: string;
  I, Seed, Run, Best, Found: Integer;
begin
  Seed := 1;
  Text := '';
  for I := 1 to 200000 do
  begin
    Seed := (Seed * 1103515245 + 12345) mod 2147483648;
    if I > 1 then
      Text := Text + ' ';
    Text := Text + 'w' + IntToStr(Seed mod 5000);
  end;
  Words := TStringList.Create;
  Distinct := TStringList.Create;
  Distinct.Sorted := True;
  Words.Delimiter := ' ';
  Words.StrictDelimiter := True;
  Words.DelimitedText := Text;
  Words.Sort;
  Run := 0;
  Best := 0;
  for I := 0 to Words.Count - 1 do
  begin
    if (I > 0) and (Words[I] = Words[I - 1]) then
      Run := Run + 1
    else
    begin
      Distinct.Add(Words[I]);
      Run := 1;
    end;
    if Run > Best then
      Best := Run;
  end;
  Found := 0;
  for I := 1 to 100000 do
    if Distinct.IndexOf('w' + IntToStr(I mod 7000)) >= 0 then
      Found := Found + 1;
  WriteLn(Distinct.Count * 100000000 + Best * 1000000 + Found);
  Words.Free;
  Distinct.Free;
end.
