var
  Total: Integer;
begin
  Total := 1;
  WriteLn(Totl + 1);
end.
// expect error: line 5, column 11: Undeclared identifier: 'Totl'
