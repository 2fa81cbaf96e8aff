// Scripts written as the guide writes them: untyped variables, no begin ... end around the
// statements that follow the declarations.
var
  S, Total;
  Count: Integer;
  Names;

procedure Add(N);
var
  Step;
begin
  Step := N;
  Total := Total + Step;
end;

function Twice(X);
begin
  Result := X * 2;
end;

S := 'sum';
Total := 0;
for Count := 1 to 4 do
  Add(Count);
WriteLn(S, ' ', Total);                // expect: sum 10
Names := 'a,b';
WriteLn(Names + ',' + IntToStr(Twice(Total))); // expect: a,b,20
if Total > 5 then
begin
  S := S + '!';
  WriteLn(S);                          // expect: sum!
end;
Total := 1 div (Count - Count);
// expect error: line 33: Division by zero
