// Integer arithmetic on every kind of operand (constants, locals and globals, computed values)
// gives what the untyped arithmetic gives, wrapping around on overflow; V := V op x reads V
// before x runs and leaves V as it was when the operation fails.
var
  GI, GS: Integer;

procedure Check(const Name: string; Typed: Integer; Untyped: Variant);
begin
  if Typed = Untyped then
    WriteLn(Name, ' ', Typed)
  else
    WriteLn(Name, ' differs: ', Typed, ' ', Untyped);
end;

function Bump: Integer;
begin
  GS := 1000;
  Result := 5;
end;

// Each level sums in an Integer of its own frame while the deeper levels run.
function SumTo(N: Integer): Integer;
var
  Acc: Integer;
begin
  Acc := N * 2;
  if N > 0 then
    Acc := Acc + SumTo(N - 1);
  Result := Acc;
end;

procedure Twice(var I: Integer);
begin
  I := I * 2;
end;

procedure Operands;
var
  LI, LS, Zero: Integer;
  VI, VG, VS: Variant;
begin
  LI := 7;
  GI := -20;
  Zero := 0;
  VI := LI;
  VG := GI;
  Check('local-const', LI - 10, VI - 10);              // expect: local-const -3
  Check('const-local', 10 - LI, 10 - VI);              // expect: const-local 3
  Check('global div local', GI div LI, VG div VI);     // expect: global div local -2
  Check('local div global', 100 div GI, 100 div VG);   // expect: local div global -5
  Check('global mod local', GI mod LI, VG mod VI);     // expect: global mod local -6
  Check('local mod const', LI mod 4, VI mod 4);        // expect: local mod const 3
  Check('local * global', LI * GI, VI * VG);           // expect: local * global -140
  Check('global - computed', GI - (LI * 3), VG - (VI * 3));  // expect: global - computed -41
  Check('computed - local', (GI + 1) - LI, (VG + 1) - VI);   // expect: computed - local -26
  Check('local and global', LI and GI, VI and VG);     // expect: local and global 4
  Check('global or const', GI or 5, VG or 5);          // expect: global or const -19
  Check('local xor global', LI xor GI, VI xor VG);     // expect: local xor global -21
  Check('wraps', 9223372036854775807 + LI, 9223372036854775807 + VI); // expect: wraps -9223372036854775802
  Check('wraps down', -9223372036854775807 - LI, -9223372036854775807 - VI); // expect: wraps down 9223372036854775802

  LS := 1;
  VS := 1;
  LS := LS + LI;
  VS := VS + VI;
  Check('local += local', LS, VS);                     // expect: local += local 8
  LS := LS * GI;
  VS := VS * VG;
  Check('local *= global', LS, VS);                    // expect: local *= global -160
  LS := LS - 3;
  VS := VS - 3;
  Check('local -= const', LS, VS);                     // expect: local -= const -163
  LS := LS div (LI - 4);
  VS := VS div (VI - 4);
  Check('local div= computed', LS, VS);                // expect: local div= computed -54
  LS := LS mod 10;
  VS := VS mod 10;
  Check('local mod= const', LS, VS);                   // expect: local mod= const -4
  LS := LS xor LI;
  VS := VS xor VI;
  Check('local xor= local', LS, VS);                   // expect: local xor= local -5
  LS := LS and GI;
  VS := VS and VG;
  Check('local and= global', LS, VS);                  // expect: local and= global -24
  LS := LS or 3;
  VS := VS or 3;
  Check('local or= const', LS, VS);                    // expect: local or= const -21
  LS := LS + LS;
  VS := VS + VS;
  Check('local += itself', LS, VS);                    // expect: local += itself -42

  GS := 9223372036854775807;
  GS := GS + 1;
  WriteLn('global wraps: ', GS);                       // expect: global wraps: -9223372036854775808
  GS := GS - LI;
  WriteLn('global -= local: ', GS);                    // expect: global -= local: 9223372036854775801
  LS := GS;
  GS := 3;
  GS := GS * (LI + 1);
  WriteLn('global *= computed: ', GS, ' ', LS);        // expect: global *= computed: 24 9223372036854775801

  GS := 1;
  GS := GS + Bump;
  WriteLn('read first: ', GS);                         // expect: read first: 6

  LS := 17;
  try
    LS := LS div Zero;
  except
    on E: EDivByZero do
      WriteLn(E.ClassName, ' ', LS);                   // expect: EDivByZero 17
  end;
  GS := 17;
  try
    GS := GS mod Zero;
  except
    on E: EDivByZero do
      WriteLn(E.ClassName, ' ', GS);                   // expect: EDivByZero 17
  end;

  WriteLn(SumTo(10));                                  // expect: 110
  Twice(LI);
  Twice(GI);
  WriteLn(LI, ' ', GI);                                // expect: 14 -40
end;

begin
  Operands;
end.
