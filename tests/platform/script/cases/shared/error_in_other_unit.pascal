uses Tools;
begin
  WriteLn(Half(10));     // expect: 5
  WriteLn(Half(0));
end.
//== unit Tools
function Half(N: Integer): Integer;
begin
  if N = 0 then
    raise Exception.Create('zero has no half');
  Result := N div 2;
end;
// expect error: Tools line 4: zero has no half
