var
  Form: TForm2;
begin
  WriteLn(Assigned(Form));    // expect: False
  Form.Caption := 'x';
end.
//== unit Unit2
{$FORM TForm2, Unit2.form}
// expect error: error_nil line 5: Object reference is nil
