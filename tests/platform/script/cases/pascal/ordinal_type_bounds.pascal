// High and Low of the ordinal types.
var
  I: Integer;
begin
  WriteLn(High(Integer), ' ', Low(Integer));      // expect: 2147483647 -2147483648
  WriteLn(High(Byte), ' ', Low(Byte), ' ', High(Word), ' ', High(ShortInt), ' ', Low(SmallInt)); // expect: 255 0 65535 127 -32768
  WriteLn(High(Int64), ' ', High(Cardinal));      // expect: 9223372036854775807 4294967295
  WriteLn(Ord(High(Char)), ' ', High(Boolean), ' ', Low(Boolean)); // expect: 65535 True False
  I := Low(Integer);
  WriteLn(I = -MaxInt - 1);                       // expect: True
end.
