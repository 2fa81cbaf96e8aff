#pragma once

#include <QList>
#include <QString>

class QObject;

namespace quenvaris::platform {

class TIDEProjectFile;
class TIDEProjectFiles;

// A routine that a unit declares itself.
struct UnitRoutine
{
    QString name;
    QString heading; // as code insight writes it: "procedure Button1Click(Sender:
                     // TObject)"
    int parameterCount = 0;
    bool isFunction = false;
    int line = 0; // 1-based line of the heading, 0 when not found
};

// The routines of the unit's text, in order; a unit with a syntax error gives those read before the
// error.
QList<UnitRoutine> unitRoutines(const TIDEProjectFile &unit);

// The project file whose design form is `form`, or none.
TIDEProjectFile *unitOfForm(const TIDEProjectFiles &files, const QObject *form);

} // namespace quenvaris::platform
