procedure Two(A, B: Integer);
begin
end;

begin
  Two(1);
end.
// expect error: line 6, column 6: Not enough actual parameters for 'Two'
