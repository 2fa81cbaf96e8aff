#pragma once

#include "runtime/component/ComponentStatus.h"

#include <QElapsedTimer>
#include <QHash>
#include <QTreeView>

#include <functional>
#include <vector>

class QStandardItem;
class QStandardItemModel;
class QTimer;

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
    // Many lines at once: the view lays them out once.
    void appendRoots(const QStringList &texts);
    static void appendChildren(QStandardItem *parent, const QList<QStandardItem *> &children);
    // Drops the oldest top lines beyond the number given.
    void keepLastRoots(int count);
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
// Messages are added in batches, at most every kBatchMs, and the Timeline scrolls once a batch:
// a device that reports thousands of times a second costs the window a few layouts a second.
// Each log keeps its latest kMaxLines lines (per branch in the Components log).
class RunLogWriter : public QObject
{
    Q_OBJECT

public:
    RunLogWriter(TLogTree *timeline, TLogTree *components, QObject *parent = nullptr);
    ~RunLogWriter() override;

    static constexpr int kBatchMs = 100;
    static constexpr int kMaxLines = 20000;

    void RunningInformation(runtime::IIDEComponentStatus *status);
    // Adds the lines that wait for the next batch now.
    void flush();

    // The time of day in front of each Timeline line; tests fix it.
    std::function<QString()> timeOfDay;

private:
    void clearLogs();
    QStandardItem *branchFor(QObject *object, const QString &className);
    void addToTimeline(const QString &className, const QString &text);
    void scheduleFlush();

    TLogTree *m_timeline;
    TLogTree *m_components;
    QTimer *m_flushTimer;
    QElapsedTimer m_sinceFlush;
    QStringList m_waitingLines;
    // Entries waiting for their branch, in the order reported.
    std::vector<std::pair<QStandardItem *, QStandardItem *>> m_waitingEntries;
    QHash<const QObject *, QStandardItem *> m_branches;
    QHash<const QObject *, QMetaObject::Connection> m_watches;
};

} // namespace quenvaris::studio
