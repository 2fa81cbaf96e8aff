begin
  Host.Captoin := 'x';
end.
// expect error: line 2: Unknown member 'Captoin' of TTestControl
