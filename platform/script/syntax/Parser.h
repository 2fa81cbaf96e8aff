#pragma once

#include "platform/script/syntax/Ast.h"
#include "platform/script/syntax/Token.h"

#include <span>

namespace quenvaris::platform::script {

// Both front ends fill `unit` as they go, so that a unit with a syntax error still offers
// what was read before the error (code insight). They throw ScriptException on the error.
void parsePascal(const QString &text, ast::UnitAst &unit);
void parseBasic(const QString &text, ast::UnitAst &unit);

// Reads the form directive alone ("TForm2, Unit2.form"), without parsing the unit.
std::optional<ast::FormDirective> scanFormDirective(const QString &text, ast::Dialect dialect);

// "TForm2, Unit2.form" of a FORM directive token.
ast::FormDirective readFormDirective(const Token &directive);

// One row of a dialect's operator table: the token, the operator it makes and its priority
// (higher binds tighter). All binary operators associate to the left.
struct BinaryOperator
{
    QStringView token;
    bool keyword;
    ast::BinaryOp op;
    int priority;
};

// A prefix operator; its operand is read at `operandPriority` (Basic's Not takes a whole
// comparison, Pascal's not only a factor).
struct PrefixOperator
{
    QStringView token;
    bool keyword;
    ast::UnaryOp op;
    int operandPriority;
};

struct OperatorTable
{
    std::span<const BinaryOperator> binary;
    std::span<const PrefixOperator> prefix;
    // Pascal reads p^ as p; in Basic ^ is the power operator.
    bool caretIsPostfix = false;
};

// Deeper nesting than this (of expressions, and of statements) is refused with a compile error
// rather than running the reader, and everything after it, out of native stack.
constexpr int maxNesting = 200;

// Token cursor, expressions and error reporting shared by the two parsers.
class ParserBase
{
protected:
    ParserBase(TokenList tokens, ast::UnitAst &unit, const OperatorTable &operators);
    virtual ~ParserBase() = default;

    ast::ExprPtr parseExpression() { return parseBinary(0); }
    // The operators of at least `minPriority`, with their operands.
    ast::ExprPtr parseBinary(int minPriority);
    // A prefix operator with its operand, or a primary with its members, calls and indexes.
    ast::ExprPtr parseOperand();
    // A literal, a name, a parenthesised expression: what the dialect writes before any
    // member, call or index.
    virtual ast::ExprPtr parsePrimary() = 0;
    // .Name, (arguments) and [indexes] after `expr`; Pascal's ^ is read and ignored.
    ast::ExprPtr parsePostfix(ast::ExprPtr expr);
    // a, b, c up to the closing symbol, which is taken too
    std::vector<ast::ExprPtr> parseArguments(QStringView close);
    // The comparison (=, <>, <, <=, >, >=, and with keywords in and is) at the current token.
    std::optional<ast::BinaryOp> relationAt(bool withKeywords = true) const;

    // Counts one level of nesting while it lives; fails past maxNesting.
    class Nesting
    {
    public:
        Nesting(ParserBase &parser, int &depth);
        ~Nesting() { --m_depth; }
        Nesting(const Nesting &) = delete;
        Nesting &operator=(const Nesting &) = delete;

    private:
        int &m_depth;
    };
    int m_statementDepth = 0;

    const Token &peek(size_t ahead = 0) const;
    size_t mark() const { return m_pos; }
    void rewind(size_t position) { m_pos = position; }
    const Token &next();
    ast::SourcePos pos() const { return {peek().line, peek().column}; }

    bool acceptKeyword(QStringView word);
    bool acceptSymbol(QStringView symbol);
    void expectKeyword(QStringView word);
    void expectSymbol(QStringView symbol);
    QString expectIdentifier();

    // "Expected ';' but found 'end'" at the current token.
    [[noreturn]] void expected(const QString &what) const;
    [[noreturn]] void fail(ast::SourcePos at, const QString &message) const;

    ast::UnitAst &m_unit;

private:
    TokenList m_tokens;
    size_t m_pos = 0;
    const OperatorTable &m_operators;
    int m_expressionDepth = 0;
};

} // namespace quenvaris::platform::script
