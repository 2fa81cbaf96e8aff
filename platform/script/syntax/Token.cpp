/*
 * Turns source characters into tokens for the lexers of both dialects. SourceCursor walks the text
 * and tracks line and column. Each read first records where the token starts with start() and
 * position(), consumes characters with take(), and then asks for a spelling keyed by the text as
 * written. The first token spelled a given way makes a TokenWord in the TokenList's deque, and
 * later tokens spelled the same way point at it. Errors are thrown as syntax ScriptExceptions
 * carrying the unit and the place where the token began.
 */
#include "Token.h"

#include "platform/script/syntax/ScriptError.h"

#include <QStringList>

#include <algorithm>

namespace quenvaris::platform::script {

QString Token::describe() const
{
    switch (kind) {
    case TokenKind::End: return QStringLiteral("end of file");
    case TokenKind::Newline: return QStringLiteral("end of line");
    case TokenKind::String: return QStringLiteral("string constant");
    case TokenKind::Directive: return QStringLiteral("directive");
    default: return u'\'' + text() + u'\'';
    }
}

QChar SourceCursor::take()
{
    const QChar c = m_text.at(m_pos++);
    // A newline moves to column 1 of the next line; every other character, tabs included, counts
    // as one column.
    if (c == u'\n') {
        ++m_line;
        m_column = 1;
    } else {
        ++m_column;
    }
    return c;
}

void TokenList::push_back(const Token &token)
{
    // A new block is added only when the existing blocks are exactly full. For example, the 129th
    // push finds m_size 128 == 1 * 128 and allocates the second block.
    if (m_size == m_blocks.size() * blockSize)
        m_blocks.push_back(std::make_unique<Token[]>(blockSize));
    slot(m_size++) = token;
}

template<class Make>
const TokenWord *SourceCursor::spelling(qsizetype from, Make make)
{
    const QStringView key = written(from);
    // Taking a reference into the hash lets one lookup both find an existing spelling and store a
    // new one. The key views m_text, so the text must outlive the cursor.
    const TokenWord *&found = m_words[key];
    if (!found)
        found = m_tokens.addWord(make(key));
    return found;
}

namespace {

TokenWord spelledAs(QStringView key)
{
    TokenWord word;
    word.text = key.toString();
    word.lower = word.text.toLower();
    return word;
}

} // namespace

const TokenWord *SourceCursor::word(qsizetype from, const QSet<QString> &keywords)
{
    return spelling(from, [&](QStringView key) {
        TokenWord word = spelledAs(key);
        // The keyword set is searched with the lower-case form, so keywords match whatever case
        // they are written in.
        word.keyword = keywords.contains(word.lower);
        return word;
    });
}

const TokenWord *SourceCursor::number(qsizetype from, qint64 intValue, double floatValue)
{
    return spelling(from, [&](QStringView key) {
        TokenWord word = spelledAs(key);
        word.intValue = intValue;
        word.floatValue = floatValue;
        return word;
    });
}

const TokenWord *SourceCursor::literal(qsizetype from, const QString &body)
{
    // The key is the source as written, quotes included, while the stored text is the decoded
    // body. Two literals that decode to the same body but are written differently therefore stay
    // separate words.
    return spelling(from, [&](QStringView) {
        TokenWord word;
        word.text = body;
        return word;
    });
}

Token SourceCursor::start(TokenKind kind) const
{
    Token token;
    token.kind = kind;
    token.line = m_line;
    token.column = m_column;
    return token;
}

Token SourceCursor::readSymbol(std::span<const TokenWord> symbols)
{
    Token token = start(TokenKind::Symbol);
    const QStringView rest = QStringView(m_text).mid(m_pos);
    // The first symbol that prefixes the rest of the text wins. It is the longest only because the
    // list is ordered longest first, so ':=' is found before ':'.
    const auto found = std::find_if(symbols.begin(), symbols.end(), [&](const TokenWord &symbol) {
        return rest.startsWith(symbol.text);
    });
    // fail() does not return, so the end iterator is never dereferenced below.
    if (found == symbols.end())
        fail(token.line, token.column, QStringLiteral("Illegal character '%1'").arg(peek()));
    token.word = &*found;
    for (qsizetype i = 0; i < found->text.size(); ++i)
        take();
    return token;
}

std::vector<TokenWord> symbolWords(std::initializer_list<QStringView> symbols)
{
    std::vector<TokenWord> words;
    for (const QStringView symbol : symbols)
        words.push_back({symbol.toString(), symbol.toString()});
    return words;
}

void SourceCursor::fail(int line, int column, const QString &message) const
{
    throw ScriptException(ScriptError::Kind::Syntax, m_unit, line, column, message);
}

Token readDecimalNumber(SourceCursor &src)
{
    Token token = src.start(TokenKind::Integer);
    const qsizetype from = src.position();
    while (src.peek().isDigit())
        src.take();
    bool isFloat = false;
    // A dot counts as a decimal point only when a digit follows it. '1..5' therefore reads as 1
    // and leaves both dots for the next token, while '.5' is read whole.
    if (src.peek() == u'.' && src.peek(1).isDigit()) {
        isFloat = true;
        src.take();
        while (src.peek().isDigit())
            src.take();
    }
    // An exponent is taken only when digits follow the e, with an optional sign between. '2e' thus
    // reads as 2 and leaves the e to start the next token.
    if (src.peek().toLower() == u'e'
        && (src.peek(1).isDigit()
            || ((src.peek(1) == u'+' || src.peek(1) == u'-') && src.peek(2).isDigit()))) {
        isFloat = true;
        src.take();
        if (src.peek() == u'+' || src.peek() == u'-')
            src.take();
        while (src.peek().isDigit())
            src.take();
    }
    const QStringView written = src.written(from);
    // ok starts false for floating-point text so that it skips the integer parse. An integer that
    // toLongLong rejects, such as 9223372036854775808 (one past the qint64 maximum), also ends up
    // in the floating-point branch.
    bool ok = !isFloat;
    qint64 intValue = 0;
    double floatValue = 0.0;
    if (!isFloat)
        intValue = written.toLongLong(&ok);
    if (!ok) {
        token.kind = TokenKind::Float;
        // Basic writes .5 for 0.5.
        floatValue = written.startsWith(u'.') ? (u'0' + written.toString()).toDouble()
                                              : written.toDouble();
    }
    token.word = src.number(from, intValue, floatValue);
    return token;
}

Token readNumber(SourceCursor &src, QStringView hexPrefix)
{
    // The prefix must be given in lower case, since each source character is lowered before it is
    // compared. Any mismatch reads the text as a decimal number instead.
    for (qsizetype i = 0; i < hexPrefix.size(); ++i) {
        if (src.peek(i).toLower() != hexPrefix.at(i))
            return readDecimalNumber(src);
    }
    Token token = src.start(TokenKind::Integer);
    const qsizetype from = src.position();
    for (qsizetype i = 0; i < hexPrefix.size(); ++i)
        src.take();
    // A prefix with no hex digits after it yields the value 0.
    const qint64 value = readHexDigits(src);
    token.word = src.number(from, value, 0.0);
    return token;
}

std::optional<QString> codePointText(qint64 code)
{
    if (code < 0 || code > 0x10FFFF)
        return std::nullopt;
    // Codes up to 0xFFFF become a single UTF-16 unit, lone surrogate values included. Above that,
    // fromUcs4 produces a surrogate pair; for example, 0x1F600 gives two units.
    if (code <= 0xFFFF)
        return QString(QChar(char16_t(code)));
    const char32_t point = char32_t(code);
    return QString::fromUcs4(&point, 1);
}

qint64 readHexDigits(SourceCursor &src)
{
    const Token at = src.start(TokenKind::Integer);
    quint64 value = 0;
    for (;;) {
        const QChar c = src.peek().toLower();
        int digit = -1;
        if (c.isDigit())
            digit = c.digitValue();
        else if (c >= u'a' && c <= u'f')
            digit = 10 + (c.unicode() - 'a');
        if (digit < 0)
            return qint64(value);
        // Before another digit is shifted in, the value must fit in 60 bits (0x0FFFFFFFFFFFFFFF),
        // so 16 hex digits fit and a 17th fails at the place where the digits began. The final
        // cast makes $FFFFFFFFFFFFFFFF read as -1.
        if (value > (~quint64(0) >> 4))
            src.fail(at.line, at.column, QStringLiteral("Hexadecimal constant wider than 64 bits"));
        value = value * 16 + quint64(digit);
        src.take();
    }
}

} // namespace quenvaris::platform::script
