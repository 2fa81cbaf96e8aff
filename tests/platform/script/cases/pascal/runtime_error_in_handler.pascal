procedure Broken(Sender: TObject);
var
  Zero: Integer;
begin
  Zero := 0;
  WriteLn(10 div Zero);
end;

begin
  Host.OnClick := Broken;
  Host.Click;   // expect: [error] runtime_error_in_handler(6,3): Division by zero
  WriteLn('the run goes on');   // expect: the run goes on
end.
