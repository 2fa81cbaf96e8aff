begin
  WriteLn(Host.ReadOnly);          // expect: fixed
  Host.ReadOnly := 'x';
end.
// expect error: line 3: Property 'ReadOnly' is read-only
