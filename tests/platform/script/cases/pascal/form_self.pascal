uses Unit2;

var
  F: TForm2;
begin
  F := TForm2.Create(MyApplication);
  Setup;
  WriteLn(F.Caption, ' ', F.Label1.Caption);   // expect: Main window label
  F.Button1.OnClick := Button1Click;
  F.Button1.Click;                              // expect: Main window: Button1
end.
//== unit Unit2
{$FORM TForm2, Unit2.form}
uses Classes, Forms;

procedure Setup;
begin
  Self.Caption := 'Main window';
  Label1.Caption := 'label';
end;

procedure Button1Click(Sender: TObject);
begin
  WriteLn(Caption + ': ' + TComponent(Sender).Name);
end;

begin
end;
