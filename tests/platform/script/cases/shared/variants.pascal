var
  V, W: Variant;
begin
  V := 10;
  WriteLn(V + 5);              // expect: 15
  V := 'text';
  WriteLn(V + '!');            // expect: text!
  V := '10';
  WriteLn(V + 5);              // expect: 15
  V := 2.5;
  W := 2;
  WriteLn(V * W);              // expect: 5
  WriteLn(V > W);              // expect: True
  V := True;
  WriteLn(V);                  // expect: True
  WriteLn(VarIsEmpty(W));      // expect: False
  WriteLn(VarToStr(Null) = '');   // expect: True
  V := Unassigned;
  WriteLn(VarIsEmpty(V));      // expect: True
  W := 7;
  V := W div 2;
  WriteLn(V);                  // expect: 3
end.
