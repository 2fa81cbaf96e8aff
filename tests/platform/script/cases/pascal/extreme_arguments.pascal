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
  for I := 1 to 5 do
    Attempt(I);
end.
// expect: 1: EArgumentException
// expect: 2: EArgumentException
// expect: 3: EArgumentException
// expect: 4: ERangeError
// expect: 5: 45295
