// A string list's methods take their arguments as the class declares them: numbers and
// variables as texts, texts as indexes, var arguments read where they are; a wrong count or
// an index out of bounds is the list's error. Sort and lookups ignore case by code unit, the
// capitals as small letters, letters beyond ASCII after them.
uses Classes;

var
  L: TStringList;
  S: string;
  N: Integer;
  V: Variant;
begin
  L := TStringList.Create;
  try
    N := 7;
    S := 'seven';
    L.Add(N);
    L.Add(S);
    V := 2.5;
    L.Add(V);
    WriteLn(L.Add(True), ' ', L.Count);                  // expect: 3 4
    WriteLn(L.CommaText);                                 // expect: 7,seven,2.5,True
    WriteLn(L['1'] + L.Strings['0']);                     // expect: seven7
    WriteLn(L.IndexOf(7), ' ', L.IndexOf(S), ' ', L.IndexOf('SEVEN'));   // expect: 0 1 1
    L[N - 7] := S + '!';
    WriteLn(L[0]);                                        // expect: seven!
    L.Exchange(0, 3);
    L.Delete(1);
    WriteLn(L.CommaText);                                 // expect: True,2.5,seven!
    try
      L.Delete(3);
    except
      on E: EStringListError do
        WriteLn(E.Message);                               // expect: List index out of bounds (3)
    end;
    try
      L.IndexOf('a', 'b');
    except
      on E: Exception do
        WriteLn(E.Message);                               // expect: Wrong number of arguments for 'IndexOf'
    end;
    try
      WriteLn(L['x']);
    except
      on E: Exception do
        WriteLn(E.ClassName);                             // expect: EConvertError
    end;
    L.Clear;
    L.CommaText := 'b,Zed,éclair,B,a_,_zed,Eclair,A,zebra';
    L.Sort;
    WriteLn(L.CommaText);                                 // expect: _zed,A,a_,b,B,Eclair,zebra,Zed,éclair
    L.Sorted := True;
    WriteLn(L.IndexOf('ZEBRA'), ' ', L.IndexOf('ÉCLAIR'), ' ', L.IndexOf('a'));   // expect: 6 8 1
    L.CaseSensitive := True;
    WriteLn(L.CommaText);                                 // expect: A,B,Eclair,Zed,_zed,a_,b,zebra,éclair
    WriteLn(L.IndexOf('ZEBRA'), ' ', L.IndexOf('zebra'));   // expect: -1 7
    L.Values['k'] := 'v';
    WriteLn(L.IndexOfName('k'), ' ', L.Values['k'], ' ', L.Names[7], ' ', L[8]);   // expect: 7 v k zebra
  finally
    L.Free;
  end;
end.
