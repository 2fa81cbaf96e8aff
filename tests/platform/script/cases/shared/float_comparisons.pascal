// Comparisons of numbers where one side is a Double: Integer and Double constants, locals,
// globals and computed values compare as numbers, as untyped values compare.
var
  GD: Double;
  GI: Integer;

function Mark(B: Boolean): string;
begin
  if B then
    Result := 'T'
  else
    Result := 'F';
end;

// = <> < <= > >= in that order.
function Six(Eq, Ne, Lt, Le, Gt, Ge: Boolean): string;
begin
  Result := Mark(Eq) + Mark(Ne) + Mark(Lt) + Mark(Le) + Mark(Gt) + Mark(Ge);
end;

procedure Compare;
var
  D: Double;
  I: Integer;
  V, W: Variant;
begin
  D := 2.5;
  I := 3;
  GD := 3.0;
  GI := 2;
  WriteLn(Six(D = I, D <> I, D < I, D <= I, D > I, D >= I));              // expect: FTTTFF
  WriteLn(Six(GD = I, GD <> I, GD < I, GD <= I, GD > I, GD >= I));        // expect: TFFTFT
  WriteLn(Six(GI = D, GI <> D, GI < D, GI <= D, GI > D, GI >= D));        // expect: FTTTFF
  WriteLn(Six(D = 2.5, D <> 2.5, D < 2.5, D <= 2.5, D > 2.5, D >= 2.5));  // expect: TFFTFT
  WriteLn(Six(3 = GD, 3 <> GD, 3 < GD, 3 <= GD, 3 > GD, 3 >= GD));        // expect: TFFTFT
  WriteLn(Six(D * 2 = 5, D * 2 <> 5, D * 2 < I + 2, D * 2 <= GD, D * 2 > GI, D * 2 >= 5.5)); // expect: TFFFTF
  WriteLn(Six(GI > GD - 1.5, I < -D, 1.5 < D, GD >= I * 1.0, 0.1 + 0.2 = 0.3, GD - I = 0)); // expect: TFTTFT
  I := 9007199254740993;
  D := 9007199254740992.0;
  V := I;
  W := D;
  WriteLn(I = D, ' ', V = W);                                             // expect: True True
  WriteLn(I > D, ' ', V > W);                                             // expect: False False
  D := 2.5;
  while D < 10 do
    D := D + 1.5;
  WriteLn(D);                                                             // expect: 10
end;

begin
  Compare;
end.
