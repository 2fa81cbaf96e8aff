/*
 * Turns Pascal source text into a flat token list for the parser. Whitespace, // line comments and
 * { } or (* *) comments are dropped, while {$ } directives become Directive tokens holding their
 * trimmed inner text. Identifiers become Keyword tokens when their lowercase form is in the
 * keyword set; numbers (with $ for hex), quoted strings with # character codes and symbols make up
 * the rest. Reading stops at a "." that follows the keyword end, and a final End token always
 * closes the list.
 */
#include "platform/script/syntax/Keywords.h"
#include "platform/script/syntax/Token.h"

#include <QSet>

namespace quenvaris::platform::script {

namespace {

// Built once on first use and holds lowercase words only, so every lookup must lowercase the word
// first.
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

// Called with the cursor on '{' or on "(*". The start position is kept so that an unterminated
// comment is reported where it opened. Braces do not nest: "{ a { b } c }" ends at the first '}'.
void skipComment(SourceCursor &src)
{
    const int line = src.line();
    const int column = src.column();
    if (src.peek() == u'{') {
        while (!src.atEnd() && src.peek() != u'}')
            src.take();
    } else {
        // Both characters of "(*" are taken first, so "(*)" is not mistaken for an opener followed
        // at once by its closer.
        src.take();
        src.take();
        while (!src.atEnd() && !(src.peek() == u'*' && src.peek(1) == u')'))
            src.take();
        // Here only the '*' of "*)" is taken; the shared take below consumes the ')' (or the '}'
        // in the brace form).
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
    // Quoted runs and # codes alternate inside one token, so 'a'#13'b' yields the three characters
    // a, CR, b.
    while (src.peek() == u'\'' || src.peek() == u'#') {
        if (src.take() == u'#') {
            const int line = src.line();
            // The '#' has already been taken, so the column is stepped back to report the error on
            // it.
            const int column = src.column() - 1;
            qint64 code = 0;
            if (src.peek() == u'$') {
                src.take();
                // "#$41" gives the code in hex; "#65" is read as a decimal number below.
                code = readHexDigits(src);
            } else {
                if (!src.peek().isDigit())
                    src.fail(src.line(), src.column(), QStringLiteral("Expected character code"));
                code = readDecimalNumber(src).intValue;
            }
            // codePointText gives no value for a code it cannot turn into text, and the error then
            // points at the '#'.
            const std::optional<QString> character = codePointText(code);
            if (!character)
                src.fail(line, column, QStringLiteral("Invalid character code %1").arg(code));
            token.text += *character;
            continue;
        }
        // The opening quote was taken above. A doubled quote adds one quote and goes on: 'it''s'
        // reads i, t, then '' as ', then s, and stops at the lone closing quote, giving "it's". A
        // line break or the end of text before the closing quote fails at the token's start.
        for (;;) {
            if (src.atEnd() || src.peek() == u'\n')
                src.fail(token.line, token.column, QStringLiteral("Unterminated string"));
            const QChar c = src.take();
            if (c == u'\'') {
                if (src.peek() != u'\'')
                    break;
                src.take();
            }
            token.text += c;
        }
    }
    return token;
}

} // namespace

bool isPascalKeyword(const QString &word)
{
    // Case-insensitive, like the tokenizer's own keyword check.
    return pascalKeywords().contains(word.toLower());
}

TokenList tokenizePascal(const QString &text, const QString &unit)
{
    static const QStringList symbols = {
        QStringLiteral(":="), QStringLiteral("<>"), QStringLiteral("<="), QStringLiteral(">="),
        QStringLiteral(".."), QStringLiteral("+"),  QStringLiteral("-"),  QStringLiteral("*"),
        QStringLiteral("/"),  QStringLiteral("="),  QStringLiteral("<"),  QStringLiteral(">"),
        QStringLiteral("("),  QStringLiteral(")"),  QStringLiteral("["),  QStringLiteral("]"),
        QStringLiteral(","),  QStringLiteral(";"),  QStringLiteral(":"),  QStringLiteral("."),
        QStringLiteral("^"),  QStringLiteral("@"),
    };
    SourceCursor src(text, unit);
    TokenList tokens;
    // Reserves room up front from an estimate made on the whole text.
    tokens.reserve(expectedTokens(text));
    while (!src.atEnd()) {
        const QChar c = src.peek();
        if (c.isSpace()) {
            src.take();
        } else if (c == u'/' && src.peek(1) == u'/') {
            while (!src.atEnd() && src.peek() != u'\n')
                src.take();
        } else if (c == u'{' && src.peek(1) == u'$') {
            Token token = src.start(TokenKind::Directive);
            src.take();
            src.take();
            const qsizetype from = src.position();
            while (!src.atEnd() && src.peek() != u'}')
                src.take();
            if (src.atEnd())
                src.fail(token.line, token.column, QStringLiteral("Unterminated directive"));
            token.text = src.slice(from).trimmed();
            src.take();
            tokens.push_back(std::move(token));
        } else if (c == u'{' || (c == u'(' && src.peek(1) == u'*')) {
            skipComment(src);
        } else if (SourceCursor::isIdentStart(c)) {
            Token token = src.start(TokenKind::Identifier);
            const qsizetype from = src.position();
            while (SourceCursor::isIdentPart(src.peek()))
                src.take();
            // Fills both the token text as written and its lowercase form, which the keyword test
            // uses.
            src.sliceWord(from, &token.text, &token.lower);
            if (pascalKeywords().contains(token.lower))
                token.kind = TokenKind::Keyword;
            tokens.push_back(std::move(token));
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
    // The End token takes the cursor's position, so errors at the end of the text report where
    // reading stopped.
    tokens.push_back(src.start(TokenKind::End));
    return tokens;
}

} // namespace quenvaris::platform::script
