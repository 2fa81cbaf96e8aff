var
  Numbers: array[1..5] of Integer;
  Names: array of string;
  Grid: array[0..2, 0..2] of Integer;
  I, J, Sum: Integer;
begin
  for I := 1 to 5 do
    Numbers[I] := I * I;
  Sum := 0;
  for I := Low(Numbers) to High(Numbers) do
    Sum := Sum + Numbers[I];
  WriteLn(Sum);                           // expect: 55
  WriteLn(Length(Numbers), ' ', Low(Numbers), ' ', High(Numbers));   // expect: 5 1 5
  SetLength(Names, 3);
  Names[0] := 'x';
  Names[2] := 'z';
  WriteLn(Length(Names), Names[0], Names[1], Names[2]);   // expect: 3xz
  SetLength(Names, 4);
  Names[3] := 'w';
  WriteLn(Names[0] + Names[3]);           // expect: xw
  for I := 0 to 2 do
    for J := 0 to 2 do
      Grid[I, J] := I * 10 + J;
  WriteLn(Grid[2, 1] + Grid[1, 2]);       // expect: 33
  WriteLn(3 in [1, 2, 3]);                // expect: True
  WriteLn(7 in [1..5]);                   // expect: False
end.
