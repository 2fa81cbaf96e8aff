// Texts joined in one step and library routines reading their arguments where they are: an
// argument or part is still read as it was when its turn came, before later ones ran code.
const
  Folded = Length('abcd') * 10 + Pos('c', 'abc');
  FoldedText = Copy('abcdef', 2, 3) + IntToStr(-5) + 'x';
var
  S, T: string;
  V: Variant;
  Calls: Integer;

function Change: Integer;
begin
  S := 'zzzzzz';
  Calls := Calls + 1;
  Result := 2;
end;

function Changed: string;
begin
  S := 'new';
  Result := '-';
end;

begin
  WriteLn(IntToStr(Folded) + ' ' + FoldedText);  // expect: 43 bcd-5x
  S := 'abcdef';
  WriteLn(Copy(S, Change, 3));            // expect: bcd
  S := 'abcdef';
  WriteLn(Copy(S, 2, Change));            // expect: bc
  S := 'a-b';
  WriteLn(Pos(Changed, S));               // expect: 0
  S := 'old';
  T := 'x' + S + Changed + S;
  WriteLn(T);                             // expect: xold-new
  S := 'old';
  S := S + '|' + Changed + S;
  WriteLn(S);                             // expect: old|-new
  S := 'ab';
  S := S + 'c' + S;
  WriteLn(S);                             // expect: abcab
  V := 'ab';
  V := V + 'c' + V + V;
  WriteLn(V);                             // expect: abcabab
  S := 'ab';
  S := Copy(S, 2, 1) + S + S + IntToStr(Length(S));
  WriteLn(S);                             // expect: babab2
  WriteLn(Copy('abc', 0, 2) + '|' + Copy('abc', 3, 5) + '|' + Copy('abc', 4, 1) + '|'); // expect: ab|c||
  WriteLn(Copy('abc', 2, -1) + '|' + Copy('', 1, 1) + '|' + IntToStr(Length('')) + '|'); // expect: ||0|
  WriteLn(Pos('', 'abc') + Pos('c', 'abc') * 10);  // expect: 30
  V := 5;
  T := 'v' + IntToStr(V) + 'w' + VarToStr(V);
  WriteLn(T);                             // expect: v5w5
  WriteLn(Calls);                         // expect: 2
  T := '';
  WriteLn('[' + T + T + ']');             // expect: []
  WriteLn(UpperCase('x' + 'é' + 'ß' + 'y'));  // expect: XÉSSY
  T := 'MiXeD 9-Z';
  WriteLn(LowerCase(T) + ' ' + T + ' ' + LowerCase('ÄBC-Ü') + LowerCase('') + '|'); // expect: mixed 9-z MiXeD 9-Z äbc-ü|
  // Joins written into the variable's own text: other variables sharing it keep theirs.
  S := 'first' + IntToStr(-9223372036854775807 - 1) + '|';
  T := S;
  S := '<' + IntToStr(0) + '>';
  WriteLn(S + ' ' + T);                   // expect: <0> first-9223372036854775808|
  S := 'ab' + S + IntToStr(9223372036854775807);
  WriteLn(S);                             // expect: ab<0>9223372036854775807
  S := S + S + S;
  S := '[' + S + ']' + IntToStr(Length(S));
  WriteLn(S);                             // expect: [ab<0>9223372036854775807ab<0>9223372036854775807ab<0>9223372036854775807]72
  for Calls := 1 to 3 do
    S := 'n' + IntToStr(Calls * 10) + '.';
  WriteLn(S);                             // expect: n30.
end.
