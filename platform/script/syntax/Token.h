#pragma once

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace quenvaris::platform::script {

enum class TokenKind {
    End,
    Newline,
    Identifier,
    Keyword,
    Integer,
    Float,
    String,
    Symbol,
    Directive
};

struct Token
{
    TokenKind kind = TokenKind::End;
    QString text;  // as written; the body of a string, a directive's contents
    QString lower; // identifiers, keywords and symbols in lower case
    qint64 intValue = 0;
    double floatValue = 0.0;
    int line = 1;
    int column = 1;

    bool isKeyword(QStringView word) const { return kind == TokenKind::Keyword && lower == word; }
    bool isSymbol(QStringView symbol) const
    {
        return kind == TokenKind::Symbol && lower == symbol;
    }
    bool isIdentifier(QStringView word) const
    {
        return kind == TokenKind::Identifier && lower == word;
    }
    // How an error message names the token: 'end', end of file, string constant.
    QString describe() const;
};

using TokenList = std::vector<Token>;

// Reading position shared by the lexers of both dialects.
class SourceCursor
{
public:
    SourceCursor(const QString &text, const QString &unit)
        : m_text(text)
        , m_unit(unit)
    {}

    bool atEnd() const { return m_pos >= m_text.size(); }
    QChar peek(qsizetype ahead = 0) const
    {
        return m_pos + ahead < m_text.size() ? m_text.at(m_pos + ahead) : QChar();
    }
    QChar take();
    int line() const { return m_line; }
    int column() const { return m_column; }
    qsizetype position() const { return m_pos; }
    // The text from `from` up to here; a text sliced before is shared, not copied again.
    QString slice(qsizetype from) { return word(from).text; }
    // Likewise a name with its lower-case form.
    void sliceWord(qsizetype from, QString *text, QString *lower)
    {
        const Word &found = word(from);
        *text = found.text;
        *lower = found.lower;
    }

    Token start(TokenKind kind) const;
    // The longest of the symbols (listed longest first) at the position, or an error.
    Token readSymbol(const QStringList &symbols);
    [[noreturn]] void fail(int line, int column, const QString &message) const;

    static bool isIdentStart(QChar c) { return c.isLetter() || c == u'_'; }
    static bool isIdentPart(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

private:
    // A long unit writes the same few names and numbers over and over: each is allocated once.
    struct Word
    {
        QString text;
        QString lower;
    };
    const Word &word(qsizetype from);

    const QString &m_text;
    const QString &m_unit;
    QHash<QStringView, Word> m_words; // the keys view the text being read
    qsizetype m_pos = 0;
    int m_line = 1;
    int m_column = 1;
};

// A number as both dialects write it: 12, 1.5, 2e-3 (too large an integer reads as a
// floating-point number), or hexadecimal after the dialect's prefix ($FF, &HFF).
Token readNumber(SourceCursor &src, QStringView hexPrefix);
Token readDecimalNumber(SourceCursor &src);
qint64 readHexDigits(SourceCursor &src);

// The text of a character code (#$41, Chr): one UTF-16 unit up to $FFFF, the surrogate pair
// of a code point above it; nothing for a code outside 0..$10FFFF.
std::optional<QString> codePointText(qint64 code);

// Room for the tokens of a text, so that the list of a long unit is not moved as it grows.
inline qsizetype expectedTokens(const QString &text)
{
    return text.size() / 2 + 16;
}

TokenList tokenizePascal(const QString &text, const QString &unit);
TokenList tokenizeBasic(const QString &text, const QString &unit);

} // namespace quenvaris::platform::script
