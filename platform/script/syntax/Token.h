#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace quenvaris::platform::script {

enum class TokenKind : quint8 {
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

// How a token is spelled, held once for all the tokens spelled alike: a long unit writes the
// same few names and numbers over and over.
struct TokenWord
{
    QString text;  // as written; the body of a string, a directive's contents
    QString lower; // identifiers, keywords and symbols in lower case
    qint64 intValue = 0;
    double floatValue = 0.0;
    bool keyword = false; // an identifier's spelling that the dialect reserves
};

inline const TokenWord noTokenWord;

// Small, so that the list of a long unit is written to little fresh memory.
struct Token
{
    const TokenWord *word = &noTokenWord;
    int line = 1;
    int column = 1;
    TokenKind kind = TokenKind::End;

    const QString &text() const { return word->text; }
    const QString &lower() const { return word->lower; }
    qint64 intValue() const { return word->intValue; }
    double floatValue() const { return word->floatValue; }

    bool isKeyword(QStringView text) const { return kind == TokenKind::Keyword && lower() == text; }
    bool isSymbol(QStringView symbol) const
    {
        return kind == TokenKind::Symbol && lower() == symbol;
    }
    bool isIdentifier(QStringView text) const
    {
        return kind == TokenKind::Identifier && lower() == text;
    }
    // How an error message names the token: 'end', end of file, string constant.
    QString describe() const;
};

static_assert(sizeof(Token) <= 24);

// The tokens of one text with the spellings they point to; moving the list keeps them. The
// tokens are kept in blocks small enough to come from the heap's reused memory and to go back
// to it, where the syntax tree read from them is made next, rather than in one large block
// that is fresh memory for every unit read.
class TokenList
{
public:
    TokenList() = default;
    TokenList(TokenList &&) = default;
    TokenList &operator=(TokenList &&) = default;
    TokenList(const TokenList &) = delete;
    TokenList &operator=(const TokenList &) = delete;

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    const Token &operator[](size_t at) const { return m_blocks[at / blockSize][at % blockSize]; }
    const Token &back() const { return (*this)[m_size - 1]; }

    void push_back(const Token &token);
    // Removes the tokens that match, keeping the order of the others.
    template<class Predicate>
    void removeIf(Predicate predicate)
    {
        size_t kept = 0;
        for (size_t at = 0; at < m_size; ++at) {
            const Token &token = (*this)[at];
            if (!predicate(token))
                slot(kept++) = token;
        }
        m_size = kept;
        m_blocks.resize((m_size + blockSize - 1) / blockSize);
    }
    // A new spelling that lives as long as the list.
    TokenWord *addWord(TokenWord word) { return &m_words.emplace_back(std::move(word)); }

private:
    static constexpr size_t blockSize = 128;
    Token &slot(size_t at) { return m_blocks[at / blockSize][at % blockSize]; }

    std::vector<std::unique_ptr<Token[]>> m_blocks;
    size_t m_size = 0;
    std::deque<TokenWord> m_words; // a deque never moves what it holds
};

// Reading position shared by the lexers of both dialects.
class SourceCursor
{
public:
    SourceCursor(const QString &text, const QString &unit, TokenList &tokens)
        : m_text(text)
        , m_unit(unit)
        , m_tokens(tokens)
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
    QStringView written(qsizetype from) const
    {
        return QStringView(m_text).mid(from, m_pos - from);
    }

    // The spelling of the name from `from` up to here, with its lower-case form.
    const TokenWord *word(qsizetype from, const QSet<QString> &keywords);
    // The spelling of a number written from `from` up to here.
    const TokenWord *number(qsizetype from, qint64 intValue, double floatValue);
    // A string constant or directive written from `from` up to here, whose text is `body`.
    const TokenWord *literal(qsizetype from, const QString &body);

    Token start(TokenKind kind) const;
    // The longest of the symbols (listed longest first) at the position, or an error.
    Token readSymbol(std::span<const TokenWord> symbols);
    [[noreturn]] void fail(int line, int column, const QString &message) const;

    static bool isIdentStart(QChar c) { return c.isLetter() || c == u'_'; }
    static bool isIdentPart(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

private:
    // The spelling written from `from` up to here, made by `make` the first time.
    template<class Make>
    const TokenWord *spelling(qsizetype from, Make make);

    const QString &m_text;
    const QString &m_unit;
    TokenList &m_tokens;
    // Keyed by the text as written (quotes and all), which no two kinds of token share; the
    // keys view the text being read.
    QHash<QStringView, const TokenWord *> m_words;
    qsizetype m_pos = 0;
    int m_line = 1;
    int m_column = 1;
};

// The symbols of a dialect as spellings, longest first.
std::vector<TokenWord> symbolWords(std::initializer_list<QStringView> symbols);

// A number as both dialects write it: 12, 1.5, 2e-3 (too large an integer reads as a
// floating-point number), or hexadecimal after the dialect's prefix ($FF, &HFF).
Token readNumber(SourceCursor &src, QStringView hexPrefix);
Token readDecimalNumber(SourceCursor &src);
qint64 readHexDigits(SourceCursor &src);

// The text of a character code (#$41, Chr): one UTF-16 unit up to $FFFF, the surrogate pair
// of a code point above it; nothing for a code outside 0..$10FFFF.
std::optional<QString> codePointText(qint64 code);

TokenList tokenizePascal(const QString &text, const QString &unit);
TokenList tokenizeBasic(const QString &text, const QString &unit);

} // namespace quenvaris::platform::script
