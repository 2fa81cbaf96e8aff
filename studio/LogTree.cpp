/*
 * Two parts work together here. TLogTree is a read-only, headerless tree over a standard item
 * model whose items hold an object pointer in ComponentRole. RunLogWriter turns run reports into
 * lines for two such trees, queueing them in m_waitingLines and m_waitingEntries until flush
 * appends them, one call per run of entries, trims each log to kMaxLines and scrolls the Timeline.
 * m_branches maps a reporting object to its Components branch, and m_watches holds the destroyed
 * connection that removes that mapping.
 */
#include "LogTree.h"

#include "platform/core/Component.h"
#include "platform/text/ShownText.h"

#include <QHeaderView>
#include <QLocale>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTime>
#include <QTimer>

#include <algorithm>

namespace quenvaris::studio {

using namespace runtime;

namespace {

// Text used for a report whose status exposes no internal object.
const QString kNotExposed = QStringLiteral("Not implements IZELIDEComponentController");

} // namespace

QString RunOperationText(TRunOperation value)
{
    switch (value) {
    case ropClosedForm:
        return QStringLiteral("Form closed");
    case ropShowedForm:
        return QStringLiteral("Form shown");
    // Both finishing stages show the same text.
    case ropAppFinished:
    case ropAppFinishing:
        return QStringLiteral("Application finished");
    case ropComponentCreating:
        return QStringLiteral("Creating");
    case ropComponentCreated:
        return QStringLiteral("Created");
    case ropComponentDestroying:
        return QStringLiteral("Destroying");
    case ropComponentDestroyed:
        return QStringLiteral("Destroyed");
    case ropComponentForceDestroy:
        return QStringLiteral("Force destroy");
    case ropApplicationCreated:
        return QStringLiteral("Application created");
    case ropAppStarting:
        return QStringLiteral("Starting application");
    case ropMessage:
        return QStringLiteral("msg");
    }
    // Reached only for a value outside the listed cases.
    return QStringLiteral("unknown");
}

TLogTree::TLogTree(QWidget *parent)
    : QTreeView(parent)
    , m_model(new QStandardItemModel(this))
{
    setModel(m_model);
    header()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformRowHeights(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
}

QStandardItem *TLogTree::appendRoot(const QString &text, QObject *component)
{
    auto *item = new QStandardItem(text);
    item->setData(QVariant::fromValue(component), ComponentRole);
    m_model->appendRow(item);
    return item;
}

QStandardItem *TLogTree::appendChild(QStandardItem *parent, const QString &text, QObject *component)
{
    auto *item = new QStandardItem(text);
    item->setData(QVariant::fromValue(component), ComponentRole);
    parent->appendRow(item);
    return item;
}

void TLogTree::appendRoots(const QStringList &texts)
{
    QList<QStandardItem *> items;
    items.reserve(texts.size());
    for (const QString &text : texts) {
        auto *item = new QStandardItem(text);
        // Timeline lines store a null QObject pointer, so the role holds the same type on every
        // line.
        item->setData(QVariant::fromValue<QObject *>(nullptr), ComponentRole);
        items << item;
    }
    m_model->invisibleRootItem()->appendRows(items);
}

void TLogTree::appendChildren(QStandardItem *parent, const QList<QStandardItem *> &children)
{
    parent->appendRows(children);
}

void TLogTree::keepLastRoots(int count)
{
    // For example, 20005 rows kept to 20000 removes the first five rows, which are the oldest.
    const int excess = m_model->rowCount() - count;
    if (excess > 0)
        m_model->removeRows(0, excess);
}

void TLogTree::clear()
{
    m_model->removeRows(0, m_model->rowCount());
}

int TLogTree::rootCount() const
{
    return m_model->rowCount();
}

int TLogTree::childCount(int root) const
{
    const QStandardItem *item = m_model->item(root);
    return item ? item->rowCount() : 0;
}

QString TLogTree::lineText(int root, int child) const
{
    const QStandardItem *item = m_model->item(root);
    // A negative child index means the top line itself; a child index past the end gives null and
    // so an empty string.
    if (item && child >= 0)
        item = item->child(child);
    return item ? item->text() : QString();
}

RunLogWriter::RunLogWriter(TLogTree *timeline, TLogTree *components, QObject *parent)
    : QObject(parent)
    , timeOfDay([] { return QLocale::system().toString(QTime::currentTime(), QLocale::LongFormat); })
    , m_timeline(timeline)
    , m_components(components)
    , m_flushTimer(new QTimer(this))
{
    // Single-shot, so each scheduled flush fires once; scheduleFlush starts it again when needed.
    m_flushTimer->setSingleShot(true);
    connect(m_flushTimer, &QTimer::timeout, this, &RunLogWriter::flush);
}

RunLogWriter::~RunLogWriter()
{
    // Entries not yet handed to a model belong to the writer and are deleted; once appended, the
    // model owns them.
    for (auto &entry : m_waitingEntries)
        delete entry.second;
}

void RunLogWriter::addToTimeline(const QString &className, const QString &text)
{
    // A line is time, class name and text, separated by single spaces; with no exposed object the
    // class name is empty, which leaves two spaces.
    m_waitingLines << timeOfDay() + QLatin1Char(' ') + className + QLatin1Char(' ')
                          + platform::shownText(text);
    scheduleFlush();
}

void RunLogWriter::scheduleFlush()
{
    // A pending flush will already pick up this line.
    if (m_flushTimer->isActive())
        return;
    // After a quiet spell at once; under a stream of reports once a batch.
    const qint64 since = m_sinceFlush.isValid() ? m_sinceFlush.elapsed() : kBatchMs;
    // The delay is what remains of kBatchMs since the last flush. A report 30 ms after a flush
    // waits 70 ms, one 250 ms after waits 0, and before any flush the delay is 0.
    m_flushTimer->start(int(std::clamp<qint64>(kBatchMs - since, 0, kBatchMs)));
}

void RunLogWriter::flush()
{
    // Stopping the timer lets a direct call replace a pending one; restarting the clock paces the
    // next delay.
    m_flushTimer->stop();
    m_sinceFlush.start();
    if (m_waitingLines.isEmpty() && m_waitingEntries.empty())
        return;
    QList<QStandardItem *> touched;
    // Entries are grouped into runs of consecutive entries with the same branch. A branch that
    // recurs later gets another run and another append, while touched lists it only once.
    for (size_t i = 0; i < m_waitingEntries.size();) {
        QStandardItem *branch = m_waitingEntries[i].first;
        QList<QStandardItem *> children;
        for (; i < m_waitingEntries.size() && m_waitingEntries[i].first == branch; ++i)
            children << m_waitingEntries[i].second;
        TLogTree::appendChildren(branch, children);
        if (!touched.contains(branch))
            touched << branch;
    }
    m_waitingEntries.clear();
    for (QStandardItem *branch : std::as_const(touched)) {
        // A branch over kMaxLines loses its oldest children first.
        const int excess = branch->rowCount() - kMaxLines;
        if (excess > 0)
            branch->removeRows(0, excess);
        // Each branch that received entries is expanded, so its new entries can be seen.
        m_components->expand(branch->index());
    }
    // The end is followed only while it is in sight: lines scrolled back to are being read.
    const QScrollBar *bar = m_timeline->verticalScrollBar();
    // This must be read before the append, which raises the scroll bar's maximum.
    const bool following = bar->value() == bar->maximum();
    m_timeline->appendRoots(m_waitingLines);
    m_waitingLines.clear();
    m_timeline->keepLastRoots(kMaxLines);
    if (following)
        m_timeline->scrollToBottom();
}

// Pending entries are deleted because no model owns them yet. The watches are disconnected so
// later destroyed signals find nothing to remove.
void RunLogWriter::clearLogs()
{
    m_waitingLines.clear();
    for (auto &entry : m_waitingEntries)
        delete entry.second;
    m_waitingEntries.clear();
    m_timeline->clear();
    m_components->clear();
    m_branches.clear();
    for (const QMetaObject::Connection &c : std::as_const(m_watches))
        disconnect(c);
    m_watches.clear();
}

QStandardItem *RunLogWriter::branchFor(QObject *object, const QString &className)
{
    if (object) {
        // A null object never finds a branch, so each report without an exposed object opens a new
        // top line.
        if (QStandardItem *branch = m_branches.value(object))
            return branch;
    }
    QStandardItem *branch = m_components->appendRoot(object ? className : kNotExposed, object);
    // Opening a branch also writes its own Timeline line.
    addToTimeline(className, branch->text());
    if (object) {
        m_branches.insert(object, branch);
        // When the object is destroyed its mapping goes, so a new object at the same address
        // starts a branch of its own. The captured pointer is used only as a key.
        m_watches.insert(object, connect(object, &QObject::destroyed, this, [this, object] {
                             m_branches.remove(object);
                             m_watches.remove(object);
                         }));
    }
    return branch;
}

void RunLogWriter::RunningInformation(IIDEComponentStatus *status)
{
    if (!status)
        return;
    // When the current operation is application creation, both logs are emptied before this report
    // is recorded.
    if (status->GetCurrentOperation() == ropApplicationCreated)
        clearLogs();
    auto *exposed = statusSupports<IExposeInternalComponent>(status);
    QObject *object = exposed ? exposed->GetInternalComponent() : nullptr;
    const QString className = object ? platform::Component::classNameOf(object->metaObject())
                                     : QString();
    QStandardItem *branch = branchFor(object, className);

    QString text;
    QObject *entryObject = nullptr;
    // A message shows its notify text and keeps no object. Other reports show the operation's name
    // and keep the object, or the not-exposed text when there is none.
    if (status->GetRunOperation() == ropMessage) {
        text = status->GetNotifyInformation();
    } else if (object) {
        text = RunOperationText(status->GetRunOperation());
        entryObject = object;
    } else {
        text = kNotExposed;
    }
    auto *entry = new QStandardItem(platform::shownText(text));
    entry->setData(QVariant::fromValue(entryObject), TLogTree::ComponentRole);
    m_waitingEntries.emplace_back(branch, entry);
    // The Timeline gets the raw text; addToTimeline applies shownText itself.
    addToTimeline(className, text);
    // Only messages come in streams; a step of a component's life is shown at once.
    if (status->GetRunOperation() != ropMessage)
        flush();
}

} // namespace quenvaris::studio
