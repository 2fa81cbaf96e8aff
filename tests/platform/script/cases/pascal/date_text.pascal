// A date converts to text as a date, a time as a time, both as both.
var
  V: Variant;
  D: TDateTime;
begin
  V := EncodeDate(2024, 1, 2);
  WriteLn(VarToStr(V));                           // expect: 02/01/2024
  WriteLn('due ' + VarToStr(V + 30));             // expect: due 01/02/2024
  V := EncodeTime(7, 30, 0, 0);
  WriteLn('at ' + VarToStr(V));                   // expect: at 07:30:00
  D := EncodeDate(2024, 1, 2) + EncodeTime(7, 30, 0, 0);
  V := D;
  WriteLn(VarToStr(V));                           // expect: 02/01/2024 07:30:00
  WriteLn(VarToStr(IncMonth(EncodeDate(2024, 1, 31)))); // expect: 29/02/2024
  WriteLn(FormatDateTime('yyyy-mm-dd hh:nn', D + 1)); // expect: 2024-01-03 07:30
  WriteLn(Trunc(D), ' ', Round(Frac(D) * 24));    // expect: 45293 8
  WriteLn(VarToStr(D - EncodeDate(2023, 12, 25))); // expect: 8.3125
  WriteLn(Length(VarToStr(Date)));                // expect: 10
end.
