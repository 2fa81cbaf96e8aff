var
  X: Integer;
begin
  X = 5;
end.
// expect error: line 4, column 5: Expected ':=' but found '='
