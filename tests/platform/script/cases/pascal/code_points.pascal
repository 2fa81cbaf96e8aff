// Chr and #$ codes above $FFFF give the surrogate pair of the code point; a code beyond
// Unicode is refused. The dialects' extreme arguments stay defined: Format with Low(Int64),
// RoundTo and Dec at the ends of their ranges.
var
  S: string;
  I: Integer;
begin
  S := Chr($1F600);
  WriteLn(Length(S), ' ', Ord(S[1]), ' ', Ord(S[2]));  // expect: 2 55357 56832
  WriteLn(S = #$1F600, ' ', Length(#$41#$10000));      // expect: True 3
  WriteLn(Ord(Chr($FFFF)), ' ', Length(Chr(0)));       // expect: 65535 1
  WriteLn(Format('%d|%5d|%.3d', [-9223372036854775807 - 1, -7, -7]));  // expect: -9223372036854775808|   -7|-007
  WriteLn(RoundTo(1234.5678, -2), ' ', RoundTo(1234.5678, 2));       // expect: 1234.57 1200
  WriteLn(RoundTo(5.5, 400), ' ', RoundTo(5.5, -400), ' ', RoundTo(5.5, -9223372036854775807 - 1)); // expect: 0 5.5 5.5
  I := 5;
  Dec(I, -9223372036854775807 - 1);
  WriteLn(I);                                          // expect: -9223372036854775803
  I := -9223372036854775807 - 1;
  Inc(I, -1);
  WriteLn(I);                                          // expect: 9223372036854775807
  WriteLn(Chr($110000));
end.
// expect error: line 21: Invalid character code 1114112
