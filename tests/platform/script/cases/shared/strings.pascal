var
  S, T: string;
  I: Integer;
begin
  S := 'Hello';
  T := S + ', ' + 'World';
  WriteLn(T);                       // expect: Hello, World
  WriteLn(Length(T));               // expect: 12
  WriteLn(S[1], S[5]);              // expect: Ho
  S[1] := 'J';
  WriteLn(S);                       // expect: Jello
  WriteLn(Copy(T, 8, 5));           // expect: World
  WriteLn(Pos('World', T));         // expect: 8
  WriteLn(Pos('xyz', T));           // expect: 0
  WriteLn(UpperCase(T), ' ', LowerCase('ABC'));   // expect: HELLO, WORLD abc
  WriteLn('[' + Trim('  pad  ') + ']');   // expect: [pad]
  WriteLn(IntToStr(42) + '!');      // expect: 42!
  I := StrToInt('123') + 1;
  WriteLn(I);                       // expect: 124
  WriteLn(FloatToStr(StrToFloat('2.25') * 2));   // expect: 4.5
  WriteLn('it''s');                 // expect: it's
  WriteLn('abc' < 'abd');           // expect: True
  WriteLn('abc' = 'ABC');           // expect: False
  WriteLn(SameText('abc', 'ABC'));  // expect: True
  WriteLn(StringReplace('a-b-c', '-', '+', [rfReplaceAll]));   // expect: a+b+c
  WriteLn(Format('%d items at %.2f = %s', [3, 1.5, 'ok']));   // expect: 3 items at 1.50 = ok
  WriteLn(Format('[%5d|%-4s|%x]', [42, 'ab', 255]));   // expect: [   42|ab  |FF]
  T := '';
  for I := 1 to 5 do
    T := T + IntToStr(I);
  WriteLn(T);                       // expect: 12345
  WriteLn(Chr(65) + Chr(66), Ord('a'));   // expect: AB97
  WriteLn(StringOfChar('-', 3));    // expect: ---
end.
