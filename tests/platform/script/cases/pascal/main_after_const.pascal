// A main block written without begin may start right after a const section.
const
  A = 5;
  B: Integer = 7;
WriteLn(A);           // expect: 5
WriteLn(A + B);       // expect: 12
