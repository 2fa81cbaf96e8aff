var
  Items: array of Integer;
  I, Seed, Check: Integer;

procedure Sort(Low, High: Integer);
var
  I, J, Pivot, T: Integer;
begin
  I := Low;
  J := High;
  Pivot := Items[(Low + High) div 2];
  while I <= J do
  begin
    while Items[I] < Pivot do
      I := I + 1;
    while Items[J] > Pivot do
      J := J - 1;
    if I <= J then
    begin
      T := Items[I];
      Items[I] := Items[J];
      Items[J] := T;
      I := I + 1;
      J := J - 1;
    end;
  end;
  if Low < J then
    Sort(Low, J);
  if I < High then
    Sort(I, High);
end;

begin
  SetLength(Items, 200000);
  Seed := 7;
  for I := 0 to 199999 do
  begin
    Seed := (Seed * 1103515245 + 12345) mod 2147483648;
    Items[I] := Seed mod 1000000;
  end;
  Sort(0, 199999);
  Check := 0;
  for I := 0 to 199999 do
    Check := (Check * 31 + Items[I]) mod 1000000007;
  WriteLn(Check);
end.
