uses
  Classes, SysUtils, Tools, Gone;
begin
  WriteLn(Half(10));
  WriteLn(Twice(10));
end.
//== unit Tools
function Half(N: Integer): Integer;
begin
  Result := N div 2;
end;
// expect error: error_uses_missing_unit line 2, column 29: Unit 'Gone' not found
