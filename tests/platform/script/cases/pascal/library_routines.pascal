var
  D: TDateTime;
  Y, M, Dd, H, N, S, Ms: Word;
  Answer: string;
begin
  WriteLn(Succ(4), ' ', Pred(4), ' ', Succ('a'));      // expect: 5 3 b
  WriteLn(UpCase('q'));                                 // expect: Q
  WriteLn(PosEx('b', 'abcabc', 3));                     // expect: 5
  WriteLn(FloatToStrF(1234.567, ffFixed, 15, 2));       // expect: 1234.57
  WriteLn(FloatToStrF(1234.567, ffNumber, 15, 1));      // expect: 1,234.6
  WriteLn(FloatToStrF(1234.567, ffExponent, 3, 2));     // expect: 1.23E+03
  WriteLn(IfThen(True, 'yes', 'no'), IfThen(False, 1, 2)); // expect: yes2
  WriteLn(Sign(-2.5), ' ', Sign(0), ' ', Sign(7));      // expect: -1 0 1
  WriteLn(RoundTo(1234.5678, -2), ' ', RoundTo(1250, 2)); // expect: 1234.57 1200
  D := EncodeDate(2024, 1, 31) + EncodeTime(13, 45, 30, 250);
  DecodeDate(D, Y, M, Dd);
  DecodeTime(D, H, N, S, Ms);
  WriteLn(Y, '-', M, '-', Dd, ' ', H, ':', N, ':', S, '.', Ms); // expect: 2024-1-31 13:45:30.250
  WriteLn(DayOfWeek(D));                                // expect: 4
  WriteLn(DateToStr(IncMonth(D, 1)));                   // expect: 29/02/2024
  WriteLn(DateToStr(StrToDate('05/11/2023')));          // expect: 05/11/2023
  WriteLn(TimeToStr(StrToDateTime('05/11/2023 08:09:10'))); // expect: 08:09:10
  try
    StrToDate('31/02/2023');
  except
    on E: EConvertError do
      WriteLn(E.Message);                               // expect: '31/02/2023' is not a valid date
  end;
  WriteLn(ExtractFileName('/home/u/data.csv'));         // expect: data.csv
  WriteLn(ExtractFilePath('/home/u/data.csv'));         // expect: /home/u/
  WriteLn(ChangeFileExt('/home/u/data.csv', '.bak'));   // expect: /home/u/data.bak
  Write('a');
  Write('b', 1);
  WriteLn('c');                                         // expect: ab1c
  WriteLn(MessageDlg('Save?', mtConfirmation, [mbYes, mbNo], 0) = mrYes); // expect: [ShowMessage] Save?
                                                        // expect: True
  Answer := 'default';
  WriteLn(InputQuery('Title', 'Name?', Answer), ' ', Answer); // expect: [ShowMessage] Name?
                                                        // expect: True default
  WriteLn(InputBox('Title', 'Port?', '1883'));          // expect: [ShowMessage] Port?
                                                        // expect: 1883
end.
this text after the final end is ignored, even 'unterminated
