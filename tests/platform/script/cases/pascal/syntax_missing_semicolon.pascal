var
  X: Integer;
begin
  X := 1
  WriteLn(X);
end.
// expect error: line 5, column 3: Expected ';' but found 'WriteLn'
