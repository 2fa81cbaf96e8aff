var
  I, J, Sum: Integer;
begin
  Sum := 0;
  for I := 1 to 10 do
    Sum := Sum + I;
  WriteLn(Sum);                     // expect: 55
  for I := 3 downto 1 do
    WriteLn(I);                     // expect: 3
                                    // expect: 2
                                    // expect: 1
  I := 0;
  while I < 100 do
    I := I + 7;
  WriteLn(I);                       // expect: 105
  I := 0;
  repeat
    Inc(I, 2);
  until I >= 5;
  WriteLn(I);                       // expect: 6
  Sum := 0;
  for I := 1 to 100 do
  begin
    if I mod 2 = 0 then
      Continue;
    if I > 9 then
      Break;
    Sum := Sum + I;
  end;
  WriteLn(Sum);                     // expect: 25
  Sum := 0;
  for I := 1 to 3 do
    for J := 1 to 3 do
      if J > I then
        Break
      else
        Sum := Sum + 1;
  WriteLn(Sum);                     // expect: 6
  for I := 5 to 1 do
    WriteLn('never');
  I := 10;
  while True do
  begin
    Dec(I);
    if I < 7 then Break;
  end;
  WriteLn(I);                       // expect: 6
end.
