uses Unit2;
var F: TForm2;
begin
  F := TForm2.Create(MyApplication);
  F.Show;
end;