// The date routines of DateUtils.
var
  D, T: TDateTime;
begin
  D := EncodeDate(2024, 2, 28);
  WriteLn(IsLeapYear(2024), ' ', IsLeapYear(1900), ' ', IsLeapYear(2000)); // expect: True False True
  WriteLn(DaysInMonth(D), ' ', DaysInAMonth(2023, 2), ' ', DaysInYear(D)); // expect: 29 28 366
  WriteLn(DateToStr(IncDay(D)), ' ', DateToStr(IncDay(D, 2)), ' ', DateToStr(IncDay(D, -28))); // expect: 29/02/2024 01/03/2024 31/01/2024
  T := IncHour(D, 25);
  WriteLn(FormatDateTime('dd/mm hh:nn', T));          // expect: 29/02 01:00
  WriteLn(FormatDateTime('hh:nn:ss', IncMinute(T, -61)), ' ', FormatDateTime('ss', IncSecond(T, 5))); // expect: 23:59:00 05
  WriteLn(DateToStr(IncWeek(D)), ' ', DateToStr(IncYear(EncodeDate(2024, 2, 29)))); // expect: 06/03/2024 28/02/2025
  WriteLn(DaysBetween(D, EncodeDate(2024, 1, 1)), ' ', DaysBetween(EncodeDate(2024, 1, 1), D)); // expect: 58 58
  WriteLn(HoursBetween(T, D), ' ', MinutesBetween(D, T), ' ', SecondsBetween(D, IncSecond(D, 90))); // expect: 25 1500 90
  WriteLn(WeeksBetween(D, IncDay(D, 20)), ' ', MonthsBetween(D, IncDay(D, 62)), ' ', YearsBetween(D, IncDay(D, 800))); // expect: 2 2 2
  WriteLn(YearOf(T), ' ', MonthOf(T), ' ', DayOf(T), ' ', HourOf(T), ' ', MinuteOf(T), ' ', SecondOf(T)); // expect: 2024 2 29 1 0 0
  WriteLn(DayOfTheWeek(D), ' ', DayOfWeek(D), ' ', DayOfTheYear(D)); // expect: 3 4 59
  WriteLn(VarToStr(DateOf(T)), ' ', VarToStr(TimeOf(T)));  // expect: 29/02/2024 01:00:00
  WriteLn(VarToStr(StartOfTheMonth(T)), ' ', FormatDateTime('dd hh:nn:ss', EndOfTheMonth(T))); // expect: 01/02/2024 29 23:59:59
  WriteLn(VarToStr(EncodeDateTime(2024, 3, 1, 12, 30, 0, 0))); // expect: 01/03/2024 12:30:00
  WriteLn(Tomorrow - Yesterday, ' ', Today = Date); // expect: 2 True
end.
