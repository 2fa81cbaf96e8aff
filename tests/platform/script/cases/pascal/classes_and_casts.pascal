var
  I: Integer;
  S: string;
  D: Double;
begin
  I := Integer('12') + 1;
  WriteLn(I);                            // expect: 13
  S := String(3.5);
  WriteLn(S + '!');                      // expect: 3.5!
  D := Double(7) / 2;
  WriteLn(D);                            // expect: 3.5
  WriteLn(Boolean(1));                   // expect: True
  WriteLn(TComponent(Host).Name);        // expect: Host
  WriteLn((Host as TTestControl).Caption);   // expect: host
  WriteLn(Host is TComponent, ' ', Host is TTestForm);   // expect: True False
  try
    WriteLn((Host as TTestForm).Caption);
  except
    on E: EInvalidCast do
      WriteLn(E.Message);                // expect: Invalid class typecast to TTestForm
  end;
end.
