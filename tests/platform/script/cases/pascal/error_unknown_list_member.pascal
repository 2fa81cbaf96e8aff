var
  L: TStringList;
begin
  WriteLn('never runs');
  L := TStringList.Create;
  L.Frobnicate(1);
end.
// expect error: line 6, column 5: Undeclared identifier: 'Frobnicate'
