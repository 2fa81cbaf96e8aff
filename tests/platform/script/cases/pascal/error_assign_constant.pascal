const
  Limit = 3;
begin
  Limit := 4;
end.
// expect error: line 4, column 3: Cannot assign to constant 'Limit'
