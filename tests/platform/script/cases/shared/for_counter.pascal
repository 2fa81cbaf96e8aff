// The counter of a FOR loop: one step past the end after a loop that ends by its test, where
// it was after a Break; the bounds are taken once; loops at the ends of the Integer range end.
var
  I, N, Sum, Lo, Hi: Integer;

function LargestSquareBelow(Limit: Integer): Integer;
var
  K: Integer;
begin
  Result := -1;
  for K := 10 downto 1 do
    if K * K < Limit then
    begin
      Result := K;
      Exit;
    end;
end;

begin
  for I := 1 to 5 do
    N := I;
  WriteLn(I, ' ', N);                  // expect: 6 5
  for I := 5 downto 1 do
    N := I;
  WriteLn(I, ' ', N);                  // expect: 0 1
  for I := 1 to 10 step 4 do
    N := I;
  WriteLn(I, ' ', N);                  // expect: 13 9
  for I := 10 downto 1 step 4 do
    N := I;
  WriteLn(I, ' ', N);                  // expect: -2 2
  for I := 3 to 1 do
    N := 0;
  WriteLn(I, ' ', N);                  // expect: 3 2
  for I := 1 to 10 do
    if I = 4 then
      Break;
  WriteLn(I);                          // expect: 4
  Sum := 0;
  for I := 10 downto 1 do
  begin
    if I mod 3 <> 0 then
      Continue;
    Sum := Sum + I;
  end;
  WriteLn(Sum, ' ', I);                // expect: 18 0
  N := 3;
  Sum := 0;
  for I := 1 to N do
  begin
    N := 10;
    Sum := Sum + I;
  end;
  WriteLn(Sum);                        // expect: 6
  WriteLn(LargestSquareBelow(50));     // expect: 7
  Sum := 0;
  for I := 9223372036854775805 to 9223372036854775807 do
    Sum := Sum + 1;
  WriteLn(Sum, ' ', I);                // expect: 3 -9223372036854775808
  Lo := -9223372036854775807 - 1;
  Hi := 9223372036854775807;
  N := 0;
  for I := Lo to Lo do
    N := N + 1;
  WriteLn(N, ' ', I);                  // expect: 1 -9223372036854775807
  for I := Hi downto Hi do
    N := N + 1;
  WriteLn(N, ' ', I);                  // expect: 2 9223372036854775806
  for I := 0 to Hi step Hi do
    N := N + 1;
  WriteLn(N, ' ', I);                  // expect: 4 -2
  for I := Lo + 5 downto Lo step 3 do
    N := N + 1;
  WriteLn(N, ' ', I);                  // expect: 6 9223372036854775807
end.
