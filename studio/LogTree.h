#pragma once

#include "runtime/component/ComponentStatus.h"

#include <QHash>
#include <QTreeView>

#include <functional>

class QStandardItem;
class QStandardItemModel;

namespace quenvaris::studio {

// The text of a run operation in the logs.
QString RunOperationText(runtime::TRunOperation value);

// A log of the studio's run: a tree of text lines, each remembering the object it records.
class TLogTree : public QTreeView
{
    Q_OBJECT

public:
    explicit TLogTree(QWidget *parent = nullptr);

    // A new top line; its object may be none.
    QStandardItem *appendRoot(const QString &text, QObject *component = nullptr);
    QStandardItem *appendChild(QStandardItem *parent, const QString &text,
                               QObject *component = nullptr);
    void clear();

    int rootCount() const;
    // The text of a line: a top line (child -1) or one of its children.
    QString lineText(int root, int child = -1) const;
    int childCount(int root) const;

    static constexpr int ComponentRole = Qt::UserRole + 1;

private:
    QStandardItemModel *m_model;
};

// Writes each run report into the Timeline (one line per report, with the time of day) and the
// Components log (a branch per reporting object, an entry per report). A new run's application
// clears both. A branch is found through a table keyed by its object, so a report costs the
// same however long the log has grown; an object that has been destroyed has no key any more,
// and an object that comes later at the same address gets a branch of its own.
class RunLogWriter : public QObject
{
    Q_OBJECT

public:
    RunLogWriter(TLogTree *timeline, TLogTree *components, QObject *parent = nullptr);

    void RunningInformation(runtime::IIDEComponentStatus *status);

    // The time of day in front of each Timeline line; tests fix it.
    std::function<QString()> timeOfDay;

private:
    void clearLogs();
    QStandardItem *branchFor(QObject *object, const QString &className);

    TLogTree *m_timeline;
    TLogTree *m_components;
    QHash<const QObject *, QStandardItem *> m_branches;
    QHash<const QObject *, QMetaObject::Connection> m_watches;
};

} // namespace quenvaris::studio
