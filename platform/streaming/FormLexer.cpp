/*
 * Turns a form text into tokens one at a time, for the parser to pull with next(). next() skips
 * blanks while counting lines, then picks the identifier, number or string reader, or a
 * one-character symbol, from the first character. Each reader advances the shared position m_pos
 * and stamps the token with the current line. readBinary is a second entry point: the parser calls
 * it right after a "{" symbol and it reads hex digits straight from the text. Every malformed
 * token ends in fail(), which throws StreamError with the line. Because m_text is a reference, the
 * text must outlive the lexer.
 */
#include "FormLexer.h"

#include "StreamError.h"

#include <limits>

namespace quenvaris::platform {

namespace {

// Only an ASCII letter or underscore can start an identifier; readIdentifier also accepts digits
// after the first character. next rejects non-ASCII letters as invalid characters.
bool isIdentStart(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isHexDigit(QChar c)
{
    return isDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Expects a hex digit. OR-ing 0x20 folds 'A'-'F' into 'a'-'f', so 'C' (0x43) becomes 'c' (0x63)
// and yields 12. readString also uses it for decimal digits, which the first branch handles.
int hexValue(QChar c)
{
    if (isDigit(c))
        return c.unicode() - u'0';
    return (c.unicode() | 0x20) - u'a' + 10;
}

// Only these four characters are blanks; any other control character reaches the invalid-character
// error in next.
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

} // namespace

// Keywords have no token type of their own: they are identifiers compared ignoring case, so "END"
// and "End" both match "end".
bool Token::isKeyword(const char *word) const
{
    return type == Type::Identifier && text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// Used in the parser's error messages; numbers and strings are named by kind only, without their
// value.
QString Token::describe() const
{
    switch (type) {
    case Type::End:
        return QStringLiteral("end of text");
    case Type::Identifier:
        return QStringLiteral("identifier %1").arg(text);
    case Type::Integer:
    case Type::Float:
        return QStringLiteral("number");
    case Type::String:
        return QStringLiteral("string");
    case Type::Symbol:
        return QLatin1Char('\'') + text + QLatin1Char('\'');
    }
    // Reached only for a Type value outside the listed enumerators.
    return {};
}

FormLexer::FormLexer(const QString &text)
    : m_text(text)
{}

// Past the end this returns a null QChar (code 0), which no character test accepts, so the
// scanning loops stop at the end of the text without their own bounds checks.
QChar FormLexer::peek(qsizetype ahead) const
{
    const qsizetype at = m_pos + ahead;
    return at < m_text.size() ? m_text.at(at) : QChar();
}

void FormLexer::fail(const QString &reason) const
{
    // The file name is left empty here; parseFormText adds it through inFile.
    throw StreamError({}, m_line, reason);
}

// Only '\n' advances the line count, so CR LF counts as one line and a lone CR counts as none.
void FormLexer::skipBlanks()
{
    while (m_pos < m_text.size() && isBlank(m_text.at(m_pos))) {
        if (m_text.at(m_pos) == u'\n')
            ++m_line;
        ++m_pos;
    }
}

Token FormLexer::next()
{
    skipBlanks();
    if (m_pos >= m_text.size()) {
        Token end;
        end.line = m_line;
        return end;
    }
    const QChar c = peek();
    if (isIdentStart(c))
        return readIdentifier();
    // A '-' starts a number only when a digit or '$' follows it directly, so "-5" and "-$FF" are
    // numbers. A lone '-' is not in the symbol list and ends up as an invalid character.
    if (isDigit(c) || c == u'$' || (c == u'-' && (isDigit(peek(1)) || peek(1) == u'$')))
        return readNumber();
    // A string token starts with either a quoted run or a #code, as in #13#10.
    if (c == u'\'' || c == u'#')
        return readString();
    // Symbols are single characters. For "{" the parser then calls readBinary to read the data up
    // to "}".
    if (QStringLiteral("=:.,+[]()<>{}").contains(c)) {
        Token symbol;
        symbol.type = Token::Type::Symbol;
        symbol.text = c;
        symbol.line = m_line;
        ++m_pos;
        return symbol;
    }
    // A character outside printable ASCII is reported by its code, so an 'é' gives "Invalid
    // character #233".
    if (c.unicode() < 32 || c.unicode() > 126)
        fail(QStringLiteral("Invalid character #%1").arg(c.unicode()));
    fail(QStringLiteral("Invalid character '%1'").arg(c));
}

Token FormLexer::readIdentifier()
{
    Token token;
    token.type = Token::Type::Identifier;
    token.line = m_line;
    const qsizetype start = m_pos;
    // Dots are not part of an identifier, so "Font.Name" is three tokens that the parser joins.
    while (isIdentStart(peek()) || isDigit(peek()))
        ++m_pos;
    token.text = m_text.mid(start, m_pos - start);
    return token;
}

Token FormLexer::readNumber()
{
    Token token;
    token.line = m_line;
    // The sign is consumed here and applied after the digits are parsed, so start points past it.
    const bool negative = peek() == u'-';
    if (negative)
        ++m_pos;
    const qsizetype start = m_pos;
    if (peek() == u'$') {
        ++m_pos;
        quint64 magnitude = 0;
        const qsizetype digits = m_pos;
        // If magnitude already exceeds max>>4, the shift would lose its top bits. The limit is
        // therefore 16 significant hex digits. Leading zeros keep magnitude at 0 and never trip
        // it.
        while (isHexDigit(peek())) {
            if (magnitude > (std::numeric_limits<quint64>::max() >> 4))
                fail(QStringLiteral("Number out of range"));
            magnitude = (magnitude << 4) | quint64(hexValue(peek()));
            ++m_pos;
        }
        // Rejects "$" with no digits, and digits that run straight into a letter, as in "$FFG".
        if (m_pos == digits || isIdentStart(peek()))
            fail(QStringLiteral("Invalid number"));
        // Hexadecimal is a bit pattern: $FFFFFFFF is -1 in a 32-bit property.
        token.type = Token::Type::Integer;
        // The negation wraps modulo 2^64, so -$1 becomes -1, and $FFFFFFFFFFFFFFFF also becomes -1
        // through the signed cast.
        token.integer = qint64(negative ? quint64(0) - magnitude : magnitude);
        return token;
    }
    bool isFloat = false;
    while (isDigit(peek()))
        ++m_pos;
    // A fraction counts only when a digit follows the point. In "1." the '.' is left in place and
    // the check below fails it as an invalid number.
    if (peek() == u'.' && isDigit(peek(1))) {
        isFloat = true;
        // Steps over the '.' and the digit already seen after it.
        m_pos += 2;
        while (isDigit(peek()))
            ++m_pos;
    }
    // An exponent needs a digit, which may be preceded by a sign. "1e" leaves the 'e', which then
    // fails as an invalid number. The += 2 skips the 'e' and the sign or first digit.
    if ((peek() == u'e' || peek() == u'E')
        && (isDigit(peek(1)) || ((peek(1) == u'+' || peek(1) == u'-') && isDigit(peek(2))))) {
        isFloat = true;
        m_pos += 2;
        while (isDigit(peek()))
            ++m_pos;
    }
    // The sign and any suffix letter are left out of this text.
    const QString digits = m_text.mid(start, m_pos - start);
    // The suffix letter is matched ignoring case through the 0x20 fold, so "1.5S" is Single. A
    // null QChar at the end folds to 0x20 and takes the default branch.
    switch (peek().unicode() | 0x20) {
    case u's':
        token.floatType = Value::FloatType::Single;
        break;
    case u'c':
        token.floatType = Value::FloatType::Currency;
        break;
    case u'd':
        token.floatType = Value::FloatType::Date;
        break;
    default:
        break;
    }
    // Any suffix makes the token a Float, so "5d" is the float 5 of Date type.
    if (token.floatType != Value::FloatType::Plain) {
        isFloat = true;
        ++m_pos;
    }
    // A number must not run into a letter, digit or point: "12px" and "1.2.3" both fail here.
    if (isIdentStart(peek()) || isDigit(peek()) || peek() == u'.')
        fail(QStringLiteral("Invalid number"));
    bool ok = false;
    if (isFloat) {
        token.type = Token::Type::Float;
        token.number = digits.toDouble(&ok);
        if (negative)
            token.number = -token.number;
    } else {
        token.type = Token::Type::Integer;
        // The sign stays in the text handed to toLongLong, so -9223372036854775808 converts,
        // although its magnitude alone would not fit in qint64.
        token.integer = (negative ? QLatin1Char('-') + digits : digits).toLongLong(&ok);
    }
    if (!ok)
        fail(QStringLiteral("Number out of range"));
    return token;
}

// Joins quoted runs and #codes that follow each other with no blank between. For example,
// 'It''s'#13#10 becomes It's followed by CR LF. The token ends at the first other character, and
// pieces separated by blanks are left to the parser's "+" joining.
Token FormLexer::readString()
{
    Token token;
    token.type = Token::Type::String;
    token.line = m_line;
    for (;;) {
        if (peek() == u'\'') {
            ++m_pos;
            for (;;) {
                // A quoted run may not reach the end of the text or cross a line break.
                if (m_pos >= m_text.size() || peek() == u'\n' || peek() == u'\r')
                    fail(QStringLiteral("Unterminated string"));
                const QChar c = peek();
                ++m_pos;
                // A doubled quote adds one literal quote; a single quote ends the run.
                if (c == u'\'') {
                    if (peek() != u'\'')
                        break;
                    ++m_pos;
                }
                token.text += c;
            }
        } else if (peek() == u'#') {
            ++m_pos;
            // '#$' introduces a hexadecimal code, as in #$41.
            const bool hex = peek() == u'$';
            if (hex)
                ++m_pos;
            uint code = 0;
            const qsizetype digits = m_pos;
            while (hex ? isHexDigit(peek()) : isDigit(peek())) {
                code = code * (hex ? 16 : 10) + uint(hexValue(peek()));
                // The check after each digit keeps code within one UTF-16 unit, so #65536 fails
                // and code can never overflow uint.
                if (code > 0xFFFF)
                    fail(QStringLiteral("Invalid character code"));
                ++m_pos;
            }
            // "#" or "#$" with no digits is rejected.
            if (m_pos == digits)
                fail(QStringLiteral("Invalid character code"));
            // Each code is one UTF-16 unit; a character outside the BMP needs two consecutive
            // surrogate codes.
            token.text += QChar(char16_t(code));
        } else {
            return token;
        }
    }
}

// Reads from m_pos, which sits just past the "{" because next() consumed only that character.
// Blanks, including counted line breaks, may appear between any two digits, even inside one digit
// pair.
QByteArray FormLexer::readBinary()
{
    QByteArray bytes;
    int high = -1;
    for (;;) {
        skipBlanks();
        if (m_pos >= m_text.size())
            fail(QStringLiteral("Unterminated binary data"));
        const QChar c = peek();
        ++m_pos;
        if (c == u'}')
            break;
        if (!isHexDigit(c))
            fail(QStringLiteral("Invalid binary data"));
        // high holds the first nibble of a pair, or -1 when none is pending, so "4F" appends the
        // byte 0x4F.
        if (high < 0) {
            high = hexValue(c);
        } else {
            bytes.append(char((high << 4) | hexValue(c)));
            high = -1;
        }
    }
    if (high >= 0)
        fail(QStringLiteral("Invalid binary data: odd number of digits"));
    return bytes;
}

} // namespace quenvaris::platform
