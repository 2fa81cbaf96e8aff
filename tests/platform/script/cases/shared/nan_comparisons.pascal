// A NaN compares as IEEE says: unequal to everything, itself included, and neither less nor
// greater; only <> holds. Typed Doubles (locals, globals, constants, mixed with Integers) and
// Variants alike.
var
  GD: Double;
  GV: Variant;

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
  D, One: Double;
  I: Integer;
  V, W: Variant;
begin
  D := NaN;
  One := 1.0;
  I := 1;
  V := NaN;
  W := 1.0;
  GD := NaN;
  GV := NaN;
  WriteLn(Six(D = 1.0, D <> 1.0, D < 1.0, D <= 1.0, D > 1.0, D >= 1.0));  // expect: FTFFFF
  WriteLn(Six(1.0 = D, 1.0 <> D, 1.0 < D, 1.0 <= D, 1.0 > D, 1.0 >= D));  // expect: FTFFFF
  WriteLn(Six(D = D, D <> D, D < D, D <= D, D > D, D >= D));              // expect: FTFFFF
  WriteLn(Six(D = One, D <> One, D < One, D <= One, D > One, D >= One));  // expect: FTFFFF
  WriteLn(Six(D = I, D <> I, D < I, D <= I, D > I, D >= I));              // expect: FTFFFF
  WriteLn(Six(I = GD, I <> GD, I < GD, I <= GD, I > GD, I >= GD));        // expect: FTFFFF
  WriteLn(Six(GD = GD, GD <> GD, GD < GD, GD <= GD, GD > GD, GD >= GD));  // expect: FTFFFF
  WriteLn(Six(V = 1.0, V <> 1.0, V < 1.0, V <= 1.0, V > 1.0, V >= 1.0));  // expect: FTFFFF
  WriteLn(Six(V = V, V <> V, V < V, V <= V, V > V, V >= V));              // expect: FTFFFF
  WriteLn(Six(W = GV, W <> GV, W < GV, W <= GV, W > GV, W >= GV));        // expect: FTFFFF
  WriteLn(Six(V = I, V <> I, V < I, V <= I, V > I, V >= I));              // expect: FTFFFF
  WriteLn(Six(NaN = NaN, NaN <> NaN, NaN < 1, NaN <= 1, NaN > 1, NaN >= 1)); // expect: FTFFFF
  WriteLn(D = D, ' ', One = One, ' ', IsNaN(D) = (D <> D));               // expect: False True True
end;

begin
  Compare;
end.
