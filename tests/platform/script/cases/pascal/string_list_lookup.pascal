// IndexOf on a sorted list finds the first of equal items, ignoring case unless asked;
// DelimitedText splits runs between delimiters and quoted parts alike.
uses Classes;

var
  L: TStringList;
  Obj: TObject;
begin
  L := TStringList.Create;
  try
    L.Delimiter := ' ';
    L.StrictDelimiter := True;
    L.DelimitedText := 'pear Apple "fig tree" apple kiwi "a""b"c';
    WriteLn(L.Count, ' [', L[2], '] [', L[5], ']');    // expect: 6 [fig tree] [a"bc]
    L.Sort;
    WriteLn(L.CommaText);                              // expect: "a""bc",Apple,apple,fig tree,kiwi,pear
    L.Sorted := True;
    WriteLn(L.IndexOf('APPLE'), ' ', L.IndexOf('kiwi'), ' ', L.IndexOf('plum'));   // expect: 1 4 -1
    L.CaseSensitive := True;
    WriteLn(L.IndexOf('APPLE'), ' ', L.IndexOf('pear'));   // expect: -1 5
    L.Sorted := False;
    L.Add('zz');
    L.Add('Apple');
    WriteLn(L.IndexOf('zz'), ' ', L.IndexOf('Apple'));   // expect: 6 0
    L.DelimitedText := 'one,,three';
    WriteLn(L.Count);                                  // expect: 1
    L.Delimiter := ',';
    L.DelimitedText := 'one,,three,';
    WriteLn(L.Count, ' [', L[1], '] [', L[3], ']');    // expect: 4 [] []
  finally
    L.Free;
  end;
end.
