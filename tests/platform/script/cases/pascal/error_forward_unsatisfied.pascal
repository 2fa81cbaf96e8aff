procedure Later; forward;

begin
  Later;
end.
// expect error: line 1, column 11: Unsatisfied forward or external declaration: 'Later'
