function Fib(N: Integer): Integer;
begin
  if N < 2 then
    Result := N
  else
    Result := Fib(N - 1) + Fib(N - 2);
end;

var
  I: Integer;
begin
  for I := 0 to 10 do
    WriteLn(Fib(I));
  WriteLn(Fib(20));
end.
// expect: 0
// expect: 1
// expect: 1
// expect: 2
// expect: 3
// expect: 5
// expect: 8
// expect: 13
// expect: 21
// expect: 34
// expect: 55
// expect: 6765
