#pragma once

#include "platform/ide/project/ScriptLanguage.h"
#include "platform/script/CodeInsight.h"

#include <Qsci/qsciscintilla.h>

#include <QPointer>
#include <QStringList>

#include <functional>

class QsciLexer;

namespace quenvaris::platform {

class TIDEProjectFile;
class TIDEProjectFiles;
class FindReplaceDialog;
class CompletionPopup;

// The script editor: shows one unit's text with the highlighting of its dialect, line numbers and
// folding; keeps the unit's text and modified flag in step with what is typed; is read-only while
// script code runs; marks the line of a script error; and offers code completion (members after a
// dot, names in scope on Ctrl+Space) and parameter hints after "(" from the code-insight source it
// is given.
class TIDEMemo : public QsciScintilla
{
    Q_OBJECT
public:
    explicit TIDEMemo(QWidget *parent = nullptr);
    ~TIDEMemo() override;

    // The project's files, of which the memo shows one: a unit that has left them is no longer
    // written to.
    void setProjectFiles(const TIDEProjectFiles *files) { m_files = files; }
    // A unit's text was changed by the project, not typed: shown again when it is the memo's.
    // Without this, the next keystroke would write the editor's older text over the change.
    void unitTextChanged(TIDEProjectFile *changed);
    // The unit shown; none empties the editor. The memo does not own it.
    void showFile(TIDEProjectFile *file);
    // None once the unit has left the project.
    TIDEProjectFile *file() const;
    // Re-reads the unit's text (after something else changed it), keeping the view.
    void reloadFile();
    void setLanguage(TScriptLanguage language);
    TScriptLanguage language() const { return m_language; }

    // While script code runs the text cannot be changed.
    void setRunning(bool running);
    bool isRunning() const { return m_running; }

    // 1-based lines, as script errors name them.
    void markErrorLine(int line);
    void clearErrorLine();
    int errorLine() const;
    void gotoLine(int line, int column = 1);

    // Find and replace. Each answers whether it found anything.
    bool findText(const QString &text, bool caseSensitive, bool wholeWord, bool forward = true);
    int replaceAll(const QString &text, const QString &replacement, bool caseSensitive,
                   bool wholeWord);
    void showFindReplace(bool replace);

    // Code insight at a 1-based line and column of the shown text.
    using CompletionSource = std::function<QList<script::InsightEntry>(int line, int column)>;
    void setCompletionSource(CompletionSource source) { m_source = std::move(source); }
    QList<script::InsightEntry> completionEntries(int line, int column) const
    {
        return m_source ? m_source(line, column) : QList<script::InsightEntry>();
    }
    // Opens the list at the cursor (what the keys do); answers the names offered. While it is
    // open it offers the names starting with the word being typed, and closes once the caret
    // leaves that word or the editor loses the focus.
    QStringList showCompletion();
    void hideCompletion();
    CompletionPopup *completionPopup() const { return m_popup; }
    // The hint for the routine whose "(" is before the cursor; empty when none is known.
    QString showParameterHint();
    QStringList lastCompletion() const { return m_lastCompletion; }
    QString lastParameterHint() const { return m_lastHint; }

    // The cursor as code insight counts: 1-based line and column.
    int cursorLine() const;
    int cursorColumn() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // The caret line's colour: the error's on the marked line, a light tint elsewhere.
    void showCaretLine();
    void applyStyle();
    void followLongestLine();
    void onModified(int position, int type, const char *text, int length);
    void startMirroring();
    void noteMirrored();
    // The keys the open list takes from the editor; answers whether the key was one.
    bool completionKey(QKeyEvent *event);
    // The list follows the word being typed, or closes when the caret has left it.
    void followCaret();
    void insertCompletion(const QString &name);
    QString wordBeforeCursor() const;
    long wordStart(const QString &word);

    const TIDEProjectFiles *m_files = nullptr;
    TIDEProjectFile *m_file = nullptr;
    TScriptLanguage m_language = slPascal;
    QsciLexer *m_lexer = nullptr;
    CompletionSource m_source;
    CompletionPopup *m_popup = nullptr;
    // Where the word the open list completes starts, as the editor counts (bytes).
    long m_completionStart = -1;
    QStringList m_lastCompletion;
    QString m_lastHint;
    QPointer<FindReplaceDialog> m_findDialog;
    int m_errorMarker = -1;
    int m_errorArrow = -1;
    int m_errorHandle = -1;
    bool m_running = false;
    bool m_loading = false;
    // The unit's text follows each change of the editor's (see startMirroring); the text's
    // buffer and length as last left, to notice a change made elsewhere.
    bool m_mirroring = false;
    const QChar *m_mirroredData = nullptr;
    qsizetype m_mirroredSize = 0;
};

} // namespace quenvaris::platform
