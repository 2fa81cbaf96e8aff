const
  Days: array[0..6] of string = ('Sun', 'Mon');
begin
end.
// expect error: line 2, column 33: Number of elements (2) differs from declaration (7)
