var
  A: array[1..3] of Integer;
  I: Integer;
begin
  for I := 1 to 4 do
  begin
    A[I] := I;
    WriteLn(I);          // expect: 1
  end;                   // expect: 2
end.                     // expect: 3
// expect error: line 7: Index out of bounds (4)
