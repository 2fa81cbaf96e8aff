/*
 * A find and replace dialog over a TIDEMemo, with fields for the search and replacement text and
 * options for case, whole words and direction. The memo does the searching and replacing. The
 * dialog passes on its fields and options and reports a miss or a replacement count in a status
 * line. One window serves both Find and Replace: setReplaceMode only shows or hides the replace
 * controls. After each match the dialog moves itself off the selected text when it covers it.
 */
#include "FindReplaceDialog.h"

#include "IDEMemo.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <Qsci/qsciscintillabase.h>

namespace quenvaris::platform {

FindReplaceDialog::FindReplaceDialog(TIDEMemo *memo, bool replace)
    : QDialog(memo)
    , m_memo(memo)
    , m_find(new QLineEdit(this))
    , m_replace(new QLineEdit(this))
    , m_replaceLabel(new QLabel(QStringLiteral("Replace with:"), this))
    , m_case(new QCheckBox(QStringLiteral("Case sensitive"), this))
    , m_word(new QCheckBox(QStringLiteral("Whole words only"), this))
    , m_backwards(new QCheckBox(QStringLiteral("Search backwards"), this))
    , m_replaceButton(new QPushButton(QStringLiteral("Replace"), this))
    , m_replaceAllButton(new QPushButton(QStringLiteral("Replace All"), this))
    , m_status(new QLabel(this))
{
    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Text to find:"), this), 0, 0);
    layout->addWidget(m_find, 0, 1);
    layout->addWidget(m_replaceLabel, 1, 0);
    layout->addWidget(m_replace, 1, 1);
    layout->addWidget(m_case, 2, 0, 1, 2);
    layout->addWidget(m_word, 3, 0, 1, 2);
    layout->addWidget(m_backwards, 4, 0, 1, 2);
    layout->addWidget(m_status, 5, 0, 1, 2);
    auto *buttons = new QDialogButtonBox(Qt::Vertical, this);
    auto *findButton = buttons->addButton(QStringLiteral("Find Next"),
                                          QDialogButtonBox::ActionRole);
    findButton->setDefault(true);
    buttons->addButton(m_replaceButton, QDialogButtonBox::ActionRole);
    buttons->addButton(m_replaceAllButton, QDialogButtonBox::ActionRole);
    buttons->addButton(QDialogButtonBox::Close);
    layout->addWidget(buttons, 0, 2, 6, 1);
    connect(findButton, &QPushButton::clicked, this, &FindReplaceDialog::findNext);
    connect(m_replaceButton, &QPushButton::clicked, this, &FindReplaceDialog::replaceOne);
    connect(m_replaceAllButton, &QPushButton::clicked, this, &FindReplaceDialog::replaceEverything);
    // Close only hides the dialog; it is not deleted here.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::hide);
    // A selection on a single line fills in the search text; a selection that spans lines is
    // ignored.
    if (memo->hasSelectedText() && !memo->selectedText().contains(u'\n'))
        m_find->setText(memo->selectedText());
    setReplaceMode(replace);
}

void FindReplaceDialog::setReplaceMode(bool replace)
{
    setWindowTitle(replace ? QStringLiteral("Replace") : QStringLiteral("Find"));
    for (QWidget *widget :
         {static_cast<QWidget *>(m_replace), static_cast<QWidget *>(m_replaceLabel),
          static_cast<QWidget *>(m_replaceButton), static_cast<QWidget *>(m_replaceAllButton)})
        widget->setVisible(replace);
    // The focus goes to the search field in either mode, ready for typing.
    m_find->setFocus();
}

void FindReplaceDialog::findNext()
{
    // The search runs forward unless Search backwards is ticked.
    const bool found = m_memo->findText(m_find->text(), m_case->isChecked(), m_word->isChecked(),
                                        !m_backwards->isChecked());
    m_status->setText(found ? QString()
                            : QStringLiteral("Search string '%1' not found").arg(m_find->text()));
    if (found)
        moveOffFoundText();
}

// The found text on the screen.
QRect FindReplaceDialog::foundArea() const
{
    // Maps a document position to global screen coordinates, with `below` added as pixels down
    // from the top of its line.
    auto point = [this](long position, int below) {
        using S = QsciScintillaBase;
        return m_memo->viewport()->mapToGlobal(
            QPoint(int(m_memo->SendScintilla(S::SCI_POINTXFROMPOSITION, 0, position)),
                   int(m_memo->SendScintilla(S::SCI_POINTYFROMPOSITION, 0, position)) + below));
    };
    const int height = int(m_memo->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0));
    // normalized, because a match that ends on a later line may end to the left of where it
    // starts.
    return QRect(point(m_memo->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART), 0),
                 point(m_memo->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND), height))
        .normalized();
}

// A match under the window would be found out of sight: the window moves above it, or below
// it where there is no room above.
void FindReplaceDialog::moveOffFoundText()
{
    const QRect found = foundArea();
    const QRect frame = frameGeometry();
    // A window that does not cover the match stays where it is.
    if (!frame.intersects(found))
        return;
    const QRect screen = this->screen()->availableGeometry();
    const int gap = found.height();
    // The window is first tried above the match, with a gap of one line height. For example, a
    // match top of 500, a height of 16 and a frame of 200 give a top of 284.
    int top = found.top() - gap - frame.height();
    if (top < screen.top())
        top = qMin(found.bottom() + gap, screen.bottom() - frame.height());
    move(frame.left(), top);
}

void FindReplaceDialog::replaceOne()
{
    if (m_memo->isReadOnly())
        return;
    // The selection is replaced only when it equals the search text under the case option, so the
    // first Replace after typing only finds. Whole words and direction play no part in this check.
    if (m_memo->hasSelectedText()
        && m_memo->selectedText().compare(m_find->text(), m_case->isChecked() ? Qt::CaseSensitive
                                                                              : Qt::CaseInsensitive)
               == 0)
        m_memo->replaceSelectedText(m_replace->text());
    // The search then moves on to the next match, or reports a miss.
    findNext();
}

void FindReplaceDialog::replaceEverything()
{
    // Replace All ignores the direction option; the count comes from the memo.
    const int count = m_memo->replaceAll(m_find->text(), m_replace->text(), m_case->isChecked(),
                                         m_word->isChecked());
    m_status->setText(QStringLiteral("%1 occurrence(s) replaced").arg(count));
}

} // namespace quenvaris::platform
