begin
  WriteLn('open);
end.
// expect error: line 2, column 11: Unterminated string
