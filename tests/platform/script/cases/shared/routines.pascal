var
  Counter: Integer;

procedure Swap(var A, B: Integer);
var
  T: Integer;
begin
  T := A;
  A := B;
  B := T;
end;

procedure Untouched(A: Integer);
begin
  A := A * 100;
end;

function Twice(X: Integer): Integer;
begin
  Twice := X * 2;
end;

function Greet(const Name: string; Excited: Boolean = False): string;
begin
  Result := 'Hi ' + Name;
  if Excited then
    Result := Result + '!';
end;

procedure Count;
begin
  Counter := Counter + 1;
end;

procedure AppendTo(var S: string; const Part: string);
begin
  S := S + Part;
end;

function Factorial(N: Integer): Integer;
begin
  if N <= 1 then
    Exit(1);
  Result := N * Factorial(N - 1);
end;

function FirstNegative(A, B, C: Integer): Integer;
begin
  Result := 0;
  if A < 0 then begin Result := A; Exit; end;
  if B < 0 then begin Result := B; Exit; end;
  if C < 0 then Result := C;
end;

var
  X, Y: Integer;
  S: string;
begin
  X := 1;
  Y := 2;
  Swap(X, Y);
  WriteLn(X, ',', Y);             // expect: 2,1
  Untouched(X);
  WriteLn(X);                     // expect: 2
  WriteLn(Twice(21));             // expect: 42
  WriteLn(Greet('Ann'));          // expect: Hi Ann
  WriteLn(Greet('Bob', True));    // expect: Hi Bob!
  Count;
  Count();
  WriteLn(Counter);               // expect: 2
  S := 'a';
  AppendTo(S, 'b');
  AppendTo(S, 'c');
  WriteLn(S);                     // expect: abc
  WriteLn(Factorial(10));         // expect: 3628800
  WriteLn(FirstNegative(1, -2, -3));   // expect: -2
  WriteLn(FirstNegative(1, 2, 3));     // expect: 0
end.
