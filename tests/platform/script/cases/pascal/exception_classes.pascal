var
  A: array[0..1] of Integer;
begin
  try
    WriteLn(1 div 0);
  except
    on E: ERangeError do
      WriteLn('range');
    on E: EDivByZero do
      WriteLn('div: ' + E.ClassName);     // expect: div: EDivByZero
  end;
  try
    A[5] := 1;
  except
    on E: EDivByZero do
      WriteLn('div');
    on E: ERangeError do
      WriteLn('range: ' + E.Message);     // expect: range: Index out of bounds (5)
  end;
  try
    try
      raise EConvertError.Create('custom');
    except
      on E: EDivByZero do
        WriteLn('wrong handler');
    end;
  except
    on E: Exception do
      WriteLn(E.ClassName + ': ' + E.Message);   // expect: EConvertError: custom
  end;
  try
    raise Exception.Create('with else');
  except
    on E: EDivByZero do
      WriteLn('no');
  else
    WriteLn('else part');                 // expect: else part
  end;
end.
