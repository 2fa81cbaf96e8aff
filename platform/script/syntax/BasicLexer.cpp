/*
 * Turns Basic source text into a token list that always ends with an End token. It walks a
 * SourceCursor and picks a reader from the current character, and from the next one where needed.
 * Keywords are matched case-insensitively against one fixed set, which isBasicKeyword also uses.
 * Newline tokens end statements. Blank lines and comment-only lines add none, a trailing
 * underscore joins two lines, and a last Newline is added when the text lacks one.
 */
#include "platform/script/syntax/Keywords.h"
#include "platform/script/syntax/Token.h"

#include <QSet>

namespace quenvaris::platform::script {

namespace {

// FOR's STEP is no keyword: a variable may be named Step.
const QSet<QString> &basicKeywords()
{
    // All entries are lower case, because every lookup lowers the word first.
    static const QSet<QString> words = {
        QStringLiteral("and"),      QStringLiteral("andalso"), QStringLiteral("as"),
        QStringLiteral("byref"),    QStringLiteral("byval"),   QStringLiteral("case"),
        QStringLiteral("catch"),    QStringLiteral("const"),   QStringLiteral("continue"),
        QStringLiteral("dim"),      QStringLiteral("do"),      QStringLiteral("else"),
        QStringLiteral("elseif"),   QStringLiteral("end"),     QStringLiteral("except"),
        QStringLiteral("exit"),     QStringLiteral("finally"), QStringLiteral("for"),
        QStringLiteral("function"), QStringLiteral("if"),      QStringLiteral("is"),
        QStringLiteral("loop"),     QStringLiteral("mod"),     QStringLiteral("next"),
        QStringLiteral("not"),      QStringLiteral("nothing"), QStringLiteral("or"),
        QStringLiteral("orelse"),   QStringLiteral("raise"),   QStringLiteral("return"),
        QStringLiteral("select"),   QStringLiteral("sub"),     QStringLiteral("then"),
        QStringLiteral("throw"),    QStringLiteral("to"),      QStringLiteral("try"),
        QStringLiteral("until"),    QStringLiteral("uses"),    QStringLiteral("wend"),
        QStringLiteral("while"),    QStringLiteral("xor"),     QStringLiteral("imports"),
        QStringLiteral("in"),       QStringLiteral("eqv"),     QStringLiteral("imp"),
    };
    return words;
}

// Numbers as Basic writes them besides the common forms: .5 and 10. (Doubles), &HFF& and the
// type suffixes % & ! # @ (read and left alone).
Token readBasicNumber(SourceCursor &src)
{
    // This is read before the digits are taken. It lets a trailing & be a suffix only after &H
    // numbers, so 1&2 keeps & as the concatenation symbol.
    const bool hex = src.peek() == u'&';
    Token token = src.start(TokenKind::Float);
    if (src.peek() == u'.') {
        // .5 and .5e1: the common decimal form without its leading zero.
        token = readDecimalNumber(src);
        token.kind = TokenKind::Float;
        // The value is read from the text with a 0 put in front, so .5e1 is read as 0.5e1, which
        // is 5.0.
        token.floatValue = (u'0' + token.text).toDouble();
        return token;
    }
    token = readNumber(src, u"&h");
    // "10." becomes the Double 10. In "10.x" the point stays a separate symbol because an
    // identifier follows it. Hex numbers never take a trailing point.
    if (!hex && token.kind == TokenKind::Integer && src.peek() == u'.'
        && !SourceCursor::isIdentStart(src.peek(1))) {
        src.take();
        token.text += u'.';
        token.kind = TokenKind::Float;
        token.floatValue = double(token.intValue);
    }
    // A type suffix is consumed and not recorded, so 5# stays the Integer 5.
    const QChar suffix = src.peek();
    if ((hex && suffix == u'&') || suffix == u'%' || suffix == u'!' || suffix == u'#'
        || suffix == u'@')
        src.take();
    return token;
}

void skipToLineEnd(SourceCursor &src)
{
    while (!src.atEnd() && src.peek() != u'\n')
        src.take();
}

} // namespace

bool isBasicKeyword(const QString &word)
{
    // Case-insensitive: "Dim", "DIM" and "dim" all count as keywords.
    return basicKeywords().contains(word.toLower());
}

TokenList tokenizeBasic(const QString &text, const QString &unit)
{
    // Each two-character operator stands ahead of the single character it begins with.
    static const QStringList symbols = {
        QStringLiteral("<>"), QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("+"),
        QStringLiteral("-"),  QStringLiteral("*"),  QStringLiteral("/"),  QStringLiteral("\\"),
        QStringLiteral("^"),  QStringLiteral("&"),  QStringLiteral("="),  QStringLiteral("<"),
        QStringLiteral(">"),  QStringLiteral("("),  QStringLiteral(")"),  QStringLiteral("["),
        QStringLiteral("]"),  QStringLiteral(","),  QStringLiteral(":"),  QStringLiteral("."),
    };
    SourceCursor src(text, unit);
    TokenList tokens;
    tokens.reserve(expectedTokens(text));
    // This is true before the first token and right after a Newline. It drops repeated line ends
    // and lets # start a directive only at the start of a line.
    auto atLineStart
        = [&]() { return tokens.empty() || tokens.back().kind == TokenKind::Newline; };
    while (!src.atEnd()) {
        const QChar c = src.peek();
        if (c == u'\n') {
            Token token = src.start(TokenKind::Newline);
            src.take();
            // Three empty lines between statements give one Newline. A line holding only a comment
            // gives none.
            if (!atLineStart())
                tokens.push_back(std::move(token));
        } else if (c.isSpace()) {
            src.take();
        } else if (c == u'\'') {
            // The comment runs up to the line end but not past it, so the line's Newline token is
            // still produced.
            skipToLineEnd(src);
        } else if (c == u'#' && atLineStart() && SourceCursor::isIdentStart(src.peek(1))) {
            // The rest of the line after '#', trimmed, becomes the directive's text.
            Token token = src.start(TokenKind::Directive);
            src.take();
            const qsizetype from = src.position();
            skipToLineEnd(src);
            token.text = src.slice(from).trimmed();
            tokens.push_back(std::move(token));
        } else if (c == u'_' && !SourceCursor::isIdentPart(src.peek(1))) {
            // A trailing underscore continues the statement on the next line.
            const Token at = src.start(TokenKind::Symbol);
            // Only spaces may follow the underscore before the line end, so "_ ' note" fails at
            // the underscore. The line end is then consumed and gives no Newline, so the statement
            // goes on. At the end of the text a lone underscore is accepted.
            src.take();
            while (!src.atEnd() && src.peek() != u'\n' && src.peek().isSpace())
                src.take();
            if (!src.atEnd() && src.peek() != u'\n')
                src.fail(at.line, at.column, QStringLiteral("Illegal character '_'"));
            if (!src.atEnd())
                src.take();
        } else if (SourceCursor::isIdentStart(c)) {
            // The token keeps the text as written plus a lower-case form, which is used for the
            // keyword and REM checks.
            Token token = src.start(TokenKind::Identifier);
            const qsizetype from = src.position();
            while (SourceCursor::isIdentPart(src.peek()))
                src.take();
            // Type suffixes of old Basic (Name$) are accepted and ignored.
            src.sliceWord(from, &token.text, &token.lower);
            // One '$' is consumed and dropped, so Name$ and Name read as the same identifier.
            if (src.peek() == u'$')
                src.take();
            // REM in any case starts a comment. It is tested before the keyword set, which does
            // not hold it, and the loop continues without pushing a token.
            if (token.lower == QLatin1String("rem")) {
                skipToLineEnd(src);
                continue;
            }
            if (basicKeywords().contains(token.lower))
                token.kind = TokenKind::Keyword;
            tokens.push_back(std::move(token));
        } else if (c.isDigit() || (c == u'.' && src.peek(1).isDigit())
                   || (c == u'&' && src.peek(1).toLower() == u'h')) {
            // A number starts at a digit, at a point followed by a digit, or at &H in either case.
            // A lone & falls through to the symbols.
            tokens.push_back(readBasicNumber(src));
        } else if (c == u'"') {
            // A doubled quote inside a string stands for one quote: "say ""hi""" reads as say
            // "hi". A line end or the end of text before the closing quote fails at the opening
            // quote.
            Token token = src.start(TokenKind::String);
            src.take();
            for (;;) {
                if (src.atEnd() || src.peek() == u'\n')
                    src.fail(token.line, token.column, QStringLiteral("Unterminated string"));
                const QChar ch = src.take();
                if (ch == u'"') {
                    if (src.peek() != u'"')
                        break;
                    src.take();
                }
                token.text += ch;
            }
            tokens.push_back(std::move(token));
        } else {
            tokens.push_back(src.readSymbol(symbols));
        }
    }
    // Every last statement therefore ends with a Newline before the End token.
    if (!atLineStart())
        tokens.push_back(src.start(TokenKind::Newline));
    tokens.push_back(src.start(TokenKind::End));
    return tokens;
}

} // namespace quenvaris::platform::script
