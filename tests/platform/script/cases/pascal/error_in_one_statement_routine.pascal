function Ratio(T, C: Integer): Integer;
begin
  Result := T div C;
end;

function Twice(N: Integer): Integer;
begin
  Result := Ratio(N, 0) * 2;
end;

begin
  WriteLn('start');             // expect: start
  WriteLn(Twice(4));
end.
// expect error: line 3, column 3: Division by zero
