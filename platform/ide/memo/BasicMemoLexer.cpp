/*
 * Colours Basic script text in a QScintilla editor and sets each line's fold level. styleText
 * restyles the whole document on every call, scanning it line by line into tokens. These are
 * comments that start with ' or REM, quoted strings, directives that start with # before any word,
 * numbers, and words, which are styled as keywords when basicKeywords holds them. A line's words,
 * and whether Then was its last token, go to foldChange. Its +1, -1 or 0 moves a running depth
 * that sets the fold level and header flag of each line.
 */
#include "BasicMemoLexer.h"

#include <Qsci/qsciscintilla.h>

#include <QFontDatabase>
#include <QSet>

namespace quenvaris::platform {

namespace {

// The keywords are lower case because words are lowered before lookup.
const QSet<QByteArray> &basicKeywords()
{
    static const QSet<QByteArray> words{
        "and",      "andalso", "as",       "byref",  "byval",  "case",   "catch",  "const",
        "continue", "dim",     "do",       "else",   "elseif", "end",    "except", "exit",
        "finally",  "for",     "function", "if",     "is",     "loop",   "mod",    "next",
        "not",      "nothing", "or",       "orelse", "raise",  "return", "select", "step",
        "sub",      "then",    "throw",    "to",     "try",    "until",  "uses",   "wend",
        "while",    "xor",     "imports",  "in",     "rem",    "true",   "false",  "new",
        "set",      "each"};
    return words;
}

// Bytes from 0x80 upward count as word characters, so non-ASCII UTF-8 letters stay inside a word.
bool isIdentChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'
           || (static_cast<unsigned char>(c) >= 0x80);
}

// +1 for a line that opens a block, -1 for one that closes it, 0 otherwise.
int foldChange(const QList<QByteArray> &words, bool endsWithThen)
{
    if (words.isEmpty())
        return 0;
    const QByteArray &first = words.first();
    // A bare End does not close a block; "End Sub" or "End If" does.
    if (first == "end")
        return words.size() > 1 ? -1 : 0;
    if (first == "next" || first == "wend" || first == "loop")
        return -1;
    if (first == "sub" || first == "function" || first == "for" || first == "while" || first == "do"
        || first == "select" || first == "try")
        return 1;
    // Only an If whose last token is Then opens a block. In "If x Then y = 1" the tokens after
    // Then keep the line single.
    if (first == "if" && endsWithThen)
        return 1;
    return 0;
}

} // namespace

BasicMemoLexer::BasicMemoLexer(QObject *parent)
    : QsciLexerCustom(parent)
{}

QString BasicMemoLexer::description(int style) const
{
    switch (style) {
    case Default: return QStringLiteral("Default");
    case Comment: return QStringLiteral("Comment");
    case Keyword: return QStringLiteral("Keyword");
    case String: return QStringLiteral("String");
    case Number: return QStringLiteral("Number");
    case Directive: return QStringLiteral("Directive");
    default: return QString();
    }
}

QColor BasicMemoLexer::defaultColor(int style) const
{
    switch (style) {
    case Comment: return QColor(0x00, 0x80, 0x00);
    case Keyword: return QColor(0x00, 0x00, 0x80);
    case String: return QColor(0xA0, 0x20, 0x20);
    case Number: return QColor(0x80, 0x00, 0x80);
    case Directive: return QColor(0x00, 0x80, 0x80);
    default: return QColor(Qt::black);
    }
}

QFont BasicMemoLexer::defaultFont(int style) const
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setBold(style == Keyword);
    font.setItalic(style == Comment);
    return font;
}

void BasicMemoLexer::styleText(int, int)
{
    // Without an attached editor there is no text to style.
    QsciScintilla *editor = this->editor();
    if (!editor)
        return;
    // Scripts are small: restyle the whole text so that fold levels stay right.
    const QByteArray text = editor->bytes(0, editor->length());
    startStyling(0);
    int depth = 0;
    int line = 0;
    qsizetype i = 0;
    // A trailing NUL byte in the fetched text is not styled.
    const qsizetype n = text.size() - (text.endsWith('\0') ? 1 : 0);
    // i <= n lets empty text still set a fold level for its one line; every other pass leaves
    // through the break once i reaches n.
    while (i <= n) {
        const qsizetype lineStart = i;
        QList<QByteArray> words;
        bool lastWordThen = false;
        while (i < n && text.at(i) != '\n') {
            const char c = text.at(i);
            qsizetype j = i + 1;
            int style = Default;
            // A ' comment runs to the end of the line.
            if (c == '\'') {
                while (j < n && text.at(j) != '\n')
                    ++j;
                style = Comment;
            } else if (c == '"') {
                // A string ends at its closing quote, which is styled with it, or at the end of
                // the line when the quote is missing.
                while (j < n && text.at(j) != '"' && text.at(j) != '\n')
                    ++j;
                if (j < n && text.at(j) == '"')
                    ++j;
                style = String;
            } else if (c == '#' && words.isEmpty()) {
                while (j < n && text.at(j) != '\n')
                    ++j;
                style = Directive;
            } else if (c >= '0' && c <= '9') {
                // A number also takes the letters, digits and dots that follow it, so 1.5 and 2e10
                // are each a single token.
                while (j < n && (isIdentChar(text.at(j)) || text.at(j) == '.'))
                    ++j;
                style = Number;
            } else if (isIdentChar(c)) {
                while (j < n && isIdentChar(text.at(j)))
                    ++j;
                const QByteArray word = text.mid(i, j - i).toLower();
                // REM turns the rest of the line into a comment and is not added to the words, so
                // a line holding only REM does not fold.
                if (word == "rem") {
                    while (j < n && text.at(j) != '\n')
                        ++j;
                    style = Comment;
                } else {
                    if (basicKeywords().contains(word))
                        style = Keyword;
                    words << word;
                    lastWordThen = word == "then";
                }
            } else if (c != ' ' && c != '\t' && c != '\r') {
                lastWordThen = false;
            }
            // A character that matches no other rule gets one byte of Default style.
            setStyling(int(j - i), style);
            i = j;
        }
        // The newline itself is styled Default and counted with this line.
        if (i < n) {
            setStyling(1, Default);
            ++i;
        }
        const int change = foldChange(words, lastWordThen);
        int level = QsciScintilla::SC_FOLDLEVELBASE + depth;
        if (change > 0)
            level |= QsciScintilla::SC_FOLDLEVELHEADERFLAG;
        if (words.isEmpty() && lineStart == i)
            level |= QsciScintilla::SC_FOLDLEVELWHITEFLAG;
        // The level uses the depth before this line's change. For example, Sub at depth 0 gets
        // base plus the header flag, its body base+1, and End Sub also base+1, after which the
        // depth returns to 0.
        editor->SendScintilla(QsciScintilla::SCI_SETFOLDLEVEL, line, level);
        // The depth never drops below zero, so a stray End or Next cannot lift later lines above
        // the base level.
        depth = std::max(0, depth + change);
        ++line;
        if (i >= n)
            break;
    }
}

} // namespace quenvaris::platform
