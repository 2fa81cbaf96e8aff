// With am/pm in the format the hours count 12, 1 .. 11.
begin
  WriteLn(FormatDateTime('h:nn am/pm', EncodeTime(23, 59, 0, 0)));  // expect: 11:59 pm
  WriteLn(FormatDateTime('h:nn am/pm', EncodeTime(0, 5, 0, 0)));    // expect: 12:05 am
  WriteLn(FormatDateTime('hh:nn AM/PM', EncodeTime(12, 0, 0, 0)));  // expect: 12:00 PM
  WriteLn(FormatDateTime('hh:nn Am/Pm', EncodeTime(9, 3, 0, 0)));   // expect: 09:03 Am
  WriteLn(FormatDateTime('h:nn a/p', EncodeTime(13, 7, 0, 0)));     // expect: 1:07 p
  WriteLn(FormatDateTime('h:nn A/P', EncodeTime(1, 7, 0, 0)));      // expect: 1:07 A
  WriteLn(FormatDateTime('h:nn ampm', EncodeTime(18, 30, 0, 0)));   // expect: 6:30 PM
  WriteLn(FormatDateTime('h:nn', EncodeTime(23, 59, 0, 0)));        // expect: 23:59
end.
