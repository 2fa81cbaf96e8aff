function Deep(N: Integer): Integer;
begin
  Result := Deep(N + 1);
end;

begin
  try
    Deep(0);
  except
    on E: EStackOverflow do
      WriteLn(E.Message);       // expect: Stack overflow
  end;
  WriteLn('recovered');         // expect: recovered
end.
