// A hexadecimal constant wider than 64 bits is refused where it is written.
var
  I: Integer;
begin
  I := $FFFFFFFFFFFFFFFF;
  WriteLn(I);
  I := $10000000000000000;
end.
// expect error: line 7, column 9: Hexadecimal constant wider than 64 bits
