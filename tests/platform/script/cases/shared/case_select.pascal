procedure Classify(N: Integer);
begin
  case N of
    0: WriteLn('zero');
    1, 2, 3: WriteLn('small');
    4..9: WriteLn('medium');
  else
    WriteLn('large');
  end;
end;

procedure Name(S: string);
begin
  case S of
    'a': WriteLn('letter a');
    'b', 'c': WriteLn('letter b or c');
  end;
end;

begin
  Classify(0);      // expect: zero
  Classify(2);      // expect: small
  Classify(7);      // expect: medium
  Classify(42);     // expect: large
  Classify(-1);     // expect: large
  Name('c');        // expect: letter b or c
  Name('z');
  Name('a');        // expect: letter a
end.
