// Arrays of Booleans, Integers and Doubles: defaults, growth, sharing, var parameters,
// indices whose code resizes the array, and two dimensions.
const
  Primes: array[0..2] of Integer = (2, 3, 5);
  Halves: array[1..2] of Double = (0.5, 1.5);

var
  Flags: array of Boolean;
  Counts, Same: array of Integer;
  Ratios: array of Double;
  Grid: array[0..2, 0..3] of Integer;
  I, J, Total: Integer;

function Shrink: Integer;
begin
  SetLength(Counts, 2);
  Result := 1;
end;

procedure Bump(var N: Integer);
begin
  N := N + 5;
end;

begin
  SetLength(Flags, 3);
  SetLength(Counts, 3);
  SetLength(Ratios, 3);
  WriteLn(Flags[2], ' ', Counts[2], ' ', Ratios[2]);    // expect: False 0 0
  Counts[0] := 7;
  Counts[1] := -3;
  SetLength(Counts, 5);
  WriteLn(Counts[0], ' ', Counts[1], ' ', Counts[4]);   // expect: 7 -3 0
  Same := Counts;
  Same[1] := 9;
  WriteLn(Counts[1], ' ', Length(Same));                // expect: 9 5
  Bump(Counts[0]);
  Inc(Counts[0]);
  WriteLn(Counts[0]);                                   // expect: 13
  Total := 1;
  Total := Total + Counts[0] + Counts[1];
  WriteLn(Total);                                       // expect: 23
  Flags[1] := True;
  if Flags[1] and not Flags[0] then
    WriteLn('flag');                                    // expect: flag
  Ratios[1] := 1.5;
  Ratios[2] := Counts[0];
  WriteLn(Ratios[1] + Ratios[2]);                       // expect: 14.5
  WriteLn(Primes[2] + Primes[0], ' ', Halves[2]);       // expect: 7 1.5
  WriteLn(Counts[Shrink], ' ', Length(Counts));         // expect: 9 2
  try
    WriteLn(Counts[Shrink + 1]);
  except
    on E: Exception do
      WriteLn(E.Message);                               // expect: Index out of bounds (2)
  end;
  try
    Counts[-1] := 4;
  except
    on E: Exception do
      WriteLn(E.Message);                               // expect: Index out of bounds (-1)
  end;
  for I := 0 to 2 do
    for J := 0 to 3 do
      Grid[I, J] := I * 10 + J;
  WriteLn(Grid[1 + 1, 3], ' ', Grid[Shrink, 2], ' ', Length(Grid[1]));   // expect: 23 12 4
  try
    WriteLn(Grid[0, 4]);
  except
    on E: Exception do
      WriteLn(E.Message);                               // expect: Index out of bounds (4)
  end;
  try
    Grid[3, 0] := 1;
  except
    on E: Exception do
      WriteLn(E.Message);                               // expect: Index out of bounds (3)
  end;
  Grid[2, 2] := Grid[2, 2] + Grid[0, 1];
  WriteLn(Grid[2, 2]);                                  // expect: 23
end.
