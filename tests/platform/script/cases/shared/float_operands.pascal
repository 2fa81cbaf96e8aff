// Double arithmetic on every kind of operand (Integer and Double constants, locals and globals,
// computed values) gives the very bits the untyped arithmetic gives; V := V op x reads V before
// x runs and leaves V as it was when the operation fails.
var
  GD, GS: Double;
  GI: Integer;

procedure Check(const Name: string; Typed: Double; Untyped: Variant);
begin
  if Typed = Untyped then
    WriteLn(Name, ' ', Typed)
  else
    WriteLn(Name, ' differs: ', Typed, ' ', Untyped);
end;

function Bump: Double;
begin
  GS := 1000.0;
  Result := 0.5;
end;

// Each level sums in a Double of its own frame while the deeper levels run.
function SumTo(N: Integer): Double;
var
  Acc: Double;
begin
  Acc := N * 0.5;
  if N > 0 then
    Acc := Acc + SumTo(N - 1);
  Result := Acc;
end;

// The result is summed where it is kept.
function Halves(N: Integer): Double;
var
  K: Integer;
begin
  Result := 0;
  for K := 1 to N do
    Result := Result + 0.5;
end;

procedure Scale(var D: Double);
begin
  D := D * 3;
end;

procedure Operands;
var
  LD, LS: Double;
  LI: Integer;
  VD, VI, VGD, VGI, VS: Variant;
begin
  LD := 0.1;
  LI := 7;
  GD := 1.75;
  GI := -4;
  VD := LD;
  VI := LI;
  VGD := GD;
  VGI := GI;
  Check('local-const', LD - 2.5, VD - 2.5);            // expect: local-const -2.4
  Check('const-local', 2.5 / LD, 2.5 / VD);            // expect: const-local 25
  Check('int const-int local', 3 / LI, 3 / VI);        // expect: int const-int local 0.428571428571429
  Check('int local-int const', LI / 3, VI / 3);        // expect: int local-int const 2.33333333333333
  Check('int global-global', GI * GD, VGI * VGD);      // expect: int global-global -7
  Check('global-int global', GD - GI, VGD - VGI);      // expect: global-int global 5.75
  Check('local-global', LD / GD, VD / VGD);            // expect: local-global 0.0571428571428571
  Check('int local-local', LI - LD, VI - VD);          // expect: int local-local 6.9
  Check('computed-local', LI * 0.3 - LD, VI * 0.3 - VD);   // expect: computed-local 2
  Check('global-computed', GD / (LD + 1), VGD / (VD + 1)); // expect: global-computed 1.59090909090909
  Check('int global-int local', GI / LI, VGI / VI);    // expect: int global-int local -0.571428571428571
  Check('computed-computed', (LD - GD) / (LI + 0.5), (VD - VGD) / (VI + 0.5)); // expect: computed-computed -0.22
  Check('local-int global', LD + GI, VD + VGI);        // expect: local-int global -3.9
  Check('int const-local', 3 * LD, 3 * VD);            // expect: int const-local 0.3

  LS := 1.0;
  VS := 1.0;
  LS := LS + LD;
  VS := VS + VD;
  Check('local += local', LS, VS);                     // expect: local += local 1.1
  LS := LS * GI;
  VS := VS * VGI;
  Check('local *= int global', LS, VS);                // expect: local *= int global -4.4
  LS := LS - 3;
  VS := VS - 3;
  Check('local -= int const', LS, VS);                 // expect: local -= int const -7.4
  LS := LS / (LD + GD);
  VS := VS / (VD + VGD);
  Check('local /= computed', LS, VS);                  // expect: local /= computed -4
  LS := LS + LS;
  VS := VS + VS;
  Check('local += itself', LS, VS);                    // expect: local += itself -8
  LS := LS / LI;
  VS := VS / VI;
  Check('local /= int local', LS, VS);                 // expect: local /= int local -1.14285714285714

  GS := 2.0;
  VS := 2.0;
  GS := GS - LD;
  VS := VS - VD;
  Check('global -= local', GS, VS);                    // expect: global -= local 1.9
  GS := GS / 0.25;
  VS := VS / 0.25;
  Check('global /= const', GS, VS);                    // expect: global /= const 7.6
  GS := GS * (LI + LD);
  VS := VS * (VI + VD);
  Check('global *= computed', GS, VS);                 // expect: global *= computed 53.96
  GS := GS + GD;
  VS := VS + VGD;
  Check('global += global', GS, VS);                   // expect: global += global 55.71
  LS := 0.5;
  LS := GS - LS;
  Check('global - local into local', LS, VS - 0.5);    // expect: global - local into local 55.21
  LS := LI;
  Check('int local into local', LS, 7);                // expect: int local into local 7
  GS := GI;
  Check('int global into global', GS, -4);             // expect: int global into global -4

  GS := 1.0;
  GS := GS + Bump;
  WriteLn('read first: ', GS);                         // expect: read first: 1.5

  LS := 3.0;
  LI := 0;
  try
    LS := LS / LI;
  except
    on E: EZeroDivide do
      WriteLn(E.ClassName, ' ', LS);                   // expect: EZeroDivide 3
  end;
  GS := 1e308;
  try
    GS := GS * 10;
  except
    on E: EOverflow do
      WriteLn(E.ClassName, ' ', GS);                   // expect: EOverflow 1E308
  end;
  try
    GS := GS + (LD - LD) / (LI * 1.0);
  except
    on E: EInvalidOp do
      WriteLn(E.ClassName, ' ', GS);                   // expect: EInvalidOp 1E308
  end;

  WriteLn(SumTo(10));                                  // expect: 27.5
  WriteLn(Halves(5));                                  // expect: 2.5
  Scale(LD);
  Scale(GD);
  WriteLn(LD, ' ', GD);                                // expect: 0.3 5.25
end;

begin
  Operands;
end.
