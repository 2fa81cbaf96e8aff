#pragma once

#include <QPointer>
#include <QUndoCommand>
#include <QVariant>

#include <functional>

namespace quenvaris::platform {

// The published values of an object, its sub-objects and the items of its collections, so that an
// object that a dialog edited in place can be put back. References to other components are kept as
// references.
QVariantMap takeSnapshot(const QObject *object);
void restoreSnapshot(QObject *object, const QVariantMap &snapshot);

// One undo step for an object that was changed in place: redo applies the state after the change,
// undo the state before it. The first redo finds the object changed already.
class ObjectStateCommand : public QUndoCommand
{
public:
    ObjectStateCommand(QObject *object, QVariantMap before, QVariantMap after, const QString &text,
                       std::function<void()> changed, QUndoCommand *parent = nullptr);

    void redo() override;
    void undo() override;

private:
    QPointer<QObject> m_object;
    QVariantMap m_before;
    QVariantMap m_after;
    std::function<void()> m_changed;
};

} // namespace quenvaris::platform
