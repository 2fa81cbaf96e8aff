#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUndoCommand>
#include <QVariant>

#include <functional>
#include <vector>

namespace quenvaris::platform {

// One undo step that sets a published property (a path such as "Font.Style") of several objects to
// one value, and puts each object's own earlier value back on undo. `changed` runs after every redo
// and undo so that the owner can refresh views and mark the form modified.
class InspectorPropertyCommand : public QUndoCommand
{
public:
    InspectorPropertyCommand(const QList<QObject *> &objects, const QString &path,
                             const QVariant &value, std::function<void()> changed,
                             QUndoCommand *parent = nullptr);

    void redo() override;
    void undo() override;

    // Whether redo could write the value to every object, and why not when a setter refused.
    bool succeeded() const { return m_succeeded; }
    QString error() const { return m_error; }

private:
    struct Target
    {
        QPointer<QObject> object;
        QVariant oldValue;
        QStringList oldSaveProps; // of a form, whose run-time settings live there
    };

    std::vector<Target> m_targets;
    QString m_path;
    QVariant m_value;
    std::function<void()> m_changed;
    bool m_succeeded = true;
    QString m_error;
};

// A form's run-time settings (Position, Visible, Left, ...) are not stored as properties but as
// SaveProps entries: after such a property of a form changed, its entry follows.
void syncSaveProp(QObject *object, const QString &path);

// The undo text of a property change: "Change Caption".
QString propertyChangeText(const QString &path);

} // namespace quenvaris::platform
