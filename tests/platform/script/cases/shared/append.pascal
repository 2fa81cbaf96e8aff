var
  S: string;
  V: Variant;
  I: Integer;
begin
  S := 'ab';
  S := S + S;
  WriteLn(S);                  // expect: abab
  S := S + 'c' + 'd';
  WriteLn(S);                  // expect: ababcd
  V := 5;
  V := V + 1;
  WriteLn(V);                  // expect: 6
  V := 'x';
  V := V + 'y' + 'z';
  WriteLn(V);                  // expect: xyz
  I := 7;
  S := 'n';
  S := S + IntToStr(I) + '!';
  WriteLn(S);                  // expect: n7!
  S := '1';
  S := S + 2;
  WriteLn(S);                  // expect: 3
end.
