// Floating-point division by zero and 0/0 are math errors, not the integer one.
var
  X, Y: Double;
  I, J: Integer;
begin
  X := 1.5;
  Y := 0.0;
  try
    WriteLn(X / Y);
  except
    on E: EZeroDivide do
      WriteLn(E.ClassName, ': ', E.Message);      // expect: EZeroDivide: Floating point division by zero
  end;
  try
    WriteLn(Y / Y);
  except
    on E: EInvalidOp do
      WriteLn(E.ClassName, ': ', E.Message);      // expect: EInvalidOp: Invalid floating point operation
  end;
  I := 7;
  J := 0;
  try
    WriteLn(I / J);
  except
    on E: EMathError do
      WriteLn('math ', E.ClassName);              // expect: math EZeroDivide
  end;
  try
    WriteLn(I div J);
  except
    on E: EMathError do
      WriteLn('wrong');
    on E: EIntError do
      WriteLn('int ', E.ClassName);               // expect: int EDivByZero
  end;
  try
    X := 1e308;
    X := X * 10;
  except
    on E: EMathError do
      WriteLn('math ', E.ClassName);              // expect: math EOverflow
  end;
  try
    WriteLn(-X / Y);
  except
    on E: EDivByZero do
      WriteLn('wrong');
    on E: Exception do
      WriteLn(E.ClassName);                       // expect: EZeroDivide
  end;
  WriteLn(X / Y);
end.
// expect error: line 51: Floating point division by zero
