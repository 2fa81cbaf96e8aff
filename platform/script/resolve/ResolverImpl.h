#pragma once

#include "platform/script/host/HostBridge.h"
#include "platform/script/resolve/Resolver.h"
#include "platform/script/run/ExprNodes.h"
#include "platform/script/run/Program.h"
#include "platform/script/run/StmtNodes.h"
#include "platform/script/syntax/Ast.h"

#include <QHash>

#include <optional>

// The resolver's working state, shared by its files: Resolver.cpp (declarations, name lookup,
// routines), ResolveExpressions.cpp and ResolveStatements.cpp.
namespace quenvaris::platform::script {

struct Builtin;

TypeTag typeTagOfName(const QString &lower, bool *known);
TypeTag typeTagOfValue(const Value &value);
// A published property or invokable method of the class by that name (any case), or Free.
bool classHasMember(const QMetaObject *meta, const QString &member);

// The operators of a chain leaning left (a + b - c), innermost first, up to an operand that is
// no such operator (or is a class test).
std::vector<const ast::BinaryExpr *> leftChain(const ast::BinaryExpr &e);

struct LocalVar
{
    int slot = 0;
    TypeInfo type;
    bool byRef = false;
    std::optional<Value> constant;
};

// The routine whose body is being resolved.
struct RoutineScope
{
    Routine *routine = nullptr;
    std::vector<QHash<QString, LocalVar>> scopes;
    QString functionName; // lower case; assigning to it sets the result
    std::vector<ast::LoopKind> loops; // the loops around the statement, innermost last
    // The objects of the with statements around the statement, innermost last: the slot that
    // holds each and its class where the declarations tell it (null: known when it runs).
    struct With
    {
        int slot = -1;
        const QMetaObject *meta = nullptr;
        const HostBridge::ClassEntry *entry = nullptr;
    };
    std::vector<With> withs;
};

struct Binding
{
    enum class Kind {
        None,
        Local,
        Global,
        Constant,
        Routine,
        Builtin,
        HostObject,
        HostClass,
        ExceptionClass,
        Unit,
        Self,
        FormMember,
    };
    Kind kind = Kind::None;
    LocalVar local;
    Value *global = nullptr;
    TypeInfo type;
    Value constant;
    const Routine *routine = nullptr;
    const Builtin *builtin = nullptr;
    const HostBridge::ObjectEntry *object = nullptr;
    const HostBridge::ClassEntry *hostClass = nullptr;
    CompiledUnit *unitRef = nullptr;
    QString name;
};

struct Resolver::Impl
{
    Program &program;
    CompiledUnit &unit;
    const ast::UnitAst &ast;
    UnitProvider provider;
    HostBridge &host;
    RoutineScope *current = nullptr;
    std::vector<const ast::RoutineDecl *> routineDecls;

    Impl(Program &p, CompiledUnit &u, const ast::UnitAst &a, UnitProvider pr)
        : program(p)
        , unit(u)
        , ast(a)
        , provider(std::move(pr))
        , host(p.host())
    {}

    [[noreturn]] void error(ast::SourcePos at, const QString &message) const;

    bool isPascal() const { return unit.dialect == ast::Dialect::Pascal; }

    // Declared types: a class the host knows holds objects; other unknown names (enumeration
    // types such as TCloseAction, classes not registered) hold any value.
    TypeInfo typeOf(const ast::TypeSpec *spec) const;

    bool isClassName(const QString &name) const;

    // ---- declarations --------------------------------------------------------------
    void addSymbol(const QString &name, ast::SourcePos at, UnitSymbol symbol);

    void declare();

    Value coerceAt(Value value, TypeTag tag, ast::SourcePos at) const;

    // A declared constant's value, of its declared type; a typed array constant gets its
    // bounds and element type.
    Value constantOf(const ast::ConstDecl &decl);
    Value shapedArray(Value value, const ast::TypeSpec &type, size_t dimension,
                      ast::SourcePos at);

    // Constants are computed when the unit compiles.
    Value foldConstant(const ast::Expr &expr);

    template<class F>
    Value guarded(ast::SourcePos at, F &&f) const
    {
        try {
            return f();
        } catch (const ScriptException &failure) {
            error(at, failure.message());
        }
    }

    Value callPure(const Builtin &builtin, std::vector<Value> args, ast::SourcePos at);

    // ---- name lookup ------------------------------------------------------------------
    Binding fromUnitSymbol(CompiledUnit &owner, const UnitSymbol &symbol, const QString &name);

    std::optional<Binding> lookupIn(CompiledUnit &owner, const QString &name);

    const HostBridge::ClassEntry *formClass() const;

    // A member of the unit's form known before it runs: a component from the form file, or a
    // property or method of the form class.
    bool isStaticFormMember(const QString &name) const;

    Binding lookup(const QString &name);

    [[noreturn]] void undeclared(ast::SourcePos at, const QString &name) const;

    // ---- expressions -------------------------------------------------------------------
    ExprNodePtr variableNode(const Binding &b);

    ExprNodePtr formMember(const QString &name);

    // A bare name where a value is wanted.
    ExprNodePtr nameValue(const QString &name, ast::SourcePos at);

    static bool needsArguments(const Routine &routine);

    ExprNodePtr expr(const ast::Expr &e);

    TypeInfo staticType(const ast::Expr &e);

    ExprNodePtr indexNode(const ast::Expr &base, const std::vector<ast::ExprPtr> &indices);
    StmtNodePtr withStatement(const ast::WithStmt &w);
    // The object of a with statement around that has a member of this name, as a node that
    // reads it; null when none has.
    ExprNodePtr withObjectFor(const QString &name);
    // High(Integer), Low(Byte) and the other bounds of ordinal types; none for a value.
    std::optional<Value> typeBound(const Builtin &builtin, const std::vector<ast::ExprPtr> &args);
    // A member of a variable of one of the library's classes (TStringList) that the class
    // does not have is refused when the unit compiles.
    void checkLibraryMember(const QString &className, const QString &member,
                            ast::SourcePos at) const;
    // In Basic, a variable or element that may hold an array is read as a copy of it.
    ExprNodePtr valueCopy(ExprNodePtr node) const;

    ExprNodePtr unary(const ast::UnaryExpr &e);

    ExprNodePtr binary(const ast::BinaryExpr &e);

    // The node of one operator whose operands are resolved.
    ExprNodePtr binaryNode(const ast::BinaryExpr &e, ExprNodePtr l, ExprNodePtr r);
    // A chain of joins of texts as one node; null (the parts left as they are) for any other.
    ExprNodePtr concatNode(const std::vector<const ast::BinaryExpr *> &chain,
                           std::vector<ExprNodePtr> &parts);

    void checkArgCount(const Builtin &builtin, int count, ast::SourcePos at) const;

    ExprNodePtr builtinCall(const Builtin &builtin, const std::vector<ast::ExprPtr> &args,
                            ast::SourcePos at);

    ExprNodePtr routineCall(const Routine &routine, const std::vector<ast::ExprPtr> &args,
                            ast::SourcePos at);

    // Integer(x), String(x), TButton(Sender)
    ExprNodePtr conversion(const QString &typeName, const std::vector<ast::ExprPtr> &args,
                           ast::SourcePos at, bool *handled);

    ExprNodePtr call(const ast::CallExpr &e);

    // Object.Name, Unit2.Name, TForm2.Create(Owner), Exception.Create('text'),
    // Object.Method(args)
    ExprNodePtr member(const ast::MemberExpr &e, const std::vector<ast::ExprPtr> &args,
                       bool called);

    ExprNodePtr nameValueOf(const Binding &b, ast::SourcePos at);

    ExprNodePtr variableOrConst(const Binding &b);

    ExprNodePtr indexOrFail(ExprNodePtr base, const std::vector<ast::ExprPtr> &args,
                            ast::SourcePos at);

    // ---- statements --------------------------------------------------------------------
    StmtNodePtr located(StmtNodePtr node, ast::SourcePos at);

    // Blocks keep no place of their own: errors are placed by the statements inside.
    StmtNodePtr statement(const ast::Stmt &s);

    StmtNodePtr optionalStatement(const ast::StmtPtr &s);

    StmtNodePtr block(const ast::BlockStmt &b);

    // A block of one statement runs as that statement (routine bodies, begin ... end).
    StmtNodePtr statementOrBlock(const ast::BlockStmt &b);

    StmtNodePtr statementNode(const ast::Stmt &s);

    StmtNodePtr loopBody(const ast::StmtPtr &body, ast::LoopKind kind);
    StmtNodePtr jump(const ast::JumpStmt &jump);

    StmtNodePtr exprStatement(const ast::Expr &e);

    ExprNodePtr assignTarget(const ast::Expr &target);

    // The parts after the variable in s := s + a + b (or s = s & a & b), or nothing.
    bool appendParts(const ast::Expr &value, const QString &name, ast::BinaryOp &op,
                     std::vector<const ast::Expr *> &parts);

    StmtNodePtr assignment(const ast::Expr &target, const ast::Expr &value);

    StmtNodePtr caseStatement(const ast::CaseStmt &c);

    StmtNodePtr forStatement(const ast::ForStmt &f);

    StmtNodePtr exitStatement(const ast::ExitStmt &e);

    StmtNodePtr tryStatement(const ast::TryStmt &t);

    // What a declaration with an initial value or an array type stores when it runs.
    StmtNodePtr initialiser(const ast::VarDecl &decl, bool always);

    StmtNodePtr declaration(const ast::VarDecl &decl);

    StmtNodePtr reDim(const ast::ReDimStmt &r);

    int newSlot(TypeTag type);
    // Bodies for the parameters marked integerWhenGiven and doubleWhenGiven, resolved in the
    // scopes declared before the body, with the body as written behind a check of the
    // arguments.
    void addTypedBodies(Routine &routine,
                        const ast::RoutineDecl &decl,
                        const std::vector<QHash<QString, LocalVar>> &declared);
    TypedEntryNode::Typed typedBody(const ast::RoutineDecl &decl,
                                    const std::vector<QHash<QString, LocalVar>> &declared,
                                    TypeTag tag);

    void declareLocal(const QString &name, ast::SourcePos at, LocalVar var);

    void resolveRoutine(Routine &routine, const ast::RoutineDecl &decl);

    void resolveMain();

    void resolve();
};

} // namespace quenvaris::platform::script
