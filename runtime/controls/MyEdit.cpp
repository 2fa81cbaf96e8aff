/*
 * Wraps a QLineEdit that fills the control, mirroring the control's properties onto it and turning
 * Enter into a write of the text to the bound item. Keys reaching the line pass through
 * eventFilter, which emits keyPressed; keyReaction sets fEnterPressed on Enter and calls
 * changeReaction, which sends only while that flag is set. m_wholeText keeps a text longer than
 * the line's maximum length, so Text returns it whole until the line's text changes otherwise. A
 * value received from an item replaces the text only while the line lacks the focus.
 */
#include "MyEdit.h"

#include "InputValues.h"
#include "ValueRules.h"

#include "runtime/opc/ControlWrite.h"
#include "runtime/opc/Item.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTimer>

namespace quenvaris::runtime {

TMyEdit::TMyEdit()
    : m_edit(new QLineEdit(this))
{
    resize(121, 23);
    setColor(platform::colors::clWindow);
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(m_edit);
    m_edit->installEventFilter(this);
    m_edit->setGeometry(rect());
    // m_wholeText survives only while the line shows its first maxLength characters: with
    // MaxLength 3 and the whole text "ABCDE", the line shows "ABC", and typing "ABX" clears it.
    // setText changes also reach this handler and emit changed.
    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!m_wholeText.isEmpty()
            && QStringView(m_wholeText).left(m_edit->maxLength()) != text)
            m_wholeText.clear(); // changed by the user, or cleared
        emit changed();
    });
    // Only user edits arrive here. The setText below raises textChanged but not textEdited again,
    // so casing cannot loop.
    connect(m_edit, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (cased(text) != text)
            m_edit->setText(cased(text));
    });
    // The reactions sit in the OnChange and OnKeyPress slots: a form file's handler replaces
    // the reaction of its slot (the key reaction still runs the change reaction itself).
    connect(this, &TMyEdit::changed, this, [this] {
        if (eventHandler(QStringLiteral("OnChange")).isEmpty())
            changeReaction();
    });
    connect(this, &TMyEdit::keyPressed, this, [this](QChar key) {
        if (eventHandler(QStringLiteral("OnKeyPress")).isEmpty())
            keyReaction(key);
    });
}

QString TMyEdit::Text() const
{
    return m_wholeText.isEmpty() ? m_edit->text() : m_wholeText;
}

void TMyEdit::setText(const QString &value)
{
    const QString text = cased(value);
    // Kept only when it is cut: a text that fits is read back from the line.
    m_wholeText = text.size() > m_edit->maxLength() ? text : QString();
    m_edit->setText(text); // cut to the line's maximum length
}

QString TMyEdit::cased(const QString &text) const
{
    return m_charCase == ecUpperCase   ? text.toUpper()
           : m_charCase == ecLowerCase ? text.toLower()
                                       : text;
}

void TMyEdit::setAlignment(TAlignment value)
{
    m_alignment = value;
    m_edit->setAlignment(value == taRightJustify ? Qt::AlignRight | Qt::AlignVCenter
                         : value == taCenter     ? Qt::AlignCenter
                                                 : Qt::AlignLeft | Qt::AlignVCenter);
}

void TMyEdit::setBorderStyle(TBorderStyle value)
{
    m_borderStyle = value;
    m_edit->setFrame(value == bsSingle);
}

void TMyEdit::setCharCase(TEditCharCase value)
{
    m_charCase = value;
    // Text is set again only when the new casing changes it.
    if (cased(Text()) != Text())
        setText(Text());
}

void TMyEdit::setMaxLength(int value)
{
    m_maxLength = qMax(0, value);
    // MaxLength 0 means no limit; 32767 is QLineEdit's own default maximum.
    m_edit->setMaxLength(m_maxLength > 0 ? m_maxLength : 32767);
}

void TMyEdit::setNumbersOnly(bool value)
{
    m_numbersOnly = value;
    applyValidator();
}

void TMyEdit::applyValidator()
{
    if (!m_numbersOnly) {
        m_edit->setValidator(nullptr);
        return;
    }
    // Digits only, the empty text included: a sign or a decimal point is rejected.
    static const QRegularExpression digits(QStringLiteral("[0-9]*"));
    m_edit->setValidator(new QRegularExpressionValidator(digits, m_edit));
}

void TMyEdit::setPasswordChar(const QString &value)
{
    m_passwordChar = value.left(1);
    // An empty PasswordChar shows the text as typed.
    m_edit->setEchoMode(m_passwordChar.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
}

bool TMyEdit::ReadOnly() const
{
    return m_edit->isReadOnly();
}

void TMyEdit::setReadOnly(bool value)
{
    m_edit->setReadOnly(value);
}

void TMyEdit::setTabStop(bool value)
{
    // With TabStop false the control takes no focus, and the line is focused only by a click.
    setFocusPolicy(value ? Qt::StrongFocus : Qt::NoFocus);
    m_edit->setFocusPolicy(value ? Qt::StrongFocus : Qt::ClickFocus);
}

QString TMyEdit::TextHint() const
{
    return m_edit->placeholderText();
}

void TMyEdit::setTextHint(const QString &value)
{
    m_edit->setPlaceholderText(value);
}

void TMyEdit::ReceiveOPCItem(TMyOPCItem *item)
{
    // The item is remembered even when its value is unchanged, so that Enter sends to it.
    if (!engineRunMode() || !item)
        return;
    fMyOPCItem = item;
    const platform::Variant value = item->Value();
    // A repeated value changes nothing, so it does not overwrite what the user is typing.
    if (!valuesDiffer(value, fValue))
        return;
    fValue = value;
    // While the user has the focus, the value is stored in fValue but the text stays as typed.
    if (!m_edit->hasFocus())
        setText(item->ValueStr());
}

void TMyEdit::keyReaction(QChar key)
{
    if (key != QChar(13))
        return;
    fEnterPressed = true;
    changeReaction();
}

// Only the Enter key sends: typing, and values set by receiving, do not.
void TMyEdit::changeReaction()
{
    if (!fEnterPressed)
        return;
    fEnterPressed = false;
    sendValueFromControl(this, fMyOPCItem, platform::Variant(Text()));
}

bool TMyEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit) {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // Return and the keypad's Enter both arrive as character 13, which keyReaction tests.
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                emit keyPressed(QChar(13));
            else if (!key->text().isEmpty())
                emit keyPressed(key->text().front());
        } else if (event->type() == QEvent::FocusIn) {
            focusArrives(static_cast<QFocusEvent *>(event)->reason());
        }
    }
    // The key and focus events are only watched here, then handed on.
    return TControl::eventFilter(watched, event);
}

// Only entering the edit selects its text, and only with AutoSelect: not a click, which places
// the caret, nor its window turning active again, after which a key would replace the text.
void TMyEdit::focusArrives(Qt::FocusReason reason)
{
    // A click places the caret, so it never selects, even when entersControl holds.
    const bool entered = entersControl(reason) && reason != Qt::MouseFocusReason;
    if (entered && m_autoSelect) {
        // Deferred to the event loop, so the selection comes after the line has handled its own
        // focus-in.
        QTimer::singleShot(0, m_edit, &QLineEdit::selectAll);
    } else if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
               || reason == Qt::ShortcutFocusReason) {
        // The line edit selects everything for these by itself; the caret stays where it was.
        const int caret = m_edit->cursorPosition();
        // The caret is read before the line selects everything, and restored once that selection
        // has happened.
        QTimer::singleShot(0, m_edit, [edit = m_edit, caret] {
            edit->deselect();
            edit->setCursorPosition(caret);
        });
    }
}

void TMyEdit::appearanceChanged()
{
    QPalette palette = m_edit->palette();
    // The line paints its own background and text, so the control's colours must be put into its
    // palette.
    palette.setColor(QPalette::Base, effectiveColor());
    palette.setColor(QPalette::Text, fontColor());
    m_edit->setPalette(palette);
    update();
}

void TMyEdit::resizeEvent(QResizeEvent *event)
{
    // Keeps the line covering the whole control.
    m_edit->setGeometry(rect());
    TControl::resizeEvent(event);
}

} // namespace quenvaris::runtime
