var
  F: TForm2;
begin
  F := TForm2.Create(MyApplication);
  WriteLn(Assigned(F), ' ', F.Label1.Name);    // expect: True Label1
  F.Free;
  WriteLn(Assigned(F));                        // expect: False
  F.Show;
end.
//== unit Unit2
{$FORM TForm2, Unit2.form}
// expect error: free_object line 8: Object reference is nil
