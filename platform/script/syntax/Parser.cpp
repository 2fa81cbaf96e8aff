/*
 * Provides the recursive-descent machinery the dialect parsers share: a token cursor (peek, next,
 * accept and expect), a nesting guard, expression reading driven by an OperatorTable, and error
 * reporting. The constructor drops directive tokens, reads the first FORM directive into the unit
 * and keeps the remaining list, which every later call reads through m_pos. parseBinary and
 * parseOperand climb priorities, the dialect's parsePrimary supplies the operands, and
 * parsePostfix adds member, index and call suffixes. Every error ends in fail, which throws a
 * Syntax ScriptException. scanFormDirective finds a FORM directive in raw text without tokenizing.
 */
#include "Parser.h"

#include "platform/script/syntax/ScriptError.h"

#include <QRegularExpression>

namespace quenvaris::platform::script {

// m_unit is set in the initializer list before the lambda reads it. Only the first FORM directive
// is read, and only while m_unit.form is still empty; every directive token is removed.
ParserBase::ParserBase(TokenList tokens, ast::UnitAst &unit, const OperatorTable &operators)
    : m_unit(unit)
    , m_operators(operators)
{
    // Directives other than the form directive (the first one) carry nothing for scripts. The
    // list is kept and thinned where it is: a copy of a long unit's tokens cost as much as
    // reading them.
    tokens.removeIf([this](const Token &token) {
        if (token.kind != TokenKind::Directive)
            return false;
        if (!m_unit.form
            && token.text().section(u' ', 0, 0).compare(QLatin1String("FORM"), Qt::CaseInsensitive)
                   == 0)
            m_unit.form = readFormDirective(token);
        return true;
    });
    m_tokens = std::move(tokens);
}

ast::FormDirective readFormDirective(const Token &directive)
{
    // "FORM TMain, main.frm" gives className "TMain" and formFile "main.frm". The file part is
    // everything after the first comma, and it is empty when there is no comma.
    const QString arguments = directive.text().section(u' ', 1).trimmed();
    ast::FormDirective form;
    form.pos = {directive.line, directive.column};
    form.className = arguments.section(u',', 0, 0).trimmed();
    form.formFile = arguments.section(u',', 1).trimmed();
    return form;
}

// A read past the end clamps to the last token, so lookahead never leaves the list; the list must
// not be empty.
const Token &ParserBase::peek(size_t ahead) const
{
    const size_t at = std::min(m_pos + ahead, m_tokens.size() - 1);
    return m_tokens[at];
}

// Returns the current token and advances, but never past the last one, so repeated calls at the
// end keep returning it.
const Token &ParserBase::next()
{
    const Token &token = m_tokens[m_pos];
    if (m_pos + 1 < m_tokens.size())
        ++m_pos;
    return token;
}

// The token is consumed only when it matches.
bool ParserBase::acceptKeyword(QStringView word)
{
    if (!peek().isKeyword(word))
        return false;
    next();
    return true;
}

bool ParserBase::acceptSymbol(QStringView symbol)
{
    if (!peek().isSymbol(symbol))
        return false;
    next();
    return true;
}

void ParserBase::expectKeyword(QStringView word)
{
    if (!acceptKeyword(word))
        expected(u'\'' + word.toString() + u'\'');
}

void ParserBase::expectSymbol(QStringView symbol)
{
    if (!acceptSymbol(symbol))
        expected(u'\'' + symbol.toString() + u'\'');
}

// Keyword tokens are not accepted as identifiers here.
QString ParserBase::expectIdentifier()
{
    if (peek().kind != TokenKind::Identifier)
        expected(QStringLiteral("identifier"));
    return next().text();
}

// The increment is undone before throwing, because a constructor that throws runs no destructor.
ParserBase::Nesting::Nesting(ParserBase &parser, int &depth)
    : m_depth(depth)
{
    if (++m_depth > maxNesting) {
        --m_depth;
        parser.fail(parser.pos(),
                    QStringLiteral("Nesting too deep (more than %1 levels)").arg(maxNesting));
    }
}

namespace {

// A row matches only a token of its own kind, so a keyword row never matches a symbol. Rows are
// scanned in order and the first match wins.
template<class Row>
const Row *operatorAt(std::span<const Row> rows, const Token &token)
{
    if (token.kind != TokenKind::Symbol && token.kind != TokenKind::Keyword)
        return nullptr;
    for (const Row &row : rows) {
        if (row.keyword == (token.kind == TokenKind::Keyword) && token.lower() == row.token)
            return &row;
    }
    return nullptr;
}

} // namespace

// For a - b - c read with priority 0: left is a; '-' (9) reads its right side at 10, which gives b
// and stops at the second '-', so left becomes a - b, and the loop then adds - c. In a + b * c the
// right side read at 10 takes b * c, because '*' is 12.
ast::ExprPtr ParserBase::parseBinary(int minPriority)
{
    ast::ExprPtr left = parseOperand();
    // Operators of one priority chain to the left in this loop, so a long chain (a & b & c ...)
    // costs no native stack; a tighter operator on the right is read by the call below.
    while (const BinaryOperator *row = operatorAt(m_operators.binary, peek())) {
        if (row->priority < minPriority)
            break;
        const ast::SourcePos at = pos();
        next();
        ast::ExprPtr right = parseBinary(row->priority + 1);
        left = std::make_unique<ast::BinaryExpr>(at, row->op, std::move(left), std::move(right));
    }
    return left;
}

// Counting expression depth makes deep parentheses or long runs of prefix operators throw instead
// of exhausting the stack. The prefix operand is read at the row's priority: with Basic's table,
// Not a = b And c gives (Not (a = b)) And c.
ast::ExprPtr ParserBase::parseOperand()
{
    const Nesting nesting(*this, m_expressionDepth);
    if (const PrefixOperator *row = operatorAt(m_operators.prefix, peek())) {
        const ast::SourcePos at = pos();
        next();
        return std::make_unique<ast::UnaryExpr>(at, row->op, parseBinary(row->operandPriority));
    }
    return parsePostfix(parsePrimary());
}

// "a.b(1)[2]" becomes Index(Call(Member(a, b), 1), 2). When caretIsPostfix is set, '^' is consumed
// and adds no node. Member nodes take the name's position, while calls and indexes take the
// bracket's.
ast::ExprPtr ParserBase::parsePostfix(ast::ExprPtr expr)
{
    for (;;) {
        const ast::SourcePos at = pos();
        if (acceptSymbol(u".")) {
            const ast::SourcePos namePos = pos();
            // A member may be named like a keyword (Form.Show, Dev.Type): take any word.
            if (peek().kind != TokenKind::Identifier && peek().kind != TokenKind::Keyword)
                expected(QStringLiteral("identifier"));
            expr = std::make_unique<ast::MemberExpr>(namePos, std::move(expr), next().text());
        } else if (acceptSymbol(u"[")) {
            auto index = std::make_unique<ast::IndexExpr>(at, std::move(expr));
            index->indices = parseArguments(u"]");
            expr = std::move(index);
        } else if (acceptSymbol(u"(")) {
            auto call = std::make_unique<ast::CallExpr>(at, std::move(expr));
            call->args = parseArguments(u")");
            expr = std::move(call);
        } else if (m_operators.caretIsPostfix && acceptSymbol(u"^")) {
            continue;
        } else {
            return expr;
        }
    }
}

// Gives an empty list when close follows at once; otherwise reads comma-separated expressions up
// to close.
std::vector<ast::ExprPtr> ParserBase::parseArguments(QStringView close)
{
    std::vector<ast::ExprPtr> args;
    if (acceptSymbol(close))
        return args;
    do {
        args.push_back(parseExpression());
    } while (acceptSymbol(u","));
    expectSymbol(close);
    return args;
}

// Looks at the token without consuming it; callers consume the operator. IN and IS count only when
// withKeywords is set.
std::optional<ast::BinaryOp> ParserBase::relationAt(bool withKeywords) const
{
    static const std::pair<QStringView, ast::BinaryOp> relations[] = {
        {u"=", ast::BinaryOp::Eq},  {u"<>", ast::BinaryOp::Ne}, {u"<", ast::BinaryOp::Lt},
        {u"<=", ast::BinaryOp::Le}, {u">", ast::BinaryOp::Gt},  {u">=", ast::BinaryOp::Ge},
    };
    for (const auto &[symbol, op] : relations) {
        if (peek().isSymbol(symbol))
            return op;
    }
    if (withKeywords && peek().isKeyword(u"in"))
        return ast::BinaryOp::In;
    if (withKeywords && peek().isKeyword(u"is"))
        return ast::BinaryOp::Is;
    return std::nullopt;
}

void ParserBase::expected(const QString &what) const
{
    fail(pos(), QStringLiteral("Expected %1 but found %2").arg(what, peek().describe()));
}

void ParserBase::fail(ast::SourcePos at, const QString &message) const
{
    throw ScriptException(ScriptError::Kind::Syntax, m_unit.name, at.line, at.column, message);
}

// The Pascal form "{$FORM class, file}" may appear anywhere in the text, while the Basic form
// "#FORM class, file" must start a line after optional spaces or tabs. Both forms need a comma,
// otherwise the result is nullopt, and only the first match is used.
std::optional<ast::FormDirective> scanFormDirective(const QString &text, ast::Dialect dialect)
{
    static const QRegularExpression pascal(QStringLiteral("\\{\\$FORM\\s+([^,}]*),([^}]*)\\}"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression basic(
        QStringLiteral("^[ \\t]*#FORM[ \\t]+([^,\\n]*),([^\\n]*)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match
        = (dialect == ast::Dialect::Pascal ? pascal : basic).match(text);
    if (!match.hasMatch())
        return std::nullopt;
    ast::FormDirective form;
    // The position is 1-based. The line is the count of newlines before the match plus one, and
    // the column is the offset minus the last newline's offset, which is -1 on the first line, so
    // a match at offset 0 is column 1.
    const QString before = text.left(match.capturedStart());
    form.pos
        = {int(before.count(u'\n')) + 1, int(match.capturedStart() - before.lastIndexOf(u'\n'))};
    form.className = match.captured(1).trimmed();
    form.formFile = match.captured(2).trimmed();
    return form;
}

} // namespace quenvaris::platform::script
