procedure P;
begin
  WriteLn(1);

begin
  P;
end.
// expect error: line 7, column 4: Expected ';' but found '.'
