begin
  WriteLn(1);
  Break;
end.
// expect error: line 3, column 3: Break outside of a loop
