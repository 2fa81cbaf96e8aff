var
  Items;

function Describe(Value): string;
var
  Kind, Text;
begin
  Kind := 'number';
  Text := VarToStr(Value);
  Result := Kind + ' ' + Text;
end;

begin
  Items := 3;
  WriteLn(Describe(Items));            // expect: number 3
  Items := 'three';
  WriteLn(Items);                      // expect: three
end.
