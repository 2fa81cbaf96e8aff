begin
  WriteLn(Host.Caption);                          // expect: host
  Host.Caption := 'changed';
  WriteLn(Host.Caption);                          // expect: changed
  Host.Left := 42;
  Host.Ratio := 0.5;
  Host.Visible := False;
  Host.Counter := 5000000000;
  WriteLn(Host.Left + 1, ' ', Host.Ratio * 2, ' ', Host.Visible, ' ', Host.Counter);   // expect: 43 1 False 5000000000
  WriteLn(Host.Alignment = taLeftJustify);        // expect: True
  Host.Alignment := taCenter;
  WriteLn(Host.Alignment = taCenter, ' ', Host.Alignment);   // expect: True 2
  WriteLn(akTop in Host.Anchors, ' ', akRight in Host.Anchors);   // expect: True False
  Host.Anchors := [akLeft, akRight];
  WriteLn(akRight in Host.Anchors, ' ', akTop in Host.Anchors);   // expect: True False
  WriteLn(Host.Font.Name, ' ', Host.Font.Size);   // expect: Tahoma 8
  Host.Font.Size := Host.Font.Size + 4;
  WriteLn(Host.Font.Size);                        // expect: 12
  WriteLn(Host.Add(2, 3));                        // expect: 5
  WriteLn(Host.Describe);                         // expect: changed@42
  WriteLn(Host.ClassName);                        // expect: TTestControl
  WriteLn(Assigned(Host.Buddy));                  // expect: False
  Host.Buddy := Host;
  WriteLn(Host.Buddy.Caption);                    // expect: changed
  Host.Buddy := nil;
  WriteLn(Assigned(Host.Buddy));                  // expect: False
  WriteLn(Host.Name, ' ', Host is TTestControl);  // expect: Host True
  WriteLn(Host.readonly);                         // expect: fixed
end.
