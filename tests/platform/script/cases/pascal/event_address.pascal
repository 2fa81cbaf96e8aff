procedure Clicked(Sender: TObject);
begin
  WriteLn('clicked ' + Sender.Caption);
end;

procedure Quiet;
begin
  WriteLn('called without parentheses');
end;

begin
  Host.OnClick := @Clicked;
  Host.Click;                   // expect: clicked host
  Host.OnClick := nil;
  Host.Click;
  Quiet;                        // expect: called without parentheses
  Host.OnClick := Clicked;
  Host.Click;                   // expect: clicked host
end.
