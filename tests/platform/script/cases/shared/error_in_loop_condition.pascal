var
  N, Z: Integer;
begin
  N := 0;
  Z := 0;
  repeat
    Inc(N);
  until N div Z > 3;
end.
// expect error: line 8, column 3: Division by zero
