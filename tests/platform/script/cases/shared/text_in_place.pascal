var
  A, B, C: string;
  V, W: Variant;
  I: Integer;
begin
  A := 'ab';
  B := A + 'c' + 'd' + 'e';
  WriteLn(A);                  // expect: ab
  WriteLn(B);                  // expect: abcde
  C := UpperCase(A);
  WriteLn(A + ' ' + C);        // expect: ab AB
  C := UpperCase(Copy(B, 2, 3)) + Copy(B, 1, 1);
  WriteLn(B + ' ' + C);        // expect: abcde BCDa
  C := UpperCase('grün 7-x');
  WriteLn(C);                  // expect: GRÜN 7-X
  for I := 1 to 3 do
    A := 'k' + IntToStr(I) + A;
  WriteLn(A);                  // expect: k3k2k1ab
  WriteLn(UpperCase('') + '|');  // expect: |
  V := 'p';
  W := V + 'q' + 'r';
  WriteLn(V + ' ' + W);        // expect: p pqr
end.
