/*
 * Provides a top-level, stay-on-top window owned by a memo that lists the memo's code-completion
 * entries. The list is filled once, on the first show, and textOf turns each entry into one line.
 */
#include "CodeWizard.h"

#include "runtime/engine/Memo.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>

namespace quenvaris::runtime {

using platform::script::InsightEntry;

namespace {

// Routines and methods with a type show that type text alone. Every other entry shows its kind
// name, its name and then ": type" when there is a type.
QString textOf(const InsightEntry &entry)
{
    switch (entry.kind) {
    case InsightEntry::Kind::Routine:
    case InsightEntry::Kind::Method:
        if (!entry.type.isEmpty())
            return entry.type;
        break;
    default: break;
    }
    const QString kind = platform::script::insightKindName(entry.kind);
    return kind + u' ' + entry.name
           + (entry.type.isEmpty() ? QString() : QStringLiteral(": ") + entry.type);
}

} // namespace

// Qt::Window makes the form a separate window even though the memo is its parent.
TCodeWizardForm::TCodeWizardForm(TMemo *memo)
    : QWidget(memo, Qt::Window | Qt::WindowStaysOnTopHint)
    , m_memo(memo)
    , m_listBox(new QListWidget(this))
{
    setWindowTitle(QStringLiteral("CodeWizardForm"));
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(11);
    setFont(font);
    resize(554, 290);
    m_listBox->setObjectName(QStringLiteral("ListBox1"));
    m_listBox->setGeometry(40, 32, 305, 185);
    m_listBox->setUniformItemSizes(true);
    m_listBox->setStyleSheet(QStringLiteral("QListWidget::item { height: 13px; }"));
    // Without a primary screen, the window keeps its default position.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TCodeWizardForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Later shows keep the list made on the first show.
    if (m_filled)
        return;
    m_filled = true;
    // A failing fill is only logged, so showing the window still succeeds.
    try {
        FormShow();
    } catch (const std::exception &e) {
        qWarning("Code wizard: %s", e.what());
    }
}

void TCodeWizardForm::FormShow()
{
    // A memo with no file leaves the list empty.
    const platform::TIDEProjectFile *unit = m_memo ? m_memo->file() : nullptr;
    if (!unit)
        return;
    const QList<InsightEntry> entries = m_memo->completionEntries(1, 1);
    for (const InsightEntry &entry : entries)
        m_listBox->addItem(textOf(entry));
}

} // namespace quenvaris::runtime
