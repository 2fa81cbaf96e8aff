uses
  Classes, Graphics, Controls, Forms, Dialogs, Unit2;

var
  MainForm: TForm2;
begin
  MainForm := TForm2.Create(MyApplication);
  MainForm.Show;
end;
