#pragma once

#include "studio/MainForm.h"
#include "studio/StudioCommands.h"

#include "runtime/engine/ScriptForm.h"

#include "RunForm.h"
#include "StudioSession.h"

#include <QAction>

namespace quenvaris::testing {

// A form with a label, an edit and a panel that serves as the button: a click on it writes
// into the label.
inline const char kForm[] = "object Form2: TZELScriptForm\r\n"
                            "  Caption = 'Input'\r\n"
                            "  ClientWidth = 320\r\n"
                            "  ClientHeight = 160\r\n"
                            "  object lblShown: TMyLabel\r\n"
                            "    Left = 16\r\n"
                            "    Top = 16\r\n"
                            "    Width = 288\r\n"
                            "    Height = 24\r\n"
                            "    AutoSize = False\r\n"
                            "    Caption = 'Waiting for a click'\r\n"
                            "  end\r\n"
                            "  object edtTyped: TMyEdit\r\n"
                            "    Left = 16\r\n"
                            "    Top = 56\r\n"
                            "    Width = 200\r\n"
                            "    Height = 24\r\n"
                            "  end\r\n"
                            "  object pnlPress: TMyPanel\r\n"
                            "    Left = 16\r\n"
                            "    Top = 96\r\n"
                            "    Width = 120\r\n"
                            "    Height = 40\r\n"
                            "    Caption = 'Press'\r\n"
                            "    OnClick = pnlPressClick\r\n"
                            "  end\r\n"
                            "end\r\n";

inline const char kMainUnit[] = "uses\r\n  Unit2;\r\n\r\nvar\r\n  MainForm: TForm2;\r\n"
                                "begin\r\n  MainForm := TForm2.Create(MyApplication);\r\n"
                                "  MainForm.Show;\r\nend;\r\n";

inline const char kFormUnit[] = "{$FORM TForm2, Unit2.form}\r\n\r\n"
                                "procedure pnlPressClick(Sender: TObject);\r\nbegin\r\n"
                                "  lblShown.Caption := 'Pressed: ' + edtTyped.Text;\r\nend;\r\n\r\n"
                                "begin\r\nend;\r\n";

inline const char kProject[]
    = "[Files]\r\nFile1=Unit1.pascal\r\nLanguage1=0\r\nFile2=Unit2.pascal\r\n"
      "Language2=0\r\nFileCount=2\r\nMainUnit=Unit1\r\n";

// Writes the project into the session's folder and opens it in the studio, as the user does
// with File > Open project; answers whether it opened.
inline bool openInputProject(StudioSession &studio)
{
    const TempDir &dir = studio.dir;
    dir.write(QStringLiteral("Input/Input.IoT"), kProject);
    dir.write(QStringLiteral("Input/Unit1.pascal"), kMainUnit);
    dir.write(QStringLiteral("Input/Unit2.pascal"), kFormUnit);
    dir.write(QStringLiteral("Input/Unit2.form"), kForm);
    studio.dialogs->fileNames = {dir.file(QStringLiteral("Input/Input.IoT"))};
    studio.window->commands()->updateActions();
    studio.window->commands()->acOpenProject->trigger();
    return studio.engine->GetProjectFileName().endsWith(QLatin1String("Input.IoT"));
}

// Runs the open project in the studio; answers its form once it shows, or none.
inline runtime::TZELScriptForm *runInStudio(StudioSession &studio)
{
    studio.window->commands()->updateActions();
    studio.window->commands()->acRun->trigger();
    if (!waitUntil([] { return runForm() != nullptr; }, StudioSession::patience))
        return nullptr;
    return runForm();
}

} // namespace quenvaris::testing
