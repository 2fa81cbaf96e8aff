{$FORM TForm2, Unit2.form}

uses
  Classes, Graphics, Controls, Forms, Dialogs;

// The form's components are reached by their names. The dial calls this
// routine each time its value changes, the beacon lamp when it is clicked.
procedure GearLongitudeValueChange(Sender: TObject);
begin
  lblDialNote.Caption := 'The dial stands at ' +
    FormatFloat('0', GearLongitude.Value) + ' degrees';
end;

procedure LedBeaconClick(Sender: TObject);
begin
  if LedBeacon.Checked then
    lblBeaconNote.Caption := 'Beacon switched on at ' + TimeToStr(Time)
  else
    lblBeaconNote.Caption := 'Beacon switched off at ' + TimeToStr(Time);
end;

begin
end;
