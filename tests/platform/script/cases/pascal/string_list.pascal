uses Classes;

var
  L: TStringList;
  S: TStrings;
  O: TObject;
  Path: string;
begin
  L := TStringList.Create;
  try
    L.Add('pear');
    L.Add('apple');
    L.Insert(0, 'fig');
    WriteLn(L.Count);                              // expect: 3
    WriteLn(L[0] + ' ' + L.Strings[2]);            // expect: fig apple
    L[1] := 'plum';
    WriteLn(L.CommaText);                          // expect: fig,plum,apple
    WriteLn(L.IndexOf('APPLE'));                   // expect: 2
    L.Delete(0);
    L.Sorted := True;
    L.Add('cherry');
    WriteLn(L.CommaText);                          // expect: apple,cherry,plum
    L.Duplicates := dupError;
    try
      L.Add('plum');
    except
      on E: EStringListError do
        WriteLn(E.Message);                        // expect: String list does not allow duplicates
    end;
    L.Sorted := False;
    L.CommaText := 'a, "b c",d';
    WriteLn(L.Count, ' [', L[1], ']');             // expect: 3 [b c]
    L.Delimiter := ';';
    L.StrictDelimiter := True;
    L.DelimitedText := 'x y;z';
    WriteLn(L.Count, ' [', L[0], ']');             // expect: 2 [x y]
    L.Clear;
    L.Values['host'] := 'localhost';
    L.Values['port'] := '1883';
    WriteLn(L.Names[1] + '=' + L.Values['port']);  // expect: port=1883
    L.Values['host'] := '';
    WriteLn(L.Count, ' ', L.ValueFromIndex[0]);    // expect: 1 1883
    L.Text := 'one'#13#10'two'#10'three';
    WriteLn(L.Count, ' ', L[2]);                   // expect: 3 three
    S := L;
    WriteLn(Length(S.Text));                       // expect: 17
    Path := '/tmp/quenvaris_string_list_case.txt';
    L.SaveToFile(Path);
    L.Clear;
    L.LoadFromFile(Path);
    WriteLn(L.CommaText);                          // expect: one,two,three
    try
      WriteLn(L[5]);
    except
      on E: EStringListError do
        WriteLn(E.Message);                        // expect: List index out of bounds (5)
    end;
    try
      L.LoadFromFile('/nonexistent/none.txt');
    except
      on E: EFOpenError do
        WriteLn(Copy(E.Message, 1, 38));           // expect: Cannot open file "/nonexistent/none.tx
    end;
  finally
    L.Free;
  end;
  O := TObject.Create;
  WriteLn(O.ClassName);                            // expect: TObject
  O.Free;
  try
    raise Exception.CreateFmt('%d of %s', [3, 'x']);
  except
    on E: Exception do
      WriteLn(E.Message);                          // expect: 3 of x
  end;
  try
    Abort;
  except
    on E: EAbort do
      WriteLn('aborted');                          // expect: aborted
  end;
  WriteLn('last');                                 // expect: last
  Abort;
  WriteLn('not reached');
end.
