#include "LogTree.h"

#include "platform/core/Component.h"

#include <QHeaderView>
#include <QLocale>
#include <QStandardItemModel>
#include <QTime>

namespace quenvaris::studio {

using namespace runtime;

namespace {

const QString kNotExposed = QStringLiteral("Not implements IZELIDEComponentController");

} // namespace

QString RunOperationText(TRunOperation value)
{
    switch (value) {
    case ropClosedForm:
        return QStringLiteral("Form closed");
    case ropShowedForm:
        return QStringLiteral("Form shown");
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

QStandardItem *TLogTree::appendChild(QStandardItem *parent, const QString &text,
                                     QObject *component)
{
    auto *item = new QStandardItem(text);
    item->setData(QVariant::fromValue(component), ComponentRole);
    parent->appendRow(item);
    return item;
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
    if (item && child >= 0)
        item = item->child(child);
    return item ? item->text() : QString();
}

RunLogWriter::RunLogWriter(TLogTree *timeline, TLogTree *components, QObject *parent)
    : QObject(parent)
    , m_timeline(timeline)
    , m_components(components)
    , timeOfDay([] { return QLocale::system().toString(QTime::currentTime(), QLocale::LongFormat); })
{}

void RunLogWriter::clearLogs()
{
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
        if (QStandardItem *branch = m_branches.value(object))
            return branch;
    }
    QStandardItem *branch = m_components->appendRoot(object ? className : kNotExposed, object);
    m_timeline->appendRoot(timeOfDay() + QLatin1Char(' ') + className + QLatin1Char(' ')
                           + branch->text());
    if (object) {
        m_branches.insert(object, branch);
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
    if (status->GetCurrentOperation() == ropApplicationCreated)
        clearLogs();
    auto *exposed = statusSupports<IExposeInternalComponent>(status);
    QObject *object = exposed ? exposed->GetInternalComponent() : nullptr;
    const QString className = object ? platform::Component::classNameOf(object->metaObject())
                                     : QString();
    QStandardItem *branch = branchFor(object, className);

    QString text;
    QObject *entryObject = nullptr;
    if (status->GetRunOperation() == ropMessage) {
        text = status->GetNotifyInformation();
    } else if (object) {
        text = RunOperationText(status->GetRunOperation());
        entryObject = object;
    } else {
        text = kNotExposed;
    }
    m_components->appendChild(branch, text, entryObject);
    m_timeline->appendRoot(timeOfDay() + QLatin1Char(' ') + className + QLatin1Char(' ') + text);
    m_components->expand(branch->index());
    m_timeline->scrollToBottom();
}

} // namespace quenvaris::studio
