#pragma once

#include <QString>
#include <QStringList>

class QObject;

namespace quenvaris::platform {

// The one way from the inspector and the designer into the code of a form's unit: which of its
// routines can handle an event, whether one exists, writing the empty routine of a new handler
// and showing one. The IDE engine answers for the forms of its project; a form without a unit
// has no routines and takes none.
class CodeHook
{
public:
    virtual ~CodeHook() = default;

    // The procedures of the form's unit whose parameters fit an event's parameter list.
    virtual QStringList compatibleHandlers(const QObject *form,
                                           const QString &eventParameters) const = 0;
    // The routine as the form's unit spells it, or an empty text when the unit lacks it.
    virtual QString existingHandler(const QObject *form, const QString &routine) const = 0;
    // Writes the routine's empty body into the form's unit, as an edit of the unit's text that
    // the script editor's own undo takes back; false when the form has no unit.
    virtual bool createHandler(const QObject *form,
                               const QString &routine,
                               const QString &eventParameters)
        = 0;
    // Brings the routine into view in the script editor.
    virtual void showHandler(const QObject *form, const QString &routine) = 0;
};

} // namespace quenvaris::platform
