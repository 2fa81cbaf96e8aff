/*
 * Implements the script editor on QScintilla. The constructor sets fonts, margins, the two error
 * markers and the lexer, and connects the modification, caret and completion signals. showFile and
 * reloadFile load a unit's text with m_loading set, so onModified ignores that text; for typed
 * changes, onModified writes each edit into the unit's Script. While the text is ASCII it edits
 * Script in place; otherwise it copies the whole text. Completion and parameter hints ask m_source
 * for entries at a 1-based line and column. The open list is tied to m_completionStart, a byte
 * position, which followCaret checks on every UI update.
 */
#include "IDEMemo.h"

#include "BasicMemoLexer.h"
#include "CompletionPopup.h"
#include "FindReplaceDialog.h"

#include "platform/ide/project/ProjectFile.h"
#include "platform/text/ChangedSpan.h"

#include <Qsci/qscilexerpascal.h>

#include <QFontDatabase>
#include <QKeyEvent>
#include <QRegularExpression>

#include <algorithm>

namespace quenvaris::platform {

using script::InsightEntry;

namespace {

// Marker numbers asked of markerDefine; the background marker and the arrow must differ so that
// each margin's mask can pick one of them.
constexpr int ErrorMarker = 1;
constexpr int ErrorArrow = 2;
const QColor kErrorLineColor(0xFF, 0xC0, 0xC0);

// Rebuilt on each call: the system's fixed-pitch font at 10 points, used for text, margins and
// every lexer style.
QFont editorFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(10);
    return font;
}

} // namespace

TIDEMemo::TIDEMemo(QWidget *parent)
    : QsciScintilla(parent)
{
    setUtf8(true);
    setFont(editorFont());
    setMarginsFont(editorFont());
    setMarginLineNumbers(0, true);
    // Wide enough for five digits plus 6 pixels of padding, so line numbers up to 99999 fit.
    setMarginWidth(0, QFontMetrics(editorFont()).horizontalAdvance(QStringLiteral("00000")) + 6);
    setMarginsBackgroundColor(QColor(0xF0, 0xF0, 0xF0));
    setMarginsForegroundColor(QColor(0x80, 0x80, 0x80));
    setFolding(BoxedTreeFoldStyle, 2);
    setAutoIndent(true);
    setIndentationsUseTabs(false);
    setTabWidth(2);
    setBraceMatching(SloppyBraceMatch);
    setCaretLineVisible(true);
    setAutoCompletionSource(AcsNone);
    // markerDefine answers the number it really used; markerAdd, markerDeleteAll and the margin
    // mask go by that stored value.
    m_errorMarker = markerDefine(Background, ErrorMarker);
    setMarkerBackgroundColor(kErrorLineColor, m_errorMarker);
    m_errorArrow = markerDefine(RightArrow, ErrorArrow);
    setMarkerBackgroundColor(QColor(0xD0, 0x20, 0x20), m_errorArrow);
    setMarkerForegroundColor(QColor(0x80, 0x00, 0x00), m_errorArrow);
    setMarginType(1, SymbolMargin);
    setMarginWidth(1, 14);
    // Only the arrow's bit is set here (for number 2 that is 4), so the symbol margin shows the
    // arrow, while the background marker colours the line itself; margin 0 takes no markers and
    // keeps only the line numbers.
    setMarginMarkerMask(1, 1 << m_errorArrow);
    setMarginMarkerMask(0, 0);
    setFoldMarginColors(QColor(0xF0, 0xF0, 0xF0), QColor(0xF0, 0xF0, 0xF0));
    // The caret line is drawn under the text: see-through, it was drawn over it and greyed it.
    // On a marked error line it takes the error's colour, so the mark stays in sight.
    showCaretLine();
    connect(this, &QsciScintilla::cursorPositionChanged, this, &TIDEMemo::showCaretLine);
    // Windows line ends are the default; showFile picks line ends for each unit from its text.
    setEolMode(EolWindows);
    followLongestLine();
    applyStyle();
    // Only the position, the modification type, the text pointer and the length are passed on; the
    // other SCN_MODIFIED arguments are dropped.
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char *text, int length, int, int, int, int, int,
                   int) { onModified(position, type, text, length); });
    m_popup = new CompletionPopup(this);
    connect(m_popup, &CompletionPopup::nameInserted, this, &TIDEMemo::insertCompletion);
    // A click in the text, a scroll or any other move of the caret.
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, &TIDEMemo::followCaret);
}

TIDEMemo::~TIDEMemo() = default;

void TIDEMemo::followLongestLine()
{
    // The horizontal range starts at nothing and grows with the widest line drawn, instead of
    // the fixed 2000 pixels that make a short unit scroll far into emptiness. Another unit
    // starts again from nothing.
    SendScintilla(SCI_SETSCROLLWIDTH, 1);
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1);
}

void TIDEMemo::setLanguage(TScriptLanguage language)
{
    // m_lexer is null until the first applyStyle, so a lexer is always built once; after that the
    // lexer is rebuilt only when the language changes.
    if (m_lexer && language == m_language)
        return;
    m_language = language;
    applyStyle();
}

void TIDEMemo::applyStyle()
{
    // The old lexer is deleted only after setLexer has installed the new one, so the editor never
    // holds a deleted lexer.
    QsciLexer *previous = m_lexer;
    // Any language other than slBasic gets the Pascal lexer; the bold keywords and italic comments
    // below are added only for slPascal.
    if (m_language == slBasic) {
        m_lexer = new BasicMemoLexer(this);
    } else {
        auto *pascal = new QsciLexerPascal(this);
        pascal->setFoldCompact(false);
        pascal->setFoldComments(true);
        m_lexer = pascal;
    }
    m_lexer->setDefaultFont(editorFont());
    m_lexer->setFont(editorFont());
    if (m_language == slPascal) {
        QFont bold = editorFont();
        bold.setBold(true);
        m_lexer->setFont(bold, QsciLexerPascal::Keyword);
        m_lexer->setColor(QColor(0x00, 0x00, 0x80), QsciLexerPascal::Keyword);
        QFont italic = editorFont();
        italic.setItalic(true);
        for (int style : {QsciLexerPascal::Comment, QsciLexerPascal::CommentParenthesis,
                          QsciLexerPascal::CommentLine}) {
            m_lexer->setFont(italic, style);
            m_lexer->setColor(QColor(0x00, 0x80, 0x00), style);
        }
    }
    // setLexer replaces the margin font with the lexer's, so the editor font is set on the margins
    // again.
    setLexer(m_lexer);
    setMarginsFont(editorFont());
    delete previous;
}

void TIDEMemo::showFile(TIDEProjectFile *file)
{
    // The open list's start is a byte position in the old text, so the list is closed before the
    // text is replaced.
    hideCompletion();
    m_file = file;
    // setText fires SCN_MODIFIED; with m_loading set, onModified neither marks the unit modified
    // nor writes the text back.
    m_loading = true;
    // The language is set before setText so that the new lexer styles the new text.
    if (file)
        setLanguage(file->Language);
    setText(file ? file->Script : QString());
    followLongestLine();
    // Runs after setText so that the unit's current buffer is recorded as the mirrored one.
    startMirroring();
    // Unix line ends only when the text has a LF but no CRLF: "a\nb" gives EolUnix, "a\r\nb\n" and
    // "ab" give EolWindows, and so does an empty editor.
    setEolMode(!file || file->Script.contains(QLatin1String("\r\n"))
                       || !file->Script.contains(u'\n')
                   ? EolWindows
                   : EolUnix);
    m_loading = false;
    clearErrorLine();
    setModified(false);
}

void TIDEMemo::unitTextChanged(TIDEProjectFile *changed)
{
    if (changed == m_file)
        reloadFile();
}

TIDEProjectFile *TIDEMemo::file() const
{
    // Without a file list the unit is taken as it stands; with one, a unit that is no longer in it
    // answers null.
    if (m_file && m_files && m_files->indexOf(m_file) < 0)
        return nullptr;
    return m_file;
}

void TIDEMemo::reloadFile()
{
    if (!file())
        return;
    const QString shown = text();
    const QString &wanted = m_file->Script;
    if (shown == wanted)
        return;
    hideCompletion();
    // Only the part that differs is replaced, as one step to undo like a typed one.
    auto [head, tail] = changedSpan(shown, wanted);
    // A boundary inside a surrogate pair would split a character, so the span grows by one code
    // unit on that side. The pair is common to both texts, so one step is enough for both.
    if (head > 0 && shown.at(head - 1).isHighSurrogate())
        --head;
    if (tail > 0 && shown.at(shown.size() - tail).isLowSurrogate())
        --tail;
    // The editor counts in UTF-8 bytes. For shown "héllo" and wanted "hallo", head is 1 and tail
    // is 3, so from is 1, to is 1 + 2 = 3, and the middle is "a".
    const long from = long(QStringView(shown).left(head).toUtf8().size());
    const long to
        = from + long(QStringView(shown).sliced(head, shown.size() - head - tail).toUtf8().size());
    const qsizetype changed = wanted.size() - head - tail;
    const QByteArray middle = QStringView(wanted).sliced(head, changed).toUtf8();
    // The unit's modified flag is kept as it was before the reload.
    const bool modified = m_file->Modified;
    const bool readOnly = isReadOnly();
    m_loading = true;
    // Read-only is lifted for the replacement and then restored, so a change from the project also
    // shows while script code runs.
    setReadOnly(false);
    SendScintilla(SCI_SETTARGETRANGE, from, to);
    SendScintilla(SCI_REPLACETARGET, long(middle.size()), middle.constData());
    setReadOnly(readOnly);
    m_loading = false;
    // The replacement text may now be non-ASCII, so whether to mirror is decided again.
    startMirroring();
    m_file->Modified = modified;
}

namespace {

bool isAscii(QByteArrayView bytes)
{
    // True for an empty view as well; each byte must be below 0x80.
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
}

bool isAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

} // namespace

// Copying the whole text into the unit at every keystroke costs milliseconds in a long unit.
// While the text is plain ASCII, the editor's byte positions are the unit's character
// positions, and each change is made to the unit's text as it is made in the editor.
void TIDEMemo::startMirroring()
{
    // Mirroring is on only when the unit's whole text is ASCII, so that one byte in the editor is
    // one QChar in Script.
    m_mirroring = m_file && isAscii(QStringView(m_file->Script));
    noteMirrored();
}

void TIDEMemo::noteMirrored()
{
    // Any assignment to Script or detach of its buffer changes this pointer or the size, which
    // onModified then reads as a change made outside the memo.
    m_mirroredData = m_file ? m_file->Script.constData() : nullptr;
    m_mirroredSize = m_file ? m_file->Script.size() : 0;
}

void TIDEMemo::onModified(int position, int type, const char *text, int length)
{
    // Style and marker changes are ignored; only inserted or deleted text counts.
    if (!(type & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT)) || m_loading || !m_file)
        return;
    // The unit has left the project, so it is forgotten and nothing is written to it again.
    if (!file()) {
        m_file = nullptr;
        return;
    }
    m_file->Modified = true;
    QString &script = m_file->Script;
    // Anything else that set the unit's text meanwhile ends the mirroring.
    const bool inStep = m_mirroring && script.constData() == m_mirroredData
                        && script.size() == m_mirroredSize;
    const bool inserted = type & SC_MOD_INSERTTEXT;
    // An insert is mirrored only when its own bytes are ASCII and its position lies inside Script.
    // Typing "é" fails the check, so the whole text is copied, and startMirroring then turns
    // mirroring off. Every later change is also copied in full until the text is ASCII again.
    if (inStep && inserted && text && position <= script.size()
        && isAscii(QByteArrayView(text, length))) {
        // For ASCII bytes, Latin-1 decoding gives the same characters.
        script.insert(position, QLatin1StringView(text, length));
    } else if (inStep && !inserted && position + length <= script.size()) {
        script.remove(position, length);
    } else {
        // Falls back to copying the whole text from the editor; startMirroring then checks again
        // whether the copied text is ASCII.
        script = this->text();
        startMirroring();
        return;
    }
    // insert may reallocate Script, so the new buffer and size are recorded for the next check.
    noteMirrored();
}

void TIDEMemo::setRunning(bool running)
{
    m_running = running;
    // setReadOnly also makes findText's replace counterparts, showCompletion and insertCompletion
    // refuse, as they test isReadOnly.
    setReadOnly(running);
    if (running)
        hideCompletion();
}

void TIDEMemo::markErrorLine(int line)
{
    clearErrorLine();
    // Lines outside 1..lines() only clear the old mark.
    if (line < 1 || line > lines())
        return;
    // Only the background marker's handle is kept; the editor moves that marker with its line as
    // text is inserted above, and errorLine reads it back.
    m_errorHandle = markerAdd(line - 1, m_errorMarker);
    markerAdd(line - 1, m_errorArrow);
    gotoLine(line);
    // Runs after the caret has moved, so the caret line takes the error colour at once.
    showCaretLine();
}

void TIDEMemo::clearErrorLine()
{
    markerDeleteAll(m_errorMarker);
    markerDeleteAll(m_errorArrow);
    m_errorHandle = -1;
    showCaretLine();
}

void TIDEMemo::showCaretLine()
{
    // With no mark the handle is -1, so the caret line always takes the light tint.
    const bool onError = m_errorHandle >= 0 && cursorLine() == errorLine();
    setCaretLineBackgroundColor(onError ? kErrorLineColor : QColor(0xF5, 0xF8, 0xFF));
}

int TIDEMemo::errorLine() const
{
    if (m_errorHandle < 0)
        return 0;
    // markerLine answers -1 once the marked line and its marker are gone; that is reported as 0,
    // the same as no mark.
    const int line = markerLine(m_errorHandle);
    return line < 0 ? 0 : line + 1;
}

void TIDEMemo::gotoLine(int line, int column)
{
    const int target = std::clamp(line, 1, std::max(1, lines())) - 1;
    setCursorPosition(target, std::max(0, column - 1));
    ensureLineVisible(target);
    ensureCursorVisible();
}

bool TIDEMemo::findText(const QString &text, bool caseSensitive, bool wholeWord, bool forward)
{
    if (text.isEmpty())
        return false;
    int line = 0;
    int index = 0;
    getCursorPosition(&line, &index);
    // Backwards the search starts before the selection, not on it again.
    if (!forward && hasSelectedText()) {
        int lineTo = 0;
        int indexTo = 0;
        getSelection(&line, &index, &lineTo, &indexTo);
    }
    // Plain text, not a regular expression, with wrapping at the end of the text; the search
    // starts at the cursor or, backwards, at the selection's start.
    return findFirst(text, false, caseSensitive, wholeWord, true, forward, line, index);
}

int TIDEMemo::replaceAll(const QString &text, const QString &replacement, bool caseSensitive,
                         bool wholeWord)
{
    // With an empty pattern or a read-only editor nothing is replaced and the count is 0.
    if (text.isEmpty() || isReadOnly())
        return 0;
    int count = 0;
    beginUndoAction();
    // Starts at the very beginning and does not wrap, so the loop ends at the end of the text
    // instead of going round into text it has already replaced.
    bool found = findFirst(text, false, caseSensitive, wholeWord, false, true, 0, 0);
    // findNext continues after each replacement; the whole loop is one undo step.
    while (found) {
        replace(replacement);
        ++count;
        found = findNext();
    }
    endUndoAction();
    return count;
}

void TIDEMemo::showFindReplace(bool replace)
{
    // The dialog is made once; the QPointer turns null if the dialog is destroyed, and a new one
    // is then made.
    if (!m_findDialog)
        m_findDialog = new FindReplaceDialog(this, replace);
    else
        m_findDialog->setReplaceMode(replace);
    m_findDialog->show();
    m_findDialog->raise();
    m_findDialog->activateWindow();
}

int TIDEMemo::cursorLine() const
{
    int line = 0;
    int index = 0;
    getCursorPosition(&line, &index);
    return line + 1;
}

int TIDEMemo::cursorColumn() const
{
    // SendScintilla is not const, hence the cast; the position is a byte offset.
    const long position = const_cast<TIDEMemo *>(this)->SendScintilla(SCI_GETCURRENTPOS);
    const int line = cursorLine() - 1;
    const long start = const_cast<TIDEMemo *>(this)->SendScintilla(SCI_POSITIONFROMLINE, line);
    // The bytes from the line's start to the caret are decoded and counted in QChars. For the line
    // "é=1" with the caret after "=", that is 3 bytes, 2 characters, so the column is 3.
    QByteArray before = bytes(int(start), int(position));
    // A trailing NUL from bytes would count as a character, so it is dropped.
    if (before.endsWith('\0'))
        before.chop(1);
    return int(QString::fromUtf8(before).size()) + 1;
}

QString TIDEMemo::wordBeforeCursor() const
{
    // Only the text before the caret is matched, so the word ends at the caret: "obj.Na" gives
    // "Na", "obj." gives an empty word, and "9x" gives "x".
    const QString lineText = text(cursorLine() - 1).left(cursorColumn() - 1);
    static const QRegularExpression word(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*$"));
    const QRegularExpressionMatch match = word.match(lineText);
    return match.hasMatch() ? match.captured() : QString();
}

long TIDEMemo::wordStart(const QString &word)
{
    // Identifiers matched by wordBeforeCursor are ASCII, so their UTF-8 length equals their
    // character count.
    return SendScintilla(SCI_GETCURRENTPOS) - long(word.toUtf8().size());
}

QStringList TIDEMemo::showCompletion()
{
    // Cleared first, so a call that shows nothing leaves lastCompletion empty.
    m_lastCompletion.clear();
    hideCompletion();
    if (!m_source || isReadOnly())
        return {};
    const QString prefix = wordBeforeCursor();
    m_popup->setEntries(m_source(cursorLine(), cursorColumn()));
    // narrow answers false when the list would show nothing; the list then stays closed.
    if (!m_popup->narrow(prefix))
        return {};
    m_lastCompletion = m_popup->shownNames();
    m_completionStart = wordStart(prefix);
    // followCaret places the list under the word's start, or closes it if that point is out of
    // sight.
    followCaret();
    return m_lastCompletion;
}

void TIDEMemo::hideCompletion()
{
    m_completionStart = -1;
    if (m_popup)
        m_popup->hide();
}

void TIDEMemo::followCaret()
{
    if (m_completionStart < 0)
        return;
    const QString word = wordBeforeCursor();
    // The list stays open only while the word before the caret still starts where it did. After
    // "obj." the start is just past the dot, and typing "Na" keeps it; a click into another word
    // moves the start and closes the list.
    if (wordStart(word) != m_completionStart || !m_popup->narrow(word)) {
        hideCompletion();
        return;
    }
    const int x = int(SendScintilla(SCI_POINTXFROMPOSITION, 0, m_completionStart));
    const int y = int(SendScintilla(SCI_POINTYFROMPOSITION, 0, m_completionStart));
    if (!viewport()->rect().contains(QPoint(x, y))) {
        hideCompletion(); // scrolled out of sight
        return;
    }
    // A 1-pixel-wide rectangle as tall as the caret's line, at the word's start, so the list opens
    // just under that line.
    m_popup->showUnder(
        QRect(viewport()->mapToGlobal(QPoint(x, y)), QSize(1, textHeight(cursorLine() - 1))));
}

void TIDEMemo::insertCompletion(const QString &chosen)
{
    hideCompletion();
    if (chosen.isEmpty() || isReadOnly())
        return;
    const QString prefix = wordBeforeCursor();
    beginUndoAction();
    // The typed prefix is selected and removed, then replaced by the chosen name, all in one undo
    // step.
    if (!prefix.isEmpty()) {
        const long position = SendScintilla(SCI_GETCURRENTPOS);
        SendScintilla(SCI_SETSEL, wordStart(prefix), position);
        removeSelectedText();
    }
    insert(chosen);
    const long position = SendScintilla(SCI_GETCURRENTPOS);
    // insert leaves the caret before the inserted text, so the caret is moved past it by the
    // name's byte length.
    SendScintilla(SCI_GOTOPOS, position + long(chosen.toUtf8().size()));
    endUndoAction();
}

bool TIDEMemo::completionKey(QKeyEvent *event)
{
    // Keys reach the list only while it is open and visible, and only without modifiers; the
    // keypad flag is allowed, so the keypad's Enter also chooses.
    if (m_completionStart < 0 || !m_popup->isVisible()
        || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    // moveChoice takes the keys that move the highlighted entry; any other key goes on to the
    // editor, where typing narrows the list through followCaret.
    if (m_popup->moveChoice(Qt::Key(event->key())))
        return true;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        insertCompletion(m_popup->chosenName());
        return true;
    case Qt::Key_Escape:
        hideCompletion();
        return true;
    default:
        return false;
    }
}

QString TIDEMemo::showParameterHint()
{
    m_lastHint.clear();
    if (!m_source)
        return {};
    const QString before = text(cursorLine() - 1).left(cursorColumn() - 1);
    // The innermost bracket still open before the cursor.
    int depth = 0;
    qsizetype open = -1;
    // Walks back from the caret, counting closing brackets, to the innermost "(" still open. In
    // "f(a, g(b), c", the ")" of g raises depth to 1, g's "(" brings it back to 0, and the "("
    // after f is the open one.
    for (qsizetype i = before.size() - 1; i >= 0 && open < 0; --i) {
        if (before.at(i) == u')')
            ++depth;
        else if (before.at(i) == u'(' && depth-- == 0)
            open = i;
    }
    if (open < 0)
        return {};
    // The identifier just before the bracket; spaces between them are allowed, as in "f (".
    static const QRegularExpression name(QStringLiteral("([A-Za-z_][A-Za-z0-9_]*)\\s*$"));
    const QRegularExpressionMatch match = name.match(before.left(open));
    if (!match.hasMatch())
        return {};
    const QString routine = match.captured(1);
    // Code insight is asked at the routine's name (1-based), not at the caret.
    const int column = int(match.capturedStart(1)) + 1;
    for (const InsightEntry &entry : m_source(cursorLine(), column)) {
        // Names match without regard to case; only routines and methods count, and the first
        // match's type is the hint.
        if (entry.name.compare(routine, Qt::CaseInsensitive) == 0
            && (entry.kind == InsightEntry::Kind::Routine
                || entry.kind == InsightEntry::Kind::Method)) {
            m_lastHint = entry.type;
            break;
        }
    }
    if (!m_lastHint.isEmpty()) {
        const QByteArray hint = m_lastHint.toUtf8();
        // The call tip is shown at the caret; the typed ")" cancels it.
        SendScintilla(SCI_CALLTIPSHOW, SendScintilla(SCI_GETCURRENTPOS), hint.constData());
    }
    return m_lastHint;
}

void TIDEMemo::keyPressEvent(QKeyEvent *event)
{
    // Exceptions, such as one thrown by the completion source, are logged here instead of leaving
    // Qt's event handler.
    try {
        // The open list takes its keys first, so Return, Tab and Escape do not reach the editor
        // while it is open.
        if (completionKey(event))
            return;
        const bool control = event->modifiers().testFlag(Qt::ControlModifier);
        if (control && event->key() == Qt::Key_Space) {
            showCompletion();
            return;
        }
        if (control && event->key() == Qt::Key_F) {
            showFindReplace(false);
            return;
        }
        if (control && (event->key() == Qt::Key_R || event->key() == Qt::Key_H)) {
            showFindReplace(true);
            return;
        }
        if (control && event->key() == Qt::Key_J) {
            showParameterHint();
            return;
        }
        // F3 goes to QsciScintilla::findNext, which repeats the last findFirst.
        if (event->key() == Qt::Key_F3) {
            findNext();
            return;
        }
        // The key is handled by the editor first, so the typed "." or "(" is already in the text
        // when the list or hint looks at it.
        QsciScintilla::keyPressEvent(event);
        followCaret();
        if (isReadOnly())
            return;
        if (event->text() == QLatin1String("."))
            showCompletion();
        else if (event->text() == QLatin1String("("))
            showParameterHint();
        else if (event->text() == QLatin1String(")"))
            SendScintilla(SCI_CALLTIPCANCEL);
    } catch (const std::exception &e) {
        qWarning("Script editor: %s", e.what());
    }
}

void TIDEMemo::focusOutEvent(QFocusEvent *event)
{
    // The list is a separate popup, so it is closed when the editor loses the focus or is hidden.
    hideCompletion();
    QsciScintilla::focusOutEvent(event);
}

void TIDEMemo::hideEvent(QHideEvent *event)
{
    hideCompletion();
    QsciScintilla::hideEvent(event);
}

} // namespace quenvaris::platform
