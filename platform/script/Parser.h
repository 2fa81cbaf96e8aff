#pragma once

#include "Ast.h"
#include "Token.h"

namespace quenvaris::platform::script {

// Both front ends fill `unit` as they go, so that a unit with a syntax error still offers
// what was read before the error (code insight). They throw ScriptException on the error.
void parsePascal(const QString &text, ast::UnitAst &unit);
void parseBasic(const QString &text, ast::UnitAst &unit);

// Reads the form directive alone ("TForm2, Unit2.form"), without parsing the unit.
std::optional<ast::FormDirective> scanFormDirective(const QString &text, ast::Dialect dialect);

// "TForm2, Unit2.form" of a FORM directive token.
ast::FormDirective readFormDirective(const Token &directive);

// Token cursor and error reporting shared by the two parsers.
class ParserBase
{
protected:
    ParserBase(TokenList tokens, ast::UnitAst &unit);
    virtual ~ParserBase() = default;

    virtual ast::ExprPtr parseExpression() = 0;
    // a, b, c up to the closing symbol, which is taken too
    std::vector<ast::ExprPtr> parseArguments(QStringView close);
    // The comparison (=, <>, <, <=, >, >=, and with keywords in and is) at the current token.
    std::optional<ast::BinaryOp> relationAt(bool withKeywords = true) const;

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
};

} // namespace quenvaris::platform::script
