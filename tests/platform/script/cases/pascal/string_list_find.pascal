// TStringList.Find gives the place through its var parameter.
var
  L: TStringList;
  I: Integer;
begin
  L := TStringList.Create;
  L.Sorted := True;
  L.Add('pear');
  L.Add('apple');
  L.Add('fig');
  WriteLn(L.Find('fig', I), ' ', I);       // expect: True 1
  WriteLn(L.Find('banana', I), ' ', I);    // expect: False 1
  WriteLn(L.Find('zucchini', I), ' ', I);  // expect: False 3
  L.Sorted := False;
  L.Add('date');
  WriteLn(L.Find('date', I), ' ', I);      // expect: True 3
  FreeAndNil(L);
  WriteLn(Assigned(L));                    // expect: False
end.
