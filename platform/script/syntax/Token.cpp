#include "Token.h"

#include "platform/script/syntax/ScriptError.h"

#include <QStringList>

namespace quenvaris::platform::script {

QString Token::describe() const
{
    switch (kind) {
    case TokenKind::End: return QStringLiteral("end of file");
    case TokenKind::Newline: return QStringLiteral("end of line");
    case TokenKind::String: return QStringLiteral("string constant");
    case TokenKind::Directive: return QStringLiteral("directive");
    default: return u'\'' + text + u'\'';
    }
}

QChar SourceCursor::take()
{
    const QChar c = m_text.at(m_pos++);
    if (c == u'\n') {
        ++m_line;
        m_column = 1;
    } else {
        ++m_column;
    }
    return c;
}

const SourceCursor::Word &SourceCursor::word(qsizetype from)
{
    const QStringView key = QStringView(m_text).mid(from, m_pos - from);
    auto found = m_words.find(key);
    if (found == m_words.end()) {
        QString text = key.toString();
        QString lower = text.toLower();
        found = m_words.insert(key, {std::move(text), std::move(lower)});
    }
    return *found;
}

Token SourceCursor::start(TokenKind kind) const
{
    Token token;
    token.kind = kind;
    token.line = m_line;
    token.column = m_column;
    return token;
}

Token SourceCursor::readSymbol(const QStringList &symbols)
{
    Token token = start(TokenKind::Symbol);
    for (const QString &symbol : symbols) {
        if (QStringView(m_text).mid(m_pos).startsWith(symbol)) {
            token.text = token.lower = symbol;
            break;
        }
    }
    if (token.text.isEmpty())
        fail(token.line, token.column, QStringLiteral("Illegal character '%1'").arg(peek()));
    for (qsizetype i = 0; i < token.text.size(); ++i)
        take();
    return token;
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
    if (src.peek() == u'.' && src.peek(1).isDigit()) {
        isFloat = true;
        src.take();
        while (src.peek().isDigit())
            src.take();
    }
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
    token.text = src.slice(from);
    bool ok = !isFloat;
    if (!isFloat)
        token.intValue = token.text.toLongLong(&ok);
    if (!ok) {
        token.kind = TokenKind::Float;
        token.floatValue = token.text.toDouble();
    }
    return token;
}

Token readNumber(SourceCursor &src, QStringView hexPrefix)
{
    for (qsizetype i = 0; i < hexPrefix.size(); ++i) {
        if (src.peek(i).toLower() != hexPrefix.at(i))
            return readDecimalNumber(src);
    }
    Token token = src.start(TokenKind::Integer);
    const qsizetype from = src.position();
    for (qsizetype i = 0; i < hexPrefix.size(); ++i)
        src.take();
    token.intValue = readHexDigits(src);
    token.text = src.slice(from);
    return token;
}

std::optional<QString> codePointText(qint64 code)
{
    if (code < 0 || code > 0x10FFFF)
        return std::nullopt;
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
        if (value > (~quint64(0) >> 4))
            src.fail(at.line, at.column, QStringLiteral("Hexadecimal constant wider than 64 bits"));
        value = value * 16 + quint64(digit);
        src.take();
    }
}

} // namespace quenvaris::platform::script
