// A string list's text goes through the one limit on texts: reading Text of lines too long
// together is "Out of memory" and leaves the list as it was. A sorted list takes many lines at
// once (Text, CommaText) sorted once, keeping the first of equal ones.
var
  SL: TStringList;
  S: string;
  I: Integer;
begin
  SL := TStringList.Create;
  try
    SL.Sorted := True;
    SL.CommaText := 'pear,apple,Pear,fig,apple,kiwi';
    WriteLn(SL.Count, ' ', SL.CommaText);        // expect: 4 apple,fig,kiwi,pear
    SL.Duplicates := dupAccept;
    SL.CommaText := 'b,a,b';
    WriteLn(SL.CommaText);                       // expect: a,b,b
    SL.Duplicates := dupError;
    try
      SL.Text := 'x' + #10 + 'y' + #10 + 'x';
    except
      on E: EStringListError do
        WriteLn(E.Message, ' ', SL.Count);       // expect: String list does not allow duplicates 0
    end;
    // Many lines read into a sorted list: sorted once, not one insertion after another.
    SL.Duplicates := dupIgnore;
    S := '';
    for I := 200000 downto 1 do
      S := S + IntToStr(I mod 150000) + #10;
    SL.Text := S;
    WriteLn(SL.Count, ' ', SL[0], ' ', SL[SL.Count - 1]); // expect: 150000 0 99999
    SL.Sorted := False;
    SL.Clear;
    SL.Add(StringOfChar('x', 70000000));
    SL.Add(StringOfChar('y', 70000000));
    try
      S := SL.Text;
    except
      on E: EOutOfMemory do
        WriteLn(SL.Count, ' ', Length(SL[1]));   // expect: 2 70000000
    end;
  finally
    SL.Free;
  end;
end.
