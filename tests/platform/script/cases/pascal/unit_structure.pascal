unit unit_structure;

interface

uses Classes, SysUtils, orvantide.Controls.Label;

implementation

var
  Start: Integer = 40;
  Names: array of string;

procedure Early;
begin
  // Routines may call routines declared after them.
  WriteLn(Later(2));
end;

function Later(X: Integer): Integer;
begin
  Later := Start + X;
end;

initialization
  { a brace comment } (* and a parenthesis comment *)
  Early;                                  // expect: 42
  SetLength(Names, 2);
  Names[1] := 'second';
  WriteLn(Length(Names), ' ', Names[1]);  // expect: 2 second
  WriteLn('line'#13#10'break' = 'line' + #13 + #10 + 'break');   // expect: True
  WriteLn(#65#66'C');                     // expect: ABC
  WriteLn($FF + $10);                     // expect: 271
end.
