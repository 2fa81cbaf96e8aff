var
  C: Char;
  V: Variant;
  S: string;
  I, N: Integer;
begin
  C := 'A';
  WriteLn(C in ['0'..'9']);                         // expect: False
  WriteLn('x' in ['a'..'z']);                       // expect: True
  WriteLn(C in ['a'..'f', 'A'..'F']);               // expect: True
  WriteLn('.' in ['0'..'9', '.', ',']);             // expect: True
  WriteLn('g' in ['a'..'f']);                       // expect: False
  V := 'q';
  WriteLn(V in ['a'..'z'], ' ', not (V in ['0'..'9'])); // expect: True True
  S := 'a1b22c333';
  N := 0;
  for I := 1 to Length(S) do
    if S[I] in ['0'..'9'] then
      Inc(N);
  WriteLn(N);                                       // expect: 6
  S := '';
  for C := 'A' to 'E' do
    S := S + C;
  WriteLn(S);                                       // expect: ABCDE
  S := '';
  for C := 'c' downto 'a' do
    S := S + C;
  WriteLn(S);                                       // expect: cba
  N := 0;
  for C := 'a' to 'z' do
    if C in ['a', 'e', 'i', 'o', 'u'] then
      Inc(N);
  WriteLn(N);                                       // expect: 5
  C := 'a';
  Inc(C);
  WriteLn(C);                                       // expect: b
  Inc(C, 2);
  WriteLn(C);                                       // expect: d
  Dec(C);
  WriteLn(C, ' ', Ord(C), ' ', Chr(Ord(C) + 1), ' ', Succ(C), Pred(C)); // expect: c 99 d db
  case C of
    'a'..'b': WriteLn('low');
    'c'..'z': WriteLn('high');                      // expect: high
  end;
  C := 'z';
  Inc(C);
  WriteLn(Ord(C));                                  // expect: 123
  S := 'AB';
  Inc(S);
end.
// expect error: line 49: Ordinal type required
