var
  Calls: Integer;

function Touch(Value: Boolean): Boolean;
begin
  Calls := Calls + 1;
  Result := Value;
end;

var
  A, B: Boolean;
begin
  A := True;
  B := not A;
  WriteLn(A, ' ', B);                       // expect: True False
  WriteLn(A and B, ' ', A or B, ' ', A xor B);   // expect: False True True
  WriteLn((1 < 2) and (2 < 3));             // expect: True
  WriteLn(3 >= 3, ' ', 3 <> 3);             // expect: True False
  Calls := 0;
  if Touch(False) and Touch(True) then
    WriteLn('no');
  if Touch(True) or Touch(True) then
    WriteLn('short circuit');               // expect: short circuit
  WriteLn(Calls);                           // expect: 2
  WriteLn(5 and 3, ' ', 5 or 3, ' ', 5 xor 3);   // expect: 1 7 6
  if not (1 > 2) then
    WriteLn('negated');                     // expect: negated
  WriteLn(2.5 > 2);                         // expect: True
end.
