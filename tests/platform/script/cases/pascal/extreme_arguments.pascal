// Arguments at the ends of their ranges give an error or a defined result, never an undefined
// computation.
procedure Attempt(Step: Integer);
var
  D: Double;
begin
  try
    case Step of
      1: D := IncYear(Now, -9223372036854775807 - 1);
      2: D := IncMonth(Now, 9223372036854775807);
      3: D := YearOf(NaN);
      4: D := Length(IntToHex(1, 9223372036854775807));
      5: D := EncodeDate(2024, 1, 1) + Length(FormatDateTime('yyyy', Infinity));
      // Delphi's EncodeDate takes the years 1 to 9999 (docwiki, System.SysUtils.EncodeDate:
      // EConvertError when the arguments name no valid date).
      6: D := EncodeDate(9223372036854775807, 1, 1);
      7: D := EncodeDate(-1, 1, 1);
      8: D := EncodeDateTime(0, 1, 1, 0, 0, 0, 0);
      9: D := EncodeTime(4294967296 + 1, 0, 0, 0);
      // DaysBetween and the like count whole units as Trunc does: a span no Integer holds is
      // Trunc's EInvalidOp.
      10: D := DaysBetween(0, 1e300);
      11: D := SecondsBetween(NaN, 0);
      12: D := DaysBetween(EncodeDate(2024, 1, 1), EncodeDate(2024, 3, 1));
    end;
    WriteLn(Step, ': ', D);
  except
    on E: Exception do
      WriteLn(Step, ': ', E.ClassName);
  end;
end;

var
  I: Integer;
begin
  for I := 1 to 12 do
    Attempt(I);
end.
// expect: 1: EArgumentException
// expect: 2: EArgumentException
// expect: 3: EArgumentException
// expect: 4: ERangeError
// expect: 5: 45295
// expect: 6: EConvertError
// expect: 7: EConvertError
// expect: 8: EConvertError
// expect: 9: EConvertError
// expect: 10: EInvalidOp
// expect: 11: EInvalidOp
// expect: 12: 60
