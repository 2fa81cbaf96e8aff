#include "platform/script/syntax/Keywords.h"
#include "platform/script/syntax/Token.h"

#include <QSet>

namespace quenvaris::platform::script {

namespace {

const QSet<QString> &pascalKeywords()
{
    static const QSet<QString> words = {
        QStringLiteral("and"),
        QStringLiteral("array"),
        QStringLiteral("as"),
        QStringLiteral("begin"),
        QStringLiteral("case"),
        QStringLiteral("const"),
        QStringLiteral("div"),
        QStringLiteral("do"),
        QStringLiteral("downto"),
        QStringLiteral("else"),
        QStringLiteral("end"),
        QStringLiteral("except"),
        QStringLiteral("finally"),
        QStringLiteral("for"),
        QStringLiteral("function"),
        QStringLiteral("if"),
        QStringLiteral("in"),
        QStringLiteral("is"),
        QStringLiteral("mod"),
        QStringLiteral("nil"),
        QStringLiteral("not"),
        QStringLiteral("of"),
        QStringLiteral("or"),
        QStringLiteral("procedure"),
        QStringLiteral("program"),
        QStringLiteral("raise"),
        QStringLiteral("repeat"),
        QStringLiteral("shl"),
        QStringLiteral("shr"),
        QStringLiteral("then"),
        QStringLiteral("to"),
        QStringLiteral("try"),
        QStringLiteral("type"),
        QStringLiteral("unit"),
        QStringLiteral("until"),
        QStringLiteral("uses"),
        QStringLiteral("var"),
        QStringLiteral("while"),
        QStringLiteral("with"),
        QStringLiteral("xor"),
        QStringLiteral("interface"),
        QStringLiteral("implementation"),
        QStringLiteral("initialization"),
        QStringLiteral("finalization"),
    };
    return words;
}

void skipComment(SourceCursor &src)
{
    const int line = src.line();
    const int column = src.column();
    if (src.peek() == u'{') {
        while (!src.atEnd() && src.peek() != u'}')
            src.take();
    } else {
        src.take();
        src.take();
        while (!src.atEnd() && !(src.peek() == u'*' && src.peek(1) == u')'))
            src.take();
        if (!src.atEnd())
            src.take();
    }
    if (src.atEnd())
        src.fail(line, column, QStringLiteral("Unterminated comment"));
    src.take();
}

// 'it''s'#13#10'next' is one string constant.
Token readString(SourceCursor &src)
{
    Token token = src.start(TokenKind::String);
    const qsizetype from = src.position();
    QString body;
    while (src.peek() == u'\'' || src.peek() == u'#') {
        if (src.take() == u'#') {
            const int line = src.line();
            const int column = src.column() - 1;
            qint64 code = 0;
            if (src.peek() == u'$') {
                src.take();
                code = readHexDigits(src);
            } else {
                if (!src.peek().isDigit())
                    src.fail(src.line(), src.column(), QStringLiteral("Expected character code"));
                code = readDecimalNumber(src).intValue();
            }
            const std::optional<QString> character = codePointText(code);
            if (!character)
                src.fail(line, column, QStringLiteral("Invalid character code %1").arg(code));
            body += *character;
            continue;
        }
        for (;;) {
            if (src.atEnd() || src.peek() == u'\n')
                src.fail(token.line, token.column, QStringLiteral("Unterminated string"));
            const QChar c = src.take();
            if (c == u'\'') {
                if (src.peek() != u'\'')
                    break;
                src.take();
            }
            body += c;
        }
    }
    token.word = src.literal(from, body);
    return token;
}

} // namespace

bool isPascalKeyword(const QString &word)
{
    return pascalKeywords().contains(word.toLower());
}

TokenList tokenizePascal(const QString &text, const QString &unit)
{
    static const std::vector<TokenWord> symbols = symbolWords({
        u":=", u"<>", u"<=", u">=", u"..", u"+", u"-", u"*", u"/", u"=", u"<",
        u">",  u"(",  u")",  u"[",  u"]",  u",", u";", u":", u".", u"^", u"@",
    });
    TokenList tokens;
    SourceCursor src(text, unit, tokens);
    while (!src.atEnd()) {
        const QChar c = src.peek();
        if (c.isSpace()) {
            src.take();
        } else if (c == u'/' && src.peek(1) == u'/') {
            while (!src.atEnd() && src.peek() != u'\n')
                src.take();
        } else if (c == u'{' && src.peek(1) == u'$') {
            Token token = src.start(TokenKind::Directive);
            const qsizetype from = src.position();
            src.take();
            src.take();
            while (!src.atEnd() && src.peek() != u'}')
                src.take();
            if (src.atEnd())
                src.fail(token.line, token.column, QStringLiteral("Unterminated directive"));
            const QString body = src.written(from + 2).trimmed().toString();
            src.take();
            token.word = src.literal(from, body);
            tokens.push_back(token);
        } else if (c == u'{' || (c == u'(' && src.peek(1) == u'*')) {
            skipComment(src);
        } else if (SourceCursor::isIdentStart(c)) {
            Token token = src.start(TokenKind::Identifier);
            const qsizetype from = src.position();
            while (SourceCursor::isIdentPart(src.peek()))
                src.take();
            token.word = src.word(from, pascalKeywords());
            if (token.word->keyword)
                token.kind = TokenKind::Keyword;
            tokens.push_back(token);
        } else if (c.isDigit() || (c == u'$' && src.peek(1).isLetterOrNumber())) {
            tokens.push_back(readNumber(src, u"$"));
        } else if (c == u'\'' || c == u'#') {
            tokens.push_back(readString(src));
        } else {
            tokens.push_back(src.readSymbol(symbols));
            // The final "end." ends the program: what follows is not read, as in Delphi.
            if (tokens.back().isSymbol(u".") && tokens.size() > 1
                && tokens[tokens.size() - 2].isKeyword(u"end"))
                break;
        }
    }
    tokens.push_back(src.start(TokenKind::End));
    return tokens;
}

} // namespace quenvaris::platform::script
