// with Object do: the object's members are names in the statement.
var
  L: TStringList;
  Count: Integer;
begin
  L := TStringList.Create;
  Count := 5;
  with L do
  begin
    Add('b');
    Add('a');
    Sorted := True;
    WriteLn(Count, ' ', Strings(0), ' ', Text = 'a' + #13#10 + 'b' + #13#10); // expect: 2 a True
  end;
  WriteLn(Count);                       // expect: 5
  with TStringList.Create do
  begin
    CommaText := 'x,y,z';
    WriteLn(Count, ' ', Strings(2));    // expect: 3 z
    Free;
  end;
  with Host do
    WriteLn(Caption);                   // expect: host
  with L, Host do
    WriteLn(Count, ' ', Caption);       // expect: 2 host
  L.Free;
end.
