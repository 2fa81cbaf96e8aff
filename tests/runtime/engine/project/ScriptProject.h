#pragma once

#include "support/TempDir.h"

#include <QString>

namespace quenvaris::testing {

// A two-unit project in one dialect: a main unit and a form unit with its form file Unit2.form.
struct Dialect
{
    const char *name;
    const char *mainFile;
    const char *mainText;
    const char *formFile;
    const char *formText;
    int language;
};

// A Pascal project whose main unit creates the form of the given form unit and shows it.
inline Dialect pascalFormProject(const char *formUnit)
{
    return {"Pascal",
            "Unit1.pascal",
            "uses Unit2;\r\nvar F: TForm2;\r\nbegin\r\n  F := TForm2.Create(MyApplication);\r\n"
            "  F.Show;\r\nend;",
            "Unit2.pascal",
            formUnit,
            0};
}

// Writes the units, the form and the project file `projectName` into `dir`; answers the
// project file's path.
inline QString writeScriptProject(TempDir &dir,
                                  const Dialect &d,
                                  const char *form,
                                  const QString &projectName)
{
    dir.write(QLatin1String(d.mainFile), d.mainText);
    dir.write(QLatin1String(d.formFile), d.formText);
    dir.write(QStringLiteral("Unit2.form"), form);
    return dir.write(projectName,
                     QStringLiteral("[Files]\r\nFile1=%1\r\nLanguage1=%3\r\nFile2=%2\r\n"
                                    "Language2=%3\r\nFileCount=2\r\nMainUnit=Unit1\r\n")
                         .arg(QLatin1String(d.mainFile), QLatin1String(d.formFile))
                         .arg(d.language)
                         .toUtf8());
}

} // namespace quenvaris::testing
