{$FORM TForm2, Unit2.form}

uses
  Classes, Graphics, Controls, Forms, Dialogs;

// The dial follows the simulation server's ramp and writes back where it stands.
procedure GearRampValueChange(Sender: TObject);
begin
  lblDialNote.Caption := 'The dial stands at ' + FormatFloat('0', GearRamp.Value);
end;

begin
end;
