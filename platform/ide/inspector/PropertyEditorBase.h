#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

class QWidget;

namespace quenvaris::platform {

// A dialog that the inspector opens from a row's "..." button. Subclasses have a Q_INVOKABLE
// default constructor, so that a registry can name them by their meta-object.
//
// For a string property Value holds the current text and, after a change, the new text, which the
// inspector applies to every object of Objects as one undo step. For a property whose value is an
// object, Value holds that object; the editor changes it in place and the inspector records the
// change as one undo step.
class TPropertyEditor : public QObject
{
    Q_OBJECT
public:
    QList<QObject *> Objects;
    QString PropertyName;
    QVariant Value;

    // Runs the dialog; true when the user changed something.
    virtual bool Execute(QWidget *parent) = 0;
};

} // namespace quenvaris::platform
