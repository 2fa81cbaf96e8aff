begin
  if 1 < 2
    WriteLn('yes');
end.
// expect error: line 3, column 5: Expected 'then' but found 'WriteLn'
