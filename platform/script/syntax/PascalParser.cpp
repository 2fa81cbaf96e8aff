/*
 * Recursive-descent parser for the Pascal dialect, reading the tokens of tokenizePascal and
 * filling the UnitAst it is given. parseUnit reads an optional heading, uses clauses, then var,
 * const and routine declarations in any order, and last the main block: either
 * begin/initialization ... end, or bare statements up to the end of text. parseStatement
 * dispatches statements by their leading word, while expressions come from ParserBase, driven by
 * the pascalOperators table and the parsePrimary override. Forward routines wait in m_forwards
 * until their bodies arrive. Since the unit is filled as parsing goes, a thrown error leaves what
 * was already read in place.
 */
#include "platform/script/syntax/Parser.h"

namespace quenvaris::platform::script {

using namespace ast;

namespace {

// Priority 1 holds the comparisons, 2 the additive operators with or and xor, 3 the multiplicative
// ones with and, shl, shr and as. So "a = b and c" reads as a = (b and c), as Pascal does.
const BinaryOperator pascalBinary[] = {
    {u"=", false, BinaryOp::Eq, 1},      {u"<>", false, BinaryOp::Ne, 1},
    {u"<", false, BinaryOp::Lt, 1},      {u"<=", false, BinaryOp::Le, 1},
    {u">", false, BinaryOp::Gt, 1},      {u">=", false, BinaryOp::Ge, 1},
    {u"in", true, BinaryOp::In, 1},      {u"is", true, BinaryOp::Is, 1},
    {u"+", false, BinaryOp::Add, 2},     {u"-", false, BinaryOp::Sub, 2},
    {u"or", true, BinaryOp::Or, 2},      {u"xor", true, BinaryOp::Xor, 2},
    {u"*", false, BinaryOp::Mul, 3},     {u"/", false, BinaryOp::Divide, 3},
    {u"div", true, BinaryOp::IntDiv, 3}, {u"mod", true, BinaryOp::Mod, 3},
    {u"and", true, BinaryOp::And, 3},    {u"shl", true, BinaryOp::Shl, 3},
    {u"shr", true, BinaryOp::Shr, 3},    {u"as", true, BinaryOp::As, 3},
};
// parseSimpleExpression starts at this priority, which leaves out every comparison, including in
// and is.
constexpr int pascalAdditive = 2;
// Higher than every binary priority, so a prefix operator takes one operand only: "not a = b" is
// (not a) = b, and "-x * y" is (-x) * y.
constexpr int pascalFactor = 4;

const PrefixOperator pascalPrefix[] = {
    {u"not", true, UnaryOp::Not, pascalFactor},
    {u"-", false, UnaryOp::Neg, pascalFactor},
    {u"+", false, UnaryOp::Plus, pascalFactor},
};

// The last field makes p^ read as p.
const OperatorTable pascalOperators{pascalBinary, pascalPrefix, true};

class PascalParser : public ParserBase
{
public:
    // The whole text is tokenized before any parsing, so a lexer error is thrown while the unit
    // still holds no declarations.
    PascalParser(const QString &text, UnitAst &unit)
        : ParserBase(tokenizePascal(text, unit.name), unit, pascalOperators)
    {}

    void parseUnit();

private:
    void parseUses();
    void parseVarSection(std::vector<std::shared_ptr<VarDecl>> &into);
    void parseConstSection(std::vector<ConstDecl> &into);
    std::unique_ptr<RoutineDecl> parseRoutine();
    void parseParams(RoutineDecl &routine);
    std::shared_ptr<TypeSpec> parseType();
    // (a, b, c) of a typed array constant; nested for each further dimension.
    ExprPtr parseArrayConstant();
    void addRoutine(std::unique_ptr<RoutineDecl> routine);

    // Forward headings, owned here until addRoutine meets their bodies; names are matched
    // case-insensitively.
    std::vector<std::unique_ptr<RoutineDecl>> m_forwards;
    QString parseDottedName();

    std::unique_ptr<BlockStmt> parseStatementsUntil(std::initializer_list<QStringView> ends);
    StmtPtr parseStatement();
    StmtPtr parseCompound();
    StmtPtr parseIf();
    StmtPtr parseCase();
    StmtPtr parseFor();
    StmtPtr parseWhile();
    StmtPtr parseRepeat();
    StmtPtr parseTry();
    StmtPtr parseRaise();
    StmtPtr parseWith();
    StmtPtr parseWithObjects(SourcePos at);
    StmtPtr parseSimpleStatement();

    // An expression without comparisons: array bounds, case labels.
    ExprPtr parseSimpleExpression() { return parseBinary(pascalAdditive); }
    ExprPtr parsePrimary() override;
    ExprPtr parseDesignator() { return parsePostfix(parsePrimary()); }
    ExprPtr parseSet();

    bool atStatementEnd() const;
    // A further name of a var section rather than the first statement after it.
    bool atDeclaration() const;
    void parseMainStatements();
};

void PascalParser::parseUnit()
{
    if (acceptKeyword(u"program") || acceptKeyword(u"unit")) {
        // The program or unit name is read but not stored.
        parseDottedName();
        expectSymbol(u";");
    }
    // A uses clause may come before implementation and another after it.
    acceptKeyword(u"interface");
    if (peek().isKeyword(u"uses"))
        parseUses();
    if (acceptKeyword(u"implementation") && peek().isKeyword(u"uses"))
        parseUses();
    // Sections may come in any order and may repeat; the first other token ends the declarations.
    for (;;) {
        const Token &token = peek();
        if (token.isKeyword(u"var")) {
            next();
            parseVarSection(m_unit.globals);
        } else if (token.isKeyword(u"const")) {
            next();
            parseConstSection(m_unit.consts);
        } else if (token.isKeyword(u"procedure") || token.isKeyword(u"function")) {
            addRoutine(parseRoutine());
        } else if (token.isKeyword(u"type")) {
            fail(pos(), QStringLiteral("Type declarations are not supported"));
        } else {
            break;
        }
    }
    // Checked before the main block, so a forward routine must get its body among the
    // declarations. Only the first one left is reported.
    if (!m_forwards.empty())
        fail(m_forwards.front()->pos,
             QStringLiteral("Unsatisfied forward or external declaration: '%1'")
                 .arg(m_forwards.front()->name));
    const SourcePos mainPos = pos();
    // begin and initialization both open the main block, and end closes it.
    if (acceptKeyword(u"begin") || acceptKeyword(u"initialization")) {
        m_unit.main = parseStatementsUntil({u"end"});
        m_unit.main->pos = mainPos;
        expectKeyword(u"end");
        // The main block of the system's units ends with "end;"; units of other origins
        // with "end.".
        if (acceptSymbol(u"."))
            return;
        acceptSymbol(u";");
    } else if (acceptKeyword(u"end")) {
        if (acceptSymbol(u"."))
            return;
        acceptSymbol(u";");
    } else if (peek().kind != TokenKind::End) {
        parseMainStatements();
    }
    // m_unit.main is still empty only after a bare "end;" that has more tokens behind it, hence
    // the hint 'begin'.
    if (peek().kind != TokenKind::End)
        expected(m_unit.main ? QStringLiteral("end of file") : QStringLiteral("'begin'"));
}

// The statements after the declarations are the main block when no begin ... end holds them.
void PascalParser::parseMainStatements()
{
    m_unit.main = std::make_unique<BlockStmt>(pos());
    while (peek().kind != TokenKind::End) {
        if (acceptSymbol(u";"))
            continue;
        if (StmtPtr statement = parseStatement())
            m_unit.main->body.push_back(std::move(statement));
        if (peek().kind == TokenKind::End)
            break;
        expectSymbol(u";");
    }
}

// A forward heading is stored and recorded in forwardNames, and a second forward heading of the
// same name is refused. A body removes the matching forward. When the body's heading has no
// parameters and no result type, it takes them from the forward: "function F(A: Integer): Integer;
// forward;" followed by "function F; begin ... end;" gives F the parameter A and the result type
// Integer. A routine with no forward is appended as it is.
void PascalParser::addRoutine(std::unique_ptr<RoutineDecl> routine)
{
    const auto forward = std::find_if(m_forwards.begin(), m_forwards.end(), [&](const auto &f) {
        return f->name.compare(routine->name, Qt::CaseInsensitive) == 0;
    });
    if (routine->forward) {
        if (forward != m_forwards.end())
            fail(routine->pos, QStringLiteral("Identifier redeclared: '%1'").arg(routine->name));
        m_unit.forwardNames << routine->name;
        m_forwards.push_back(std::move(routine));
        return;
    }
    if (forward != m_forwards.end()) {
        // The body's heading may leave out what the forward heading said.
        if (routine->params.empty() && !routine->returnType) {
            routine->params = std::move((*forward)->params);
            routine->returnType = (*forward)->returnType;
            routine->isFunction = (*forward)->isFunction;
        }
        m_forwards.erase(forward);
    }
    m_unit.routines.push_back(std::move(routine));
}

// Every item is stored as a SetExpr item with no high bound. An item that starts with '(' is
// always taken as a further level, so ((1, 2), (3, 4)) gives two levels of two items each.
ExprPtr PascalParser::parseArrayConstant()
{
    auto items = std::make_unique<SetExpr>(pos());
    expectSymbol(u"(");
    do {
        items->items.emplace_back(peek().isSymbol(u"(") ? parseArrayConstant() : parseExpression(),
                                  nullptr);
    } while (acceptSymbol(u","));
    expectSymbol(u")");
    return items;
}

QString PascalParser::parseDottedName()
{
    QString name = expectIdentifier();
    while (acceptSymbol(u"."))
        name += u'.' + expectIdentifier();
    return name;
}

// Called at 'uses'. Each name is stored with its position. After "in", a file string is skipped;
// if no string follows, only the 'in' is consumed.
void PascalParser::parseUses()
{
    next();
    do {
        const SourcePos at = pos();
        m_unit.uses.push_back({at, parseDottedName()});
        if (acceptKeyword(u"in") && peek().kind == TokenKind::String)
            next();
    } while (acceptSymbol(u","));
    expectSymbol(u";");
}

// One VarDecl per group, "A, B: Integer = 0;", whose names share its type and initial value. A
// value is read only after a type.
void PascalParser::parseVarSection(std::vector<std::shared_ptr<VarDecl>> &into)
{
    do {
        auto decl = std::make_shared<VarDecl>();
        decl->pos = pos();
        do {
            const SourcePos at = pos();
            decl->names.push_back({expectIdentifier(), at});
        } while (acceptSymbol(u","));
        // "var S;" declares a Variant, as the typed "var S: Variant;" does.
        if (acceptSymbol(u":")) {
            decl->type = parseType();
            if (acceptSymbol(u"="))
                decl->init = parseExpression();
        }
        expectSymbol(u";");
        into.push_back(std::move(decl));
    } while (atDeclaration());
}

// "X: ..." and "X, ..." are declarations, while "X := 1" is not, since ':=' is one symbol. "Run;"
// counts as a declaration unless Run names a routine already in m_unit.routines; a routine that
// has only a forward heading is not among them.
bool PascalParser::atDeclaration() const
{
    if (peek().kind != TokenKind::Identifier)
        return false;
    const Token &after = peek(1);
    if (after.isSymbol(u":") || after.isSymbol(u","))
        return true;
    // "Name;" declares a name, unless it calls a routine of the unit: the statements of a
    // main block written without begin may follow the declarations directly.
    return after.isSymbol(u";")
           && std::none_of(m_unit.routines.begin(), m_unit.routines.end(), [&](const auto &r) {
                  return r->name.compare(peek().text(), Qt::CaseInsensitive) == 0;
              });
}

// "N = 5;" or "A: array[0..1] of Integer = (1, 2);". The parenthesised array form is read only for
// an array type followed by '('.
void PascalParser::parseConstSection(std::vector<ConstDecl> &into)
{
    do {
        ConstDecl decl;
        decl.pos = pos();
        decl.name = expectIdentifier();
        if (acceptSymbol(u":"))
            decl.type = parseType();
        expectSymbol(u"=");
        decl.value = decl.type && decl.type->isArray && peek().isSymbol(u"(")
                         ? parseArrayConstant()
                         : parseExpression();
        expectSymbol(u";");
        into.push_back(std::move(decl));
        // A statement of a main block written without begin may follow the section.
    } while (peek().kind == TokenKind::Identifier
             && (peek(1).isSymbol(u"=") || peek(1).isSymbol(u":")));
}

// "array[0..9, 1..3] of Integer" gives two bound pairs and the element type Integer. "array of T"
// has no bounds. Any other type is a dotted name.
std::shared_ptr<TypeSpec> PascalParser::parseType()
{
    auto type = std::make_shared<TypeSpec>();
    type->pos = pos();
    if (acceptKeyword(u"array")) {
        type->isArray = true;
        if (acceptSymbol(u"[")) {
            do {
                ExprPtr low = parseSimpleExpression();
                expectSymbol(u"..");
                type->bounds.emplace_back(std::move(low), parseSimpleExpression());
            } while (acceptSymbol(u","));
            expectSymbol(u"]");
        }
        expectKeyword(u"of");
        // The element type is read recursively and moved out of its shared result into a TypeSpec
        // of its own.
        type->element = [&] {
            std::shared_ptr<TypeSpec> element = parseType();
            return std::make_unique<TypeSpec>(std::move(*element));
        }();
        return type;
    }
    type->name = parseDottedName();
    return type;
}

std::unique_ptr<RoutineDecl> PascalParser::parseRoutine()
{
    auto routine = std::make_unique<RoutineDecl>();
    routine->isFunction = next().isKeyword(u"function");
    // The position is that of the name, which is the token after procedure or function.
    routine->pos = pos();
    // Handlers written as methods (TForm2.Button1Click) are plain routines of the unit.
    routine->name = expectIdentifier();
    // Only the last part of a dotted name is kept, so TForm2.Button1Click is stored as
    // Button1Click.
    while (acceptSymbol(u"."))
        routine->name = expectIdentifier();
    if (acceptSymbol(u"("))
        parseParams(*routine);
    // A function without a result type returns a Variant (and the body of a forward function
    // may leave out the type its heading gave).
    if (routine->isFunction && acceptSymbol(u":"))
        routine->returnType = parseType();
    expectSymbol(u";");
    // forward is an identifier, not a keyword.
    if (peek().isIdentifier(u"forward")) {
        next();
        expectSymbol(u";");
        routine->forward = true;
        return routine;
    }
    // Local var and const sections may repeat in any order before begin.
    for (;;) {
        if (acceptKeyword(u"var")) {
            parseVarSection(routine->locals);
        } else if (acceptKeyword(u"const")) {
            parseConstSection(routine->consts);
        } else if (peek().isKeyword(u"procedure") || peek().isKeyword(u"function")) {
            fail(pos(), QStringLiteral("Nested routines are not supported"));
        } else {
            break;
        }
    }
    const SourcePos bodyPos = pos();
    expectKeyword(u"begin");
    routine->body = parseStatementsUntil({u"end"});
    routine->body->pos = bodyPos;
    routine->endPos = pos();
    expectKeyword(u"end");
    // A routine must end with "end;"; "end." is not accepted here.
    expectSymbol(u";");
    return routine;
}

// Called after '('. Groups are separated by ';', and each group's mode and type apply to all of
// its names through one shared TypeSpec; a group without a type keeps an empty type. "out" is a
// mode only when another identifier follows it, so "(out: Integer)" declares a parameter named
// out. A default goes to the group's last name only: in "(A, B: Integer = 0)" only B gets 0.
void PascalParser::parseParams(RoutineDecl &routine)
{
    if (acceptSymbol(u")"))
        return;
    do {
        ParamMode mode = ParamMode::Value;
        if (acceptKeyword(u"var"))
            mode = ParamMode::Var;
        else if (acceptKeyword(u"const"))
            mode = ParamMode::Const;
        else if (peek().isIdentifier(u"out") && peek(1).kind == TokenKind::Identifier) {
            next();
            mode = ParamMode::Out;
        }
        const size_t first = routine.params.size();
        do {
            Param param;
            param.pos = pos();
            param.name = expectIdentifier();
            param.mode = mode;
            routine.params.push_back(std::move(param));
        } while (acceptSymbol(u","));
        std::shared_ptr<TypeSpec> type;
        if (acceptSymbol(u":"))
            type = parseType();
        for (size_t i = first; i < routine.params.size(); ++i)
            routine.params[i].type = type;
        if (acceptSymbol(u"="))
            routine.params.back().defaultValue = parseExpression();
    } while (acceptSymbol(u";"));
    expectSymbol(u")");
}

// Stops before the first keyword of `ends` without taking it, so the caller expects that keyword
// itself. Reaching the end of text fails and names the first keyword of the list, as in "Expected
// 'end'".
std::unique_ptr<BlockStmt>
PascalParser::parseStatementsUntil(std::initializer_list<QStringView> ends)
{
    auto block = std::make_unique<BlockStmt>(pos());
    auto atEnd = [&] {
        for (QStringView end : ends) {
            if (peek().isKeyword(end))
                return true;
        }
        return peek().kind == TokenKind::End;
    };
    while (!atEnd()) {
        if (acceptSymbol(u";"))
            continue;
        if (StmtPtr statement = parseStatement())
            block->body.push_back(std::move(statement));
        if (atEnd())
            break;
        expectSymbol(u";");
    }
    if (peek().kind == TokenKind::End)
        expected(u'\'' + ends.begin()->toString() + u'\'');
    return block;
}

// The tokens that may follow a statement, where an empty statement or a bare raise ends.
bool PascalParser::atStatementEnd() const
{
    const Token &t = peek();
    return t.isSymbol(u";") || t.isKeyword(u"end") || t.isKeyword(u"else") || t.isKeyword(u"until")
           || t.isKeyword(u"except") || t.isKeyword(u"finally") || t.kind == TokenKind::End;
}

StmtPtr PascalParser::parseStatement()
{
    // Each statement level counts against maxNesting while it is being read.
    const Nesting nesting(*this, m_statementDepth);
    const Token &token = peek();
    if (token.kind == TokenKind::Keyword) {
        if (token.lower() == u"begin")
            return parseCompound();
        if (token.lower() == u"if")
            return parseIf();
        if (token.lower() == u"case")
            return parseCase();
        if (token.lower() == u"for")
            return parseFor();
        if (token.lower() == u"while")
            return parseWhile();
        if (token.lower() == u"repeat")
            return parseRepeat();
        if (token.lower() == u"try")
            return parseTry();
        if (token.lower() == u"raise")
            return parseRaise();
        if (token.lower() == u"with")
            return parseWith();
    }
    // An empty statement gives null, so "begin end" has an empty body and "if X then else Y" a
    // null then-branch.
    if (atStatementEnd())
        return nullptr;
    // break, continue and exit are identifiers, so a following ':=' turns them into assignments:
    // "Exit := 1" is stored as an assignment.
    if (token.kind == TokenKind::Identifier) {
        const SourcePos at = pos();
        if (token.lower() == u"break" && !peek(1).isSymbol(u":=")) {
            next();
            return std::make_unique<JumpStmt>(Stmt::Kind::Break, at);
        }
        if (token.lower() == u"continue" && !peek(1).isSymbol(u":=")) {
            next();
            return std::make_unique<JumpStmt>(Stmt::Kind::Continue, at);
        }
        if (token.lower() == u"exit" && !peek(1).isSymbol(u":=")) {
            next();
            auto exit = std::make_unique<ExitStmt>(at);
            // "Exit(Value)" stores a value, while "Exit" and "Exit()" store none.
            if (acceptSymbol(u"(")) {
                if (!peek().isSymbol(u")"))
                    exit->value = parseExpression();
                expectSymbol(u")");
            }
            return exit;
        }
    }
    return parseSimpleStatement();
}

StmtPtr PascalParser::parseSimpleStatement()
{
    const SourcePos at = pos();
    // A statement has to start with a name, '(' or '@'; anything else is refused here before any
    // expression is read.
    if (peek().kind != TokenKind::Identifier && !peek().isSymbol(u"(") && !peek().isSymbol(u"@"))
        expected(QStringLiteral("statement"));
    ExprPtr target = parseDesignator();
    if (acceptSymbol(u":="))
        return std::make_unique<AssignStmt>(at, std::move(target), parseExpression());
    // "X = 1" as a statement gets the hint that ':=' was meant.
    if (peek().isSymbol(u"="))
        expected(QStringLiteral("':='"));
    // Anything else, a call or a bare name, stands as an expression statement.
    return std::make_unique<ExprStmt>(at, std::move(target));
}

StmtPtr PascalParser::parseCompound()
{
    const SourcePos at = pos();
    next();
    auto block = parseStatementsUntil({u"end"});
    // The block takes the position of 'begin', not that of its first statement.
    block->pos = at;
    expectKeyword(u"end");
    return block;
}

// Each pass consumes an 'if', first the opening one and later the one after else. Only an else
// followed directly by if extends the chain: "if a then x else if b then y else z" gives two
// IfStmts in one loop, with z in the inner one's else branch.
StmtPtr PascalParser::parseIf()
{
    auto statement = std::make_unique<IfStmt>(pos());
    IfStmt *last = statement.get();
    // else if ... is read in this loop: a long chain of them is no deeper nesting.
    for (;;) {
        next();
        last->condition = parseExpression();
        expectKeyword(u"then");
        last->thenBranch = parseStatement();
        if (!acceptKeyword(u"else"))
            break;
        if (!peek().isKeyword(u"if")) {
            last->elseBranch = parseStatement();
            break;
        }
        auto nested = std::make_unique<IfStmt>(pos());
        IfStmt *raw = nested.get();
        last->elseBranch = std::move(nested);
        last = raw;
    }
    return statement;
}

// "1, 3..5: X;" makes a branch with two labels, the second having high bound 5. The ';' before end
// or else may be left out, and else may hold several statements up to end.
StmtPtr PascalParser::parseCase()
{
    auto statement = std::make_unique<CaseStmt>(pos());
    next();
    statement->selector = parseExpression();
    expectKeyword(u"of");
    while (!peek().isKeyword(u"end") && !peek().isKeyword(u"else")) {
        if (acceptSymbol(u";"))
            continue;
        CaseBranch branch;
        do {
            CaseLabel label;
            label.value = parseSimpleExpression();
            if (acceptSymbol(u".."))
                label.high = parseSimpleExpression();
            branch.labels.push_back(std::move(label));
        } while (acceptSymbol(u","));
        expectSymbol(u":");
        branch.body = parseStatement();
        statement->branches.push_back(std::move(branch));
        if (!peek().isKeyword(u"end") && !peek().isKeyword(u"else"))
            expectSymbol(u";");
    }
    if (acceptKeyword(u"else"))
        statement->elseBranch = parseStatementsUntil({u"end"});
    expectKeyword(u"end");
    return statement;
}

StmtPtr PascalParser::parseFor()
{
    auto statement = std::make_unique<ForStmt>(pos());
    next();
    const SourcePos at = pos();
    // The loop variable has to be a plain name.
    statement->variable = std::make_unique<NameExpr>(at, expectIdentifier());
    expectSymbol(u":=");
    statement->from = parseExpression();
    if (acceptKeyword(u"downto"))
        statement->downTo = true;
    else
        expectKeyword(u"to");
    statement->to = parseExpression();
    // "for I := 0 to 10 step 2"; with downto the step counts down.
    if (peek().isIdentifier(u"step")) {
        const SourcePos stepPos = pos();
        next();
        statement->step = parseExpression();
        // The step is negated for downto: "for I := 10 downto 0 step 2" stores the step as -(2).
        if (statement->downTo)
            statement->step
                = std::make_unique<UnaryExpr>(stepPos, UnaryOp::Neg, std::move(statement->step));
    }
    expectKeyword(u"do");
    statement->body = parseStatement();
    return statement;
}

StmtPtr PascalParser::parseWith()
{
    const SourcePos at = pos();
    next();
    return parseWithObjects(at);
}

// with A, B do S is with A do with B do S.
StmtPtr PascalParser::parseWithObjects(SourcePos at)
{
    auto statement = std::make_unique<WithStmt>(at);
    statement->object = parseExpression();
    if (acceptSymbol(u","))
        statement->body = parseWithObjects(pos());
    else {
        expectKeyword(u"do");
        statement->body = parseStatement();
    }
    return statement;
}

StmtPtr PascalParser::parseWhile()
{
    auto statement = std::make_unique<WhileStmt>(pos());
    next();
    statement->condition = parseExpression();
    expectKeyword(u"do");
    statement->body = parseStatement();
    return statement;
}

StmtPtr PascalParser::parseRepeat()
{
    auto statement = std::make_unique<RepeatStmt>(pos());
    next();
    statement->body = parseStatementsUntil({u"until"});
    // The condition's position is that of 'until'.
    statement->conditionPos = pos();
    expectKeyword(u"until");
    statement->condition = parseExpression();
    return statement;
}

// The body runs up to except or finally. "on E: Exception do" sets both the variable and the
// class, while "on Exception do" sets the class only. The ';' after each handler is optional, and
// an else after the handlers holds the remaining statements. Without on handlers, the except part
// is a plain block. A finally part may follow an except part within the same TryStmt; having
// neither is refused.
StmtPtr PascalParser::parseTry()
{
    auto statement = std::make_unique<TryStmt>(pos());
    next();
    statement->body = parseStatementsUntil({u"except", u"finally"});
    if (acceptKeyword(u"except")) {
        statement->hasExcept = true;
        if (peek().isIdentifier(u"on")) {
            while (peek().isIdentifier(u"on")) {
                ExceptHandler handler;
                handler.pos = pos();
                next();
                QString name = expectIdentifier();
                if (acceptSymbol(u":")) {
                    handler.variable = name;
                    name = expectIdentifier();
                }
                handler.className = name;
                expectKeyword(u"do");
                handler.body = parseStatement();
                statement->handlers.push_back(std::move(handler));
                acceptSymbol(u";");
            }
            if (acceptKeyword(u"else"))
                statement->exceptBody = parseStatementsUntil({u"end"});
        } else {
            statement->exceptBody = parseStatementsUntil({u"end", u"finally"});
        }
    }
    if (acceptKeyword(u"finally"))
        statement->finallyBody = parseStatementsUntil({u"end"});
    else if (!statement->hasExcept)
        expected(QStringLiteral("'except' or 'finally'"));
    expectKeyword(u"end");
    return statement;
}

StmtPtr PascalParser::parseRaise()
{
    auto statement = std::make_unique<RaiseStmt>(pos());
    next();
    // A bare raise, where the statement ends, keeps no value.
    if (!atStatementEnd())
        statement->value = parseExpression();
    return statement;
}

// A parenthesised expression gives its inner node, with no node for the parentheses themselves.
// Any token not handled here fails with "Expected expression".
ExprPtr PascalParser::parsePrimary()
{
    const SourcePos at = pos();
    const Token &token = peek();
    switch (token.kind) {
    case TokenKind::Integer:
        return std::make_unique<LiteralExpr>(at, Literal::ofInteger(next().intValue()));
    case TokenKind::Float:
        return std::make_unique<LiteralExpr>(at, Literal::ofFloat(next().floatValue()));
    case TokenKind::String:
        return std::make_unique<LiteralExpr>(at, Literal::ofString(next().text()));
    case TokenKind::Keyword:
        if (token.lower() == u"nil") {
            next();
            return std::make_unique<LiteralExpr>(at, Literal::nil());
        }
        break;
    case TokenKind::Symbol:
        if (token.lower() == u"@") {
            next();
            // '@' takes a designator, that is a primary with its members, calls and indexes, so
            // "@A + 1" reads as (@A) + 1.
            return std::make_unique<AddressOfExpr>(at, parseDesignator());
        }
        if (token.lower() == u"[")
            return parseSet();
        if (token.lower() == u"(") {
            next();
            ExprPtr inner = parseExpression();
            expectSymbol(u")");
            return inner;
        }
        break;
    case TokenKind::Identifier: return std::make_unique<NameExpr>(at, next().text());
    default: break;
    }
    expected(QStringLiteral("expression"));
}

// Called at '['. "[]" is an empty set, and items are full expressions or ranges such as 'a'..'z'.
ExprPtr PascalParser::parseSet()
{
    auto set = std::make_unique<SetExpr>(pos());
    next();
    if (!acceptSymbol(u"]")) {
        do {
            ExprPtr low = parseExpression();
            ExprPtr high;
            if (acceptSymbol(u".."))
                high = parseExpression();
            set->items.emplace_back(std::move(low), std::move(high));
        } while (acceptSymbol(u","));
        expectSymbol(u"]");
    }
    return set;
}

} // namespace

void parsePascal(const QString &text, UnitAst &unit)
{
    // The dialect is set before the tokenizer runs, so the unit carries it even when tokenizing
    // fails.
    unit.dialect = Dialect::Pascal;
    PascalParser parser(text, unit);
    parser.parseUnit();
}

} // namespace quenvaris::platform::script
