// Whatever a script asks for goes through one limit: too large an array or text is an error
// at its line, and nothing of it is made. Routines given a length say "Invalid length".
var
  S: string;
  A: array of Integer;
  I: Integer;
begin
  try
    SetLength(A, 100000000);
  except
    on E: ERangeError do
      WriteLn(E.Message, ' ', Length(A));   // expect: Invalid length 100000000 0
  end;
  try
    WriteLn(DupeString('abcd', 4611686018427387904));
  except
    on E: ERangeError do
      WriteLn(E.Message);                   // expect: Invalid length: 4611686018427387904 times 4 characters
  end;
  WriteLn(DupeString('ab', 3), ' ', DupeString('ab', 0) = '', ' ', DupeString('ab', -5) = ''); // expect: ababab True True
  try
    WriteLn(Format('%2147483648d', [1]));
  except
    on E: EOutOfMemory do
      WriteLn(E.ClassName);                 // expect: EOutOfMemory
  end;
  try
    WriteLn(Format('%.*f', [300000000, 1.5]));
  except
    on E: EOutOfMemory do
      WriteLn(E.ClassName);                 // expect: EOutOfMemory
  end;
  WriteLn(Format('[%5d|%-4s|%.3d]', [42, 'ab', 7]));   // expect: [   42|ab  |007]
  S := StringOfChar('x', 70000000);
  try
    S := S + S;
  except
    on E: EOutOfMemory do
      WriteLn(Length(S));                   // expect: 70000000
  end;
  S := 'abcde';
  for I := 1 to 40 do
    S := S + S;
end.
// expect error: line 43, column 5: Out of memory: the script asked for
