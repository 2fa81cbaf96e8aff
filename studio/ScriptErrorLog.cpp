/*
 * Each error of the running project's handlers becomes a red Timeline entry with the critical
 * icon. When the text equals the previous error's and that entry still exists, the entry is
 * rewritten with a repeat count instead. The persistent index follows the entry while rows shift
 * and turns invalid once the entry is removed, which ends the counting. OnNewError is called only
 * for a fresh entry.
 */
#include "ScriptErrorLog.h"

#include "LogTree.h"

#include "platform/script/syntax/ScriptError.h"

#include <QApplication>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QStyle>

namespace quenvaris::studio {

ScriptErrorLog::ScriptErrorLog(TLogTree *timeline,
                               std::function<QString()> timeOfDay,
                               QObject *parent)
    : QObject(parent)
    , m_timeline(timeline)
    , m_timeOfDay(std::move(timeOfDay))
{}

void ScriptErrorLog::report(const platform::script::ScriptError &error)
{
    const QString text = error.text();
    // The entry of the last error, while the log still holds it (a new run clears the log).
    if (m_last.isValid() && text == m_lastText) {
        ++m_count;
        // The timeline's model is taken to be a QStandardItemModel.
        auto *model = static_cast<QStandardItemModel *>(m_timeline->model());
        if (QStandardItem *entry = model->itemFromIndex(m_last))
            entry->setText(m_lastLine + QStringLiteral(" (%1 times)").arg(m_count));
        return;
    }
    m_lastText = text;
    m_count = 1;
    // m_lastLine keeps the line without the count, so a third repeat reads "<time> Error <text> (3
    // times)" rather than piling up suffixes.
    m_lastLine = m_timeOfDay() + QStringLiteral(" Error ") + text;
    QStandardItem *entry = m_timeline->appendRoot(m_lastLine);
    entry->setIcon(QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical));
    entry->setForeground(Qt::red);
    entry->setToolTip(text);
    m_last = entry->index();
    m_timeline->scrollToBottom();
    if (OnNewError)
        OnNewError(error);
}

} // namespace quenvaris::studio
