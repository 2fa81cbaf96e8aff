/*
 * Parses Basic-dialect script source into a UnitAst by recursive descent over the tokens from
 * tokenizeBasic, and hands expressions to ParserBase's priority-driven reader using the tables
 * below. parseUnit reads leading USES lines, then top-level statements, SUB/FUNCTION routines and
 * CONST declarations until the End token, and ends each one with endStatement, which consumes one
 * newline or colon. m_locals and m_consts point at the unit's globals and constants and are
 * switched to a routine's own lists while its body is read, so DIM and CONST file into the scope
 * being read. m_withDepth counts open WITH blocks so that a leading dot reads as a member of the
 * WITH object. Errors throw from expected or fail and abort the whole parse.
 */
#include "platform/script/syntax/Parser.h"

namespace quenvaris::platform::script {

using namespace ast;

namespace {

// Each row holds the text, whether the token is a keyword, the AST operator and its priority. A
// higher priority binds tighter, and equal priorities group to the left, so 2 ^ 3 ^ 2 reads as (2
// ^ 3) ^ 2. OrElse and AndAlso give the same Or and And nodes as Or and And. & sits between the
// comparisons and +, so a & b + c is a & (b + c) and a & b = c is (a & b) = c.
const BinaryOperator basicBinary[] = {
    {u"imp", true, BinaryOp::Imp, 0},      {u"eqv", true, BinaryOp::Eqv, 1},
    {u"xor", true, BinaryOp::Xor, 3},      {u"or", true, BinaryOp::Or, 4},
    {u"orelse", true, BinaryOp::Or, 4},    {u"and", true, BinaryOp::And, 5},
    {u"andalso", true, BinaryOp::And, 5},  {u"=", false, BinaryOp::Eq, 7},
    {u"<>", false, BinaryOp::Ne, 7},       {u"<", false, BinaryOp::Lt, 7},
    {u"<=", false, BinaryOp::Le, 7},       {u">", false, BinaryOp::Gt, 7},
    {u">=", false, BinaryOp::Ge, 7},       {u"in", true, BinaryOp::In, 7},
    {u"is", true, BinaryOp::Is, 7},        {u"&", false, BinaryOp::Concat, 8},
    {u"+", false, BinaryOp::Add, 9},       {u"-", false, BinaryOp::Sub, 9},
    {u"mod", true, BinaryOp::Mod, 10},     {u"\\", false, BinaryOp::IntDiv, 11},
    {u"*", false, BinaryOp::Mul, 12},      {u"/", false, BinaryOp::Divide, 12},
    {u"^", false, BinaryOp::Power, 14},
};

// Not takes a whole comparison (Not a = b is Not (a = b)); a sign takes a power (-2 ^ 2 is -4).
const PrefixOperator basicPrefix[] = {
    {u"not", true, UnaryOp::Not, 7},
    {u"-", false, UnaryOp::Neg, 14},
    {u"+", false, UnaryOp::Plus, 14},
};

// With false as the last field, ^ stays the binary Power operator and parsePostfix does not
// consume it.
const OperatorTable basicOperators{basicBinary, basicPrefix, false};

// Overrides only parsePrimary from ParserBase; every statement reader here is reached from
// parseUnit.
class BasicParser : public ParserBase
{
public:
    // The whole text is tokenized up front; the base constructor then drops directive tokens and
    // may fill unit.form.
    BasicParser(const QString &text, UnitAst &unit)
        : ParserBase(tokenizeBasic(text, unit.name), unit, basicOperators)
    {}

    // Replaces m_unit.main with a fresh block and appends to the unit's routines, globals, consts
    // and uses.
    void parseUnit();

private:
    // Where DIM puts its variables and CONST its constants: the routine being read, or the
    // unit.
    std::vector<std::shared_ptr<VarDecl>> *m_locals = nullptr;
    // Both are null until parseUnit sets them, so statements can only be parsed from within
    // parseUnit.
    std::vector<ConstDecl> *m_consts = nullptr;

    void parseUses();
    std::unique_ptr<RoutineDecl> parseRoutine(bool isFunction);
    StmtPtr parseDim();
    StmtPtr parseReDim();
    StmtPtr parseOnError();
    // (bounds) of DIM and REDIM: a(10) holds a(0) .. a(10); a(1 TO 5)
    void parseBounds(std::vector<std::pair<ExprPtr, ExprPtr>> &bounds);
    void parseConst(std::vector<ConstDecl> &into);
    std::shared_ptr<TypeSpec> parseAsType();

    bool atLineEnd() const;
    void endStatement();
    void skipNewlines();
    bool atBlockEnd(std::initializer_list<QStringView> ends) const;
    std::unique_ptr<BlockStmt> parseBlock(std::initializer_list<QStringView> ends,
                                          const char *closing);
    void expectEnd(QStringView what);

    StmtPtr parseStatement();
    StmtPtr parseIf();
    StmtPtr parseSelect();
    StmtPtr parseFor();
    StmtPtr parseWhile();
    StmtPtr parseDo();
    StmtPtr parseTry();
    StmtPtr parseExit();
    StmtPtr parseWith();
    // Number of WITH bodies open around the current token; above zero, a leading '.' starts a
    // member of the WITH object.
    int m_withDepth = 0;
    // The FOR, DO or WHILE after EXIT and CONTINUE; Any when none follows.
    LoopKind acceptLoopKind();
    StmtPtr parseSimpleStatement();
    std::unique_ptr<BlockStmt> parseInlineStatements(bool stopAtElse);

    ExprPtr parsePrimary() override;
};

// True at a newline, a colon separator or the End token; nothing is consumed.
bool BasicParser::atLineEnd() const
{
    const Token &t = peek();
    return t.kind == TokenKind::Newline || t.kind == TokenKind::End || t.isSymbol(u":");
}

void BasicParser::endStatement()
{
    // At the End token nothing is consumed, so the last statement needs no trailing newline.
    if (peek().kind == TokenKind::End)
        return;
    // Consumes exactly one separator; further blank lines are left to skipNewlines.
    if (peek().kind == TokenKind::Newline || peek().isSymbol(u":")) {
        next();
        return;
    }
    expected(QStringLiteral("end of line"));
}

// Skips blank lines and stray colons, so in "a = 1 :: b = 2" the empty statement between the
// colons is never read.
void BasicParser::skipNewlines()
{
    while (peek().kind == TokenKind::Newline || peek().isSymbol(u":"))
        next();
}

void BasicParser::parseUnit()
{
    // The scope pointers start at unit level; parseRoutine swaps them while it reads a body.
    m_unit.main = std::make_unique<BlockStmt>(pos());
    m_locals = &m_unit.globals;
    m_consts = &m_unit.consts;
    skipNewlines();
    // USES and IMPORTS lines are taken here before any other item; later ones go through the
    // branch further down.
    while (peek().isKeyword(u"uses") || peek().isKeyword(u"imports")) {
        parseUses();
        skipNewlines();
    }
    while (peek().kind != TokenKind::End) {
        // token refers into the token list and stays valid after next(), which the SUB/FUNCTION
        // branch relies on to tell the two apart.
        const Token &token = peek();
        // OPTION counts only when a word follows it, so "Option = 1" still assigns a variable.
        if (token.isIdentifier(u"option") && peek(1).kind == TokenKind::Identifier) {
            // Option Explicit is what this Basic always does; Option Compare and Base are
            // read and left alone.
            while (!atLineEnd())
                next();
        } else if (token.isIdentifier(u"public") || token.isIdentifier(u"private")) {
            // Every name of a unit is seen by the others: Public and Private change nothing.
            if (peek(1).kind == TokenKind::Identifier) {
                // "Public x As Integer" is read as a DIM: parseDim consumes Public the way it
                // would consume DIM.
                if (StmtPtr statement = parseDim())
                    m_unit.main->body.push_back(std::move(statement));
            } else {
                // Any other Public or Private, such as Public Sub, drops the modifier and restarts
                // the loop without endStatement, so the next pass sees SUB.
                next();
                continue;
            }
        } else if (token.isKeyword(u"sub") || token.isKeyword(u"function")) {
            // The SUB or FUNCTION keyword is consumed here; parseRoutine starts at the name.
            next();
            m_unit.routines.push_back(parseRoutine(token.isKeyword(u"function")));
        } else if (token.isKeyword(u"const")) {
            next();
            parseConst(m_unit.consts);
        } else if (token.isKeyword(u"uses") || token.isKeyword(u"imports")) {
            parseUses();
        } else if (StmtPtr statement = parseStatement()) {
            m_unit.main->body.push_back(std::move(statement));
        }
        // Every top-level item must be followed by a newline, a colon or the end of input.
        endStatement();
        skipNewlines();
    }
}

// "USES a.b, c" adds the entries "a.b" and "c", with dotted parts joined into one name. Newlines
// right after the keyword are skipped, so the list may start on the next line.
void BasicParser::parseUses()
{
    next();
    while (peek().kind == TokenKind::Newline)
        next();
    do {
        UsesEntry entry;
        entry.pos = pos();
        entry.name = expectIdentifier();
        while (acceptSymbol(u"."))
            entry.name += u'.' + expectIdentifier();
        m_unit.uses.push_back(std::move(entry));
    } while (acceptSymbol(u","));
    endStatement();
}

// Returns null when no AS follows, so callers keep their own default. A dotted name such as
// System.Text becomes the single name "System.Text", and pos is the name's position after AS.
std::shared_ptr<TypeSpec> BasicParser::parseAsType()
{
    if (!acceptKeyword(u"as"))
        return nullptr;
    auto type = std::make_shared<TypeSpec>();
    type->pos = pos();
    type->name = expectIdentifier();
    while (acceptSymbol(u"."))
        type->name += u'.' + expectIdentifier();
    return type;
}

// Reads "name(params) [AS type]" after SUB or FUNCTION has been consumed, then reads the body up
// to END SUB or END FUNCTION.
std::unique_ptr<RoutineDecl> BasicParser::parseRoutine(bool isFunction)
{
    auto routine = std::make_unique<RoutineDecl>();
    routine->isFunction = isFunction;
    routine->pos = pos();
    routine->name = expectIdentifier();
    // "Sub F" and "Sub F()" both give no parameters; the second accept consumes the ')' of the
    // empty list.
    if (acceptSymbol(u"(") && !acceptSymbol(u")")) {
        do {
            Param param;
            // BYREF gives ParamMode::Var; BYVAL is consumed and leaves the mode at Param's
            // default.
            if (acceptKeyword(u"byref"))
                param.mode = ParamMode::Var;
            else
                acceptKeyword(u"byval");
            param.pos = pos();
            param.name = expectIdentifier();
            // "a() AS Integer" makes an array parameter with no bounds and Integer elements;
            // without AS the element is a default TypeSpec.
            if (acceptSymbol(u"(")) {
                expectSymbol(u")");
                param.type = std::make_shared<TypeSpec>();
                param.type->isArray = true;
                param.type->element = std::make_unique<TypeSpec>();
                if (std::shared_ptr<TypeSpec> element = parseAsType())
                    *param.type->element = std::move(*element);
            } else {
                param.type = parseAsType();
            }
            if (acceptSymbol(u"="))
                param.defaultValue = parseExpression();
            routine->params.push_back(std::move(param));
        } while (acceptSymbol(u","));
        expectSymbol(u")");
    }
    // Only functions read a return type; an AS after a SUB header is left for endStatement, which
    // rejects it.
    if (isFunction)
        routine->returnType = parseAsType();
    endStatement();
    // The outer scope is saved so that DIM and CONST in the body land in the routine's lists, and
    // the unit's lists are restored afterwards.
    auto *outer = m_locals;
    auto *outerConsts = m_consts;
    m_locals = &routine->locals;
    m_consts = &routine->consts;
    // The body stops at the first END on its own level; END IF and similar closers are consumed by
    // their inner statements first.
    routine->body = parseBlock({u"end"}, isFunction ? "END FUNCTION" : "END SUB");
    m_locals = outer;
    m_consts = outerConsts;
    // endPos is the position of END.
    routine->endPos = pos();
    expectEnd(isFunction ? u"function" : u"sub");
    return routine;
}

// Reads a two-word closer such as END IF; both words must be keyword tokens.
void BasicParser::expectEnd(QStringView what)
{
    expectKeyword(u"end");
    expectKeyword(what);
}

// Consumes the leading word (DIM, PUBLIC or PRIVATE) and reads comma-separated declarators. Each
// one becomes a VarDecl added to m_locals and a DeclareStmt that shares it.
StmtPtr BasicParser::parseDim()
{
    const SourcePos at = pos();
    next();
    auto block = std::make_unique<BlockStmt>(at);
    std::vector<std::shared_ptr<VarDecl>> untyped;
    do {
        auto decl = std::make_shared<VarDecl>();
        decl->pos = pos();
        decl->names.push_back({expectIdentifier(), decl->pos});
        std::shared_ptr<TypeSpec> arrayType;
        // For "a(10) AS Integer" the AS type becomes the element of an array type, and the bounds
        // are stored on the array type.
        if (acceptSymbol(u"(")) {
            arrayType = std::make_shared<TypeSpec>();
            arrayType->pos = decl->pos;
            arrayType->isArray = true;
            parseBounds(arrayType->bounds);
        }
        std::shared_ptr<TypeSpec> type = parseAsType();
        if (arrayType) {
            arrayType->element = std::make_unique<TypeSpec>();
            if (type)
                *arrayType->element = std::move(*type);
            type = arrayType;
        }
        decl->type = type;
        if (acceptSymbol(u"="))
            decl->init = parseExpression();
        // DIM a, b AS Integer gives both names the type.
        if (!type) {
            // Untyped names wait for the next scalar type and then share its TypeSpec object. An
            // array type does not settle them, so in DIM a, b(3) AS Integer, c AS Long, a ends up
            // Long. Names still untyped at the end keep a null type.
            untyped.push_back(decl);
        } else if (!type->isArray) {
            for (auto &earlier : untyped)
                earlier->type = type;
            untyped.clear();
        }
        // Relies on m_locals having been set by parseUnit or parseRoutine.
        m_locals->push_back(decl);
        block->body.push_back(std::make_unique<DeclareStmt>(decl->pos, decl));
    } while (acceptSymbol(u","));
    // A single declarator returns its DeclareStmt directly; several are grouped in a BlockStmt
    // positioned at the leading word.
    if (block->body.size() == 1)
        return std::move(block->body.front());
    return block;
}

// Called after '(' has been consumed, and "()" yields no bounds. A lone expression n becomes the
// pair (0, n), so "a(1 TO 5, 3)" gives (1, 5) and (0, 3).
void BasicParser::parseBounds(std::vector<std::pair<ExprPtr, ExprPtr>> &bounds)
{
    if (acceptSymbol(u")"))
        return;
    do {
        ExprPtr first = parseExpression();
        if (acceptKeyword(u"to")) {
            bounds.emplace_back(std::move(first), parseExpression());
        } else {
            bounds.emplace_back(std::make_unique<LiteralExpr>(first->pos, Literal::ofInteger(0)),
                                std::move(first));
        }
    } while (acceptSymbol(u","));
    expectSymbol(u")");
}

// REDIM and PRESERVE are matched as identifiers, not keywords. Each item needs a name and at least
// one bound, so "REDIM a()" fails.
StmtPtr BasicParser::parseReDim()
{
    auto statement = std::make_unique<ReDimStmt>(pos());
    next();
    statement->preserve = peek().isIdentifier(u"preserve");
    if (statement->preserve)
        next();
    do {
        ReDimStmt::Item item;
        const SourcePos at = pos();
        item.variable = std::make_unique<NameExpr>(at, expectIdentifier());
        expectSymbol(u"(");
        parseBounds(item.bounds);
        if (item.bounds.empty())
            fail(at, QStringLiteral("REDIM needs the new bounds"));
        // REDIM a(5) AS Integer: the element type stays the declared one.
        parseAsType();
        statement->items.push_back(std::move(item));
    } while (acceptSymbol(u","));
    return statement;
}

// Only two forms are accepted: RESUME NEXT gives OnErrorStmt with true, and GOTO 0 gives it with
// false. Any other form throws.
StmtPtr BasicParser::parseOnError()
{
    const SourcePos at = pos();
    next();
    if (!peek().isIdentifier(u"error"))
        expected(QStringLiteral("'ERROR'"));
    next();
    if (peek().isIdentifier(u"resume")) {
        next();
        expectKeyword(u"next");
        return std::make_unique<OnErrorStmt>(at, true);
    }
    // GOTO must be followed by the integer literal 0 itself.
    if (peek().isIdentifier(u"goto") && peek(1).kind == TokenKind::Integer
        && peek(1).intValue() == 0) {
        next();
        next();
        return std::make_unique<OnErrorStmt>(at, false);
    }
    fail(at, QStringLiteral("Only ON ERROR RESUME NEXT and ON ERROR GOTO 0 are supported"));
}

// Each constant needs "= value", and AS type is optional; "CONST a = 1, b AS Long = 2" adds two
// entries.
void BasicParser::parseConst(std::vector<ConstDecl> &into)
{
    do {
        ConstDecl decl;
        decl.pos = pos();
        decl.name = expectIdentifier();
        decl.type = parseAsType();
        expectSymbol(u"=");
        decl.value = parseExpression();
        into.push_back(std::move(decl));
    } while (acceptSymbol(u","));
}

// The End token also counts as an end, so parseBlock can report the missing closer instead of
// looping.
bool BasicParser::atBlockEnd(std::initializer_list<QStringView> ends) const
{
    if (peek().kind == TokenKind::End)
        return true;
    for (QStringView end : ends) {
        if (peek().isKeyword(end))
            return true;
    }
    return false;
}

// Reads statements until one of the end keywords and leaves that keyword for the caller. closing
// names the expected closer in the error thrown when input runs out first.
std::unique_ptr<BlockStmt> BasicParser::parseBlock(std::initializer_list<QStringView> ends,
                                                   const char *closing)
{
    auto block = std::make_unique<BlockStmt>(pos());
    skipNewlines();
    while (!atBlockEnd(ends)) {
        // SUB or FUNCTION inside a block is refused, so routine scopes never nest and the single
        // save and restore in parseRoutine is enough.
        if (peek().isKeyword(u"sub") || peek().isKeyword(u"function"))
            fail(pos(), QStringLiteral("Nested routines are not supported"));
        if (StmtPtr statement = parseStatement())
            block->body.push_back(std::move(statement));
        endStatement();
        skipNewlines();
    }
    if (peek().kind == TokenKind::End)
        expected(u'\'' + QLatin1String(closing) + u'\'');
    return block;
}

StmtPtr BasicParser::parseStatement()
{
    // The guard counts statement depth and throws beyond the limit, which bounds recursion through
    // nested blocks.
    const Nesting nesting(*this, m_statementDepth);
    const Token &token = peek();
    // WITH is an identifier token, so it starts a WITH statement only when '=', '(' or a newline
    // does not follow it; "With = 1" assigns a variable named With.
    if (token.isIdentifier(u"with") && !peek(1).isSymbol(u"=") && !peek(1).isSymbol(u"(")
        && peek(1).kind != TokenKind::Newline)
        return parseWith();
    if (token.kind == TokenKind::Keyword) {
        const QString &word = token.lower();
        if (word == u"dim")
            return parseDim();
        // CONST yields no node; its constants land in the current scope's list.
        if (word == u"const") {
            next();
            parseConst(*m_consts);
            return nullptr;
        }
        if (word == u"if")
            return parseIf();
        if (word == u"select")
            return parseSelect();
        if (word == u"for")
            return parseFor();
        if (word == u"while")
            return parseWhile();
        if (word == u"do")
            return parseDo();
        if (word == u"try")
            return parseTry();
        if (word == u"exit")
            return parseExit();
        // CONTINUE takes an optional FOR, DO or WHILE; plain CONTINUE carries LoopKind::Any.
        if (word == u"continue") {
            const SourcePos at = pos();
            next();
            return std::make_unique<JumpStmt>(Stmt::Kind::Continue, at, acceptLoopKind());
        }
        // RETURN, with or without a value, is an ExitStmt; EXIT SUB builds the same node without a
        // value.
        if (word == u"return") {
            auto exit = std::make_unique<ExitStmt>(pos());
            next();
            if (!atLineEnd())
                exit->value = parseExpression();
            return exit;
        }
        // RAISE and THROW build the same node, and the value is optional.
        if (word == u"raise" || word == u"throw") {
            auto raise = std::make_unique<RaiseStmt>(pos());
            next();
            if (!atLineEnd())
                raise->value = parseExpression();
            return raise;
        }
    }
    // An empty statement, such as the gap between two colons, gives null.
    if (atLineEnd())
        return nullptr;
    // REDIM and ON ERROR are identifiers, and ON counts only before ERROR, so a variable named On
    // still works.
    if (token.isIdentifier(u"redim"))
        return parseReDim();
    if (token.isIdentifier(u"on") && peek(1).isIdentifier(u"error"))
        return parseOnError();
    return parseSimpleStatement();
}

// Reads an assignment, a call with or without parentheses, or a bare expression statement.
StmtPtr BasicParser::parseSimpleStatement()
{
    const SourcePos at = pos();
    // CALL is always dropped. SET is dropped only when a name follows it, so "Set = 1" assigns a
    // variable named Set.
    if (peek().isIdentifier(u"call")
        || (peek().isIdentifier(u"set") && peek(1).kind == TokenKind::Identifier))
        next();
    if (peek().kind != TokenKind::Identifier && !peek().isSymbol(u"(")
        && !(m_withDepth > 0 && peek().isSymbol(u".")))
        expected(QStringLiteral("statement"));
    // The mark records where the target began, for the rewind below.
    const size_t start = mark();
    // "Foo(" at the start may be a call's argument list or a parenthesized first argument; which
    // one is settled after the target is read.
    const bool parenthesised = peek().kind == TokenKind::Identifier && peek(1).isSymbol(u"(");
    // Inside WITH, "Print .Count" passes .Count: a dot after a space starts an argument.
    const bool dotArgument = m_withDepth > 0 && peek().kind == TokenKind::Identifier
                             && peek(1).isSymbol(u".") && peek(1).line == peek().line
                             && peek(1).column > peek().column + peek().text().size();
    // With dotArgument only the name is taken, which leaves ".Count" to be read as the first
    // argument against the WITH object.
    ExprPtr target = dotArgument ? std::make_unique<NameExpr>(at, next().text())
                                 : parsePostfix(parsePrimary());
    // An '=' after the target always makes an assignment; it is never read as a comparison here.
    if (acceptSymbol(u"="))
        return std::make_unique<AssignStmt>(at, std::move(target), parseExpression());
    // "Print (1 + 2) * 3" is first read as the call Print(1 + 2). Because '*' remains, the parser
    // rewinds to Print and reads "(1 + 2) * 3" as one argument. A line end or ELSE after the
    // parentheses keeps the call as read.
    if (parenthesised && !atLineEnd() && !peek().isKeyword(u"else")) {
        // Print (1 + 2) * 3: the parentheses belonged to the first argument.
        rewind(start);
        target = std::make_unique<NameExpr>(at, next().text());
    }
    if (!atLineEnd() && !peek().isKeyword(u"else")) {
        // A call without parentheses: Print "x", y
        auto call = std::make_unique<CallExpr>(at, std::move(target));
        do {
            call->args.push_back(parseExpression());
        } while (acceptSymbol(u","));
        return std::make_unique<ExprStmt>(at, std::move(call));
    }
    // With no arguments following, "Foo" and "Foo(1, 2)" become expression statements of the name
    // or of the call built by parsePostfix.
    return std::make_unique<ExprStmt>(at, std::move(target));
}

// Reads colon-separated statements on one line. With stopAtElse it stops before ELSE, so the THEN
// part of a one-line IF ends there. The newline is left for the caller's endStatement.
std::unique_ptr<BlockStmt> BasicParser::parseInlineStatements(bool stopAtElse)
{
    auto block = std::make_unique<BlockStmt>(pos());
    for (;;) {
        if (StmtPtr statement = parseStatement())
            block->body.push_back(std::move(statement));
        if (stopAtElse && peek().isKeyword(u"else"))
            return block;
        if (!acceptSymbol(u":"))
            return block;
    }
}

StmtPtr BasicParser::parseIf()
{
    auto statement = std::make_unique<IfStmt>(pos());
    next();
    statement->condition = parseExpression();
    expectKeyword(u"then");
    // Anything other than a newline or colon after THEN selects the one-line form, which takes no
    // END IF; "If x Then : a = 1" is the block form.
    if (peek().kind != TokenKind::Newline && !peek().isSymbol(u":")) {
        // IF x THEN a = 1 ELSE a = 2, all on one line
        statement->thenBranch = parseInlineStatements(true);
        if (acceptKeyword(u"else"))
            statement->elseBranch = parseInlineStatements(false);
        return statement;
    }
    statement->thenBranch = parseBlock({u"else", u"elseif", u"end"}, "END IF");
    IfStmt *last = statement.get();
    // Each ELSEIF becomes an IfStmt in the else branch of the previous one, and last tracks the
    // innermost so that the final ELSE attaches there. IF a ... ELSEIF b ... ELSE ... END IF gives
    // If(a, then, If(b, then, else)).
    while (peek().isKeyword(u"elseif")) {
        auto nested = std::make_unique<IfStmt>(pos());
        next();
        nested->condition = parseExpression();
        expectKeyword(u"then");
        nested->thenBranch = parseBlock({u"else", u"elseif", u"end"}, "END IF");
        // raw stays valid after the move, because moving the unique_ptr does not move the IfStmt
        // it owns.
        IfStmt *raw = nested.get();
        last->elseBranch = std::move(nested);
        last = raw;
    }
    if (acceptKeyword(u"else"))
        last->elseBranch = parseBlock({u"end"}, "END IF");
    // A single END IF closes the whole chain.
    expectEnd(u"if");
    return statement;
}

// Reads SELECT CASE selector, then CASE branches until END SELECT. Anything other than CASE or END
// after the selector line fails at expectEnd.
StmtPtr BasicParser::parseSelect()
{
    auto statement = std::make_unique<CaseStmt>(pos());
    next();
    expectKeyword(u"case");
    statement->selector = parseExpression();
    endStatement();
    skipNewlines();
    while (acceptKeyword(u"case")) {
        // CASE ELSE must be the last branch; its block runs to END.
        if (acceptKeyword(u"else")) {
            statement->elseBranch = parseBlock({u"end"}, "END SELECT");
            break;
        }
        CaseBranch branch;
        do {
            CaseLabel label;
            // For "Case Is >= 5", relationAt(false) checks only the symbol relations, and the
            // operator is consumed here once it has matched.
            if (acceptKeyword(u"is")) {
                label.comparison = relationAt(false);
                if (!label.comparison)
                    expected(QStringLiteral("comparison operator"));
                next();
            }
            label.value = parseExpression();
            // "Case 1 To 5" sets a range; a range cannot follow Is.
            if (!label.comparison && acceptKeyword(u"to"))
                label.high = parseExpression();
            branch.labels.push_back(std::move(label));
        } while (acceptSymbol(u","));
        branch.body = parseBlock({u"case", u"end"}, "END SELECT");
        statement->branches.push_back(std::move(branch));
    }
    expectEnd(u"select");
    return statement;
}

// FOR EACH v IN expr stores the collection in from and leaves to and step null. The counted form
// needs "= from TO to" with an optional STEP. EACH and STEP are identifiers.
StmtPtr BasicParser::parseFor()
{
    auto statement = std::make_unique<ForStmt>(pos());
    next();
    statement->each = peek().isIdentifier(u"each");
    if (statement->each)
        next();
    const SourcePos at = pos();
    const QString variable = expectIdentifier();
    statement->variable = std::make_unique<NameExpr>(at, variable);
    if (statement->each) {
        expectKeyword(u"in");
        statement->from = parseExpression();
    } else {
        expectSymbol(u"=");
        statement->from = parseExpression();
        expectKeyword(u"to");
        statement->to = parseExpression();
        if (peek().isIdentifier(u"step")) {
            next();
            statement->step = parseExpression();
        }
    }
    // The body ends at NEXT; a nested FOR consumes its own NEXT first.
    statement->body = parseBlock({u"next"}, "NEXT");
    expectKeyword(u"next");
    // At most one name may follow NEXT, and it must match the loop variable ignoring case; NEXT
    // alone is also accepted.
    if (peek().kind == TokenKind::Identifier) {
        const SourcePos namePos = pos();
        if (next().text().compare(variable, Qt::CaseInsensitive) != 0)
            fail(namePos, QStringLiteral("Expected '%1' after NEXT").arg(variable));
    }
    return statement;
}

StmtPtr BasicParser::parseWhile()
{
    auto statement = std::make_unique<WhileStmt>(pos());
    next();
    statement->condition = parseExpression();
    // The loop closes with WEND or END WHILE.
    statement->body = parseBlock({u"wend", u"end"}, "WEND");
    if (!acceptKeyword(u"wend"))
        expectEnd(u"while");
    return statement;
}

// Builds a pre-test, post-test or endless loop. "Do Until x > 3 ... Loop" gives a WhileStmt with
// negate set, "Do ... Loop While x" gives a RepeatStmt with untilTrue false, and "Do ... Loop"
// gives a WhileStmt with a null condition.
StmtPtr BasicParser::parseDo()
{
    const SourcePos at = pos();
    next();
    ExprPtr preCondition;
    bool preUntil = false;
    if (peek().isKeyword(u"while") || peek().isKeyword(u"until")) {
        preUntil = next().isKeyword(u"until");
        preCondition = parseExpression();
    }
    auto body = parseBlock({u"loop"}, "LOOP");
    const SourcePos loopPos = pos();
    expectKeyword(u"loop");
    // A condition after LOOP makes the post-test RepeatStmt, and conditionPos is the position of
    // LOOP. Conditions at both ends throw.
    if (peek().isKeyword(u"while") || peek().isKeyword(u"until")) {
        if (preCondition)
            fail(pos(), QStringLiteral("A loop cannot test both before and after its body"));
        auto statement = std::make_unique<RepeatStmt>(at);
        statement->conditionPos = loopPos;
        statement->untilTrue = next().isKeyword(u"until");
        statement->condition = parseExpression();
        statement->body = std::move(body);
        return statement;
    }
    auto statement = std::make_unique<WhileStmt>(at);
    statement->loop = LoopKind::Do;
    statement->condition = std::move(preCondition);
    statement->negate = preUntil;
    statement->body = std::move(body);
    return statement;
}

// TRY needs an EXCEPT/CATCH part, a FINALLY, or both, and holds at most one handler section before
// END TRY.
StmtPtr BasicParser::parseTry()
{
    auto statement = std::make_unique<TryStmt>(pos());
    next();
    statement->body = parseBlock({u"except", u"catch", u"finally", u"end"}, "END TRY");
    if (peek().isKeyword(u"except") || peek().isKeyword(u"catch")) {
        next();
        statement->hasExcept = true;
        // "Catch e As MyError" gives a handler that binds e to class MyError, and a name without
        // AS gets class Exception. A CATCH followed by a newline fills exceptBody instead.
        if (peek().kind == TokenKind::Identifier) {
            ExceptHandler handler;
            handler.pos = pos();
            handler.variable = next().text();
            handler.className = QStringLiteral("Exception");
            if (std::shared_ptr<TypeSpec> type = parseAsType())
                handler.className = type->name;
            handler.body = parseBlock({u"finally", u"end"}, "END TRY");
            statement->handlers.push_back(std::move(handler));
        } else {
            statement->exceptBody = parseBlock({u"finally", u"end"}, "END TRY");
        }
    }
    // FINALLY may be left out only when an EXCEPT or CATCH part was read.
    if (acceptKeyword(u"finally"))
        statement->finallyBody = parseBlock({u"end"}, "END TRY");
    else if (!statement->hasExcept)
        expected(QStringLiteral("'EXCEPT' or 'FINALLY'"));
    expectEnd(u"try");
    return statement;
}

LoopKind BasicParser::acceptLoopKind()
{
    if (acceptKeyword(u"for"))
        return LoopKind::For;
    if (acceptKeyword(u"do"))
        return LoopKind::Do;
    if (acceptKeyword(u"while"))
        return LoopKind::While;
    return LoopKind::Any;
}

// EXIT SUB and EXIT FUNCTION are both accepted in any routine and give a value-less ExitStmt. EXIT
// FOR, DO or WHILE gives a Break jump that carries the loop kind.
StmtPtr BasicParser::parseExit()
{
    const SourcePos at = pos();
    next();
    if (acceptKeyword(u"sub") || acceptKeyword(u"function"))
        return std::make_unique<ExitStmt>(at);
    if (const LoopKind loop = acceptLoopKind(); loop != LoopKind::Any)
        return std::make_unique<JumpStmt>(Stmt::Kind::Break, at, loop);
    expected(QStringLiteral("'SUB', 'FUNCTION', 'FOR', 'DO' or 'WHILE'"));
}

StmtPtr BasicParser::parseWith()
{
    auto statement = std::make_unique<WithStmt>(pos());
    next();
    // The object is read before m_withDepth rises, so a leading dot inside it can only refer to an
    // enclosing WITH.
    statement->object = parseExpression();
    endStatement();
    // Raising the depth around the body lets parsePrimary and parseSimpleStatement treat '.' as a
    // member of the WITH object. END WITH is matched with WITH as an identifier.
    ++m_withDepth;
    statement->body = parseBlock({u"end"}, "END WITH");
    --m_withDepth;
    expectKeyword(u"end");
    if (!peek().isIdentifier(u"with"))
        expected(QStringLiteral("'WITH'"));
    next();
    return statement;
}

// Reads one operand; the postfix '.', '(' and '[' parts are applied afterwards by parsePostfix.
ExprPtr BasicParser::parsePrimary()
{
    const SourcePos at = pos();
    const Token &token = peek();
    // ".Name" inside WITH becomes a member of a NameExpr built from withObjectName(). The member
    // takes the name's position and the object takes the dot's position.
    if (m_withDepth > 0 && token.isSymbol(u".")) {
        next();
        const SourcePos namePos = pos();
        return std::make_unique<MemberExpr>(
            namePos, std::make_unique<NameExpr>(at, withObjectName()), expectIdentifier());
    }
    switch (token.kind) {
    case TokenKind::Integer:
        return std::make_unique<LiteralExpr>(at, Literal::ofInteger(next().intValue()));
    case TokenKind::Float:
        return std::make_unique<LiteralExpr>(at, Literal::ofFloat(next().floatValue()));
    case TokenKind::String:
        return std::make_unique<LiteralExpr>(at, Literal::ofString(next().text()));
    case TokenKind::Identifier: return std::make_unique<NameExpr>(at, next().text());
    case TokenKind::Keyword:
        // NOTHING is the only keyword that forms a literal, and it gives Literal::nil().
        if (token.lower() == u"nothing") {
            next();
            return std::make_unique<LiteralExpr>(at, Literal::nil());
        }
        break;
    case TokenKind::Symbol:
        // Parentheses only group; no node records them.
        if (token.lower() == u"(") {
            next();
            ExprPtr inner = parseExpression();
            expectSymbol(u")");
            return inner;
        }
        // "[a, b]" builds a SetExpr whose items each carry a null second expression.
        if (token.lower() == u"[") {
            next();
            auto set = std::make_unique<SetExpr>(at);
            for (ExprPtr &item : parseArguments(u"]"))
                set->items.emplace_back(std::move(item), nullptr);
            return set;
        }
        break;
    default: break;
    }
    // Any other token, such as a keyword like THEN, throws.
    expected(QStringLiteral("expression"));
}

} // namespace

// Marks the unit as Basic and fills it; syntax errors propagate as the ScriptException thrown by
// fail.
void parseBasic(const QString &text, UnitAst &unit)
{
    unit.dialect = Dialect::Basic;
    BasicParser parser(text, unit);
    parser.parseUnit();
}

} // namespace quenvaris::platform::script
