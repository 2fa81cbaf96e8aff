// An operator on constants that fails is a run-time error, which try can handle.
var
  X: Variant;
begin
  try
    X := not 'abc';
  except
    on E: EConvertError do
      WriteLn('caught ', E.ClassName);     // expect: caught EConvertError
  end;
  WriteLn('running');                      // expect: running
  X := -'x';
end.
// expect error: line 12: 'x' is not a valid floating point value
