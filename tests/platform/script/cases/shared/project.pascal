uses
  Classes, Graphics, Controls, Forms, Dialogs, Unit2;

var
  MainForm: TForm2;
begin
  MainForm := TForm2.Create(MyApplication);
  MainForm.Show;
  WriteLn(MainForm.Showing);                 // expect: True
  WriteLn(Unit2.Clicks, ' ', Greeting);      // expect: 0 ready
  MainForm.Button1.OnClick := Button1Click;
  MainForm.OnClose := Form2Close;
  MainForm.Button1.Click;                    // expect: clicked Button1
  MainForm.Button1.Click;                    // expect: clicked Button1
  WriteLn(Clicks);                           // expect: 2
  MainForm.Close;                            // expect: closing with 1
  WriteLn(MainForm.CloseAction);             // expect: 2
  WriteLn(MainForm.Label1.Caption);          // expect: closed
end;
//== unit Unit2
{$FORM TForm2, Unit2.form}

uses
  Classes, Graphics, Controls, Forms, Dialogs;

var
  Clicks: Integer;
  Greeting: string;

procedure Button1Click(Sender: TObject);
begin
  Clicks := Clicks + 1;
  WriteLn('clicked ' + TComponent(Sender).Name);
end;

procedure Form2Close(Sender: TObject; var Action: TCloseAction);
begin
  WriteLn('closing with ' + IntToStr(Action));
  Action := caFree;
  Label1.Caption := 'closed';
end;

begin
  Greeting := 'ready';
end;
