procedure Fail(const Text: string);
begin
  raise Exception.Create(Text);
end;

function SafeDivide(A, B: Integer): Integer;
begin
  try
    Result := A div B;
  except
    Result := -1;
  end;
end;

var
  Log: string;
begin
  try
    Fail('boom');
    WriteLn('not reached');
  except
    on E: Exception do
      WriteLn('caught: ' + E.Message);    // expect: caught: boom
  end;
  WriteLn(SafeDivide(10, 2));             // expect: 5
  WriteLn(SafeDivide(1, 0));              // expect: -1
  try
    try
      Log := 'body ';
      Fail('inner');
    finally
      Log := Log + 'finally ';
    end;
  except
    Log := Log + 'handled';
  end;
  WriteLn(Log);                           // expect: body finally handled
  try
    try
      Fail('first');
    except
      on E: Exception do
      begin
        WriteLn('rethrowing ' + E.Message);   // expect: rethrowing first
        raise;
      end;
    end;
  except
    on E: Exception do
      WriteLn('outer got ' + E.Message);      // expect: outer got first
  end;
  try
    WriteLn(StrToInt('12x'));
  except
    on E: EConvertError do
      WriteLn('convert: ' + E.Message);     // expect: convert: '12x' is not a valid integer value
  end;
  try
    WriteLn(1 div 0);
  except
    WriteLn('message: ' + ExceptionMessage);   // expect: message: Division by zero
  end;
  WriteLn('done');                         // expect: done
end.
