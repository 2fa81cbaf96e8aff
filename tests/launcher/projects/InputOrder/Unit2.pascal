{$FORM TForm2, Unit2.form}

procedure Form2KeyDown(Sender: TObject; var Key: Word; Shift: TShiftState);
begin
  if ssShift in Shift then WriteLn('Form2 down ' + IntToStr(Key) + ' S')
  else WriteLn('Form2 down ' + IntToStr(Key));
end;

procedure Form2KeyPress(Sender: TObject; var Key: Char);
begin
  WriteLn('Form2 press ' + IntToStr(Ord(Key)));
end;

procedure Form2KeyUp(Sender: TObject; var Key: Word; Shift: TShiftState);
begin
  WriteLn('Form2 up ' + IntToStr(Key));
end;

procedure Form2MouseDown(Sender: TObject; Button: TMouseButton; Shift: TShiftState; X, Y: Integer);
begin
  WriteLn('Form2 MouseDown');
end;

procedure Form2MouseUp(Sender: TObject; Button: TMouseButton; Shift: TShiftState; X, Y: Integer);
begin
  WriteLn('Form2 MouseUp');
end;

procedure Form2Click(Sender: TObject);
begin
  WriteLn('Form2 Click');
end;

procedure Form2DblClick(Sender: TObject);
begin
  WriteLn('Form2 DblClick');
end;

procedure Form2Enter(Sender: TObject);
begin
  WriteLn('Form2 Enter');
end;

procedure Form2Exit(Sender: TObject);
begin
  WriteLn('Form2 Exit');
end;

procedure Form2Show(Sender: TObject);
begin
  WriteLn('Form2 Show');
end;

procedure Form2Hide(Sender: TObject);
begin
  WriteLn('Form2 Hide');
end;

procedure Form2Activate(Sender: TObject);
begin
  WriteLn('Form2 Activate');
end;

procedure Form2Deactivate(Sender: TObject);
begin
  WriteLn('Form2 Deactivate');
end;

procedure Form2Change(Sender: TObject);
begin
  WriteLn('Form2 Change');
end;

procedure Edit1KeyDown(Sender: TObject; var Key: Word; Shift: TShiftState);
begin
  if ssShift in Shift then WriteLn('Edit1 down ' + IntToStr(Key) + ' S')
  else WriteLn('Edit1 down ' + IntToStr(Key));
end;

procedure Edit1KeyPress(Sender: TObject; var Key: Char);
begin
  WriteLn('Edit1 press ' + IntToStr(Ord(Key)));
end;

procedure Edit1KeyUp(Sender: TObject; var Key: Word; Shift: TShiftState);
begin
  WriteLn('Edit1 up ' + IntToStr(Key));
end;

procedure Edit1MouseDown(Sender: TObject; Button: TMouseButton; Shift: TShiftState; X, Y: Integer);
begin
  WriteLn('Edit1 MouseDown');
end;

procedure Edit1MouseUp(Sender: TObject; Button: TMouseButton; Shift: TShiftState; X, Y: Integer);
begin
  WriteLn('Edit1 MouseUp');
end;

procedure Edit1Click(Sender: TObject);
begin
  WriteLn('Edit1 Click');
end;

procedure Edit1DblClick(Sender: TObject);
begin
  WriteLn('Edit1 DblClick');
end;

procedure Edit1Enter(Sender: TObject);
begin
  WriteLn('Edit1 Enter');
end;

procedure Edit1Exit(Sender: TObject);
begin
  WriteLn('Edit1 Exit');
end;

procedure Edit1Show(Sender: TObject);
begin
  WriteLn('Edit1 Show');
end;

procedure Edit1Hide(Sender: TObject);
begin
  WriteLn('Edit1 Hide');
end;

procedure Edit1Activate(Sender: TObject);
begin
  WriteLn('Edit1 Activate');
end;

procedure Edit1Deactivate(Sender: TObject);
begin
  WriteLn('Edit1 Deactivate');
end;

procedure Edit1Change(Sender: TObject);
begin
  WriteLn('Edit1 Change');
end;

procedure Gear1KeyDown(Sender: TObject; var Key: Word; Shift: TShiftState);
begin
  if ssShift in Shift then WriteLn('Gear1 down ' + IntToStr(Key) + ' S')
  else WriteLn('Gear1 down ' + IntToStr(Key));
end;

procedure Gear1KeyPress(Sender: TObject; var Key: Char);
begin
  WriteLn('Gear1 press ' + IntToStr(Ord(Key)));
end;

procedure Gear1KeyUp(Sender: TObject; var Key: Word; Shift: TShiftState);
begin
  WriteLn('Gear1 up ' + IntToStr(Key));
end;

procedure Gear1MouseDown(Sender: TObject; Button: TMouseButton; Shift: TShiftState; X, Y: Integer);
begin
  WriteLn('Gear1 MouseDown');
end;

procedure Gear1MouseUp(Sender: TObject; Button: TMouseButton; Shift: TShiftState; X, Y: Integer);
begin
  WriteLn('Gear1 MouseUp');
end;

procedure Gear1Click(Sender: TObject);
begin
  WriteLn('Gear1 Click');
end;

procedure Gear1DblClick(Sender: TObject);
begin
  WriteLn('Gear1 DblClick');
end;

procedure Gear1Enter(Sender: TObject);
begin
  WriteLn('Gear1 Enter');
end;

procedure Gear1Exit(Sender: TObject);
begin
  WriteLn('Gear1 Exit');
end;

procedure Gear1Show(Sender: TObject);
begin
  WriteLn('Gear1 Show');
end;

procedure Gear1Hide(Sender: TObject);
begin
  WriteLn('Gear1 Hide');
end;

procedure Gear1Activate(Sender: TObject);
begin
  WriteLn('Gear1 Activate');
end;

procedure Gear1Deactivate(Sender: TObject);
begin
  WriteLn('Gear1 Deactivate');
end;

procedure Gear1Change(Sender: TObject);
begin
  WriteLn('Gear1 Change');
end;

procedure Panel1KeyDown(Sender: TObject; var Key: Word; Shift: TShiftState);
begin
  if ssShift in Shift then WriteLn('Panel1 down ' + IntToStr(Key) + ' S')
  else WriteLn('Panel1 down ' + IntToStr(Key));
end;

procedure Panel1KeyPress(Sender: TObject; var Key: Char);
begin
  WriteLn('Panel1 press ' + IntToStr(Ord(Key)));
end;

procedure Panel1KeyUp(Sender: TObject; var Key: Word; Shift: TShiftState);
begin
  WriteLn('Panel1 up ' + IntToStr(Key));
end;

procedure Panel1MouseDown(Sender: TObject; Button: TMouseButton; Shift: TShiftState; X, Y: Integer);
begin
  WriteLn('Panel1 MouseDown');
end;

procedure Panel1MouseUp(Sender: TObject; Button: TMouseButton; Shift: TShiftState; X, Y: Integer);
begin
  WriteLn('Panel1 MouseUp');
end;

procedure Panel1Click(Sender: TObject);
begin
  WriteLn('Panel1 Click');
end;

procedure Panel1DblClick(Sender: TObject);
begin
  WriteLn('Panel1 DblClick');
end;

procedure Panel1Enter(Sender: TObject);
begin
  WriteLn('Panel1 Enter');
end;

procedure Panel1Exit(Sender: TObject);
begin
  WriteLn('Panel1 Exit');
end;

procedure Panel1Show(Sender: TObject);
begin
  WriteLn('Panel1 Show');
end;

procedure Panel1Hide(Sender: TObject);
begin
  WriteLn('Panel1 Hide');
end;

procedure Panel1Activate(Sender: TObject);
begin
  WriteLn('Panel1 Activate');
end;

procedure Panel1Deactivate(Sender: TObject);
begin
  WriteLn('Panel1 Deactivate');
end;

procedure Panel1Change(Sender: TObject);
begin
  WriteLn('Panel1 Change');
end;

begin
end;
