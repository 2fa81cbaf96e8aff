const
  Days: array[0..6] of string = ('Sun', 'Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat');
  Primes: array[1..4] of Double = (2, 3, 5, 7);
  Grid: array[0..1, 0..2] of Integer = ((1, 2, 3), (4, 5, 6));

function IsEven(N: Integer): Boolean; forward;

function IsOdd(N: Integer): Boolean;
begin
  if N = 0 then
    Result := False
  else
    Result := IsEven(N - 1);
end;

function IsEven;
begin
  if N = 0 then
    Result := True
  else
    Result := IsOdd(N - 1);
end;

procedure Show(const Text: string); forward;

procedure Show(const Text: string);
begin
  WriteLn('> ' + Text);
end;

var
  I: Integer;
begin
  WriteLn(IsEven(10), ' ', IsOdd(7));          // expect: True True
  Show(Days[3]);                                // expect: > Wed
  WriteLn(Low(Primes), ' ', High(Primes), ' ', Primes[4] / 2);  // expect: 1 4 3.5
  for I := 0 to 2 do
    Write(Grid[1][I]);
  WriteLn;                                      // expect: 456
  WriteLn(Length(Days));                        // expect: 7
end.
