#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

// The syntax tree that both front ends produce. It holds only what was written; the resolver
// binds its names and builds the evaluator's nodes from it.
namespace quenvaris::platform::script::ast {

enum class Dialect { Pascal, Basic };

struct SourcePos
{
    int line = 0;
    int column = 0;
};

enum class BinaryOp {
    Add,
    Sub,
    Mul,
    Divide,
    IntDiv,
    Mod,
    Power,
    Concat, // Concat: Basic's &
    And,
    Or,
    Xor,
    Eqv, // Basic's Eqv and Imp
    Imp,
    Shl,
    Shr,
    Eq,
    Ne,
    Lt,
    Le,
    Gt,
    Ge,
    In,
    Is,
    As,
};
enum class UnaryOp { Neg, Plus, Not };

struct Expr;
struct Stmt;
using ExprPtr = std::unique_ptr<Expr>;
using StmtPtr = std::unique_ptr<Stmt>;

struct TypeSpec
{
    QString name; // empty for an array type
    SourcePos pos;
    bool isArray = false;
    std::vector<std::pair<ExprPtr, ExprPtr>> bounds; // none for a dynamic array
    std::unique_ptr<TypeSpec> element;
    bool inferred = false; // Basic's untyped variable that the program shows to be typed
};

struct Expr
{
    enum class Kind { Literal, Name, Member, Call, Index, Unary, Binary, Set, AddressOf };
    explicit Expr(Kind k, SourcePos p)
        : kind(k)
        , pos(p)
    {}
    virtual ~Expr() = default;
    const Kind kind;
    SourcePos pos;
};

// A constant as written; the resolver makes the run-time value of it.
struct Literal
{
    enum class Kind : quint8 { Integer, Float, String, Nil };
    Kind kind = Kind::Nil;
    qint64 integer = 0;
    double real = 0.0;
    QString text;

    static Literal ofInteger(qint64 v) { return {Kind::Integer, v, 0.0, {}}; }
    static Literal ofFloat(double v) { return {Kind::Float, 0, v, {}}; }
    static Literal ofString(QString v) { return {Kind::String, 0, 0.0, std::move(v)}; }
    static Literal nil() { return {}; }
};

struct LiteralExpr : Expr
{
    LiteralExpr(SourcePos p, Literal v)
        : Expr(Kind::Literal, p)
        , value(std::move(v))
    {}
    Literal value;
};

struct NameExpr : Expr
{
    NameExpr(SourcePos p, QString n)
        : Expr(Kind::Name, p)
        , name(std::move(n))
    {}
    QString name;
};

struct MemberExpr : Expr
{
    MemberExpr(SourcePos p, ExprPtr o, QString n)
        : Expr(Kind::Member, p)
        , object(std::move(o))
        , name(std::move(n))
    {}
    ExprPtr object;
    QString name;
};

// f(a, b) in both dialects; in Basic also a(i) on an array, which the resolver tells apart.
struct CallExpr : Expr
{
    CallExpr(SourcePos p, ExprPtr c)
        : Expr(Kind::Call, p)
        , callee(std::move(c))
    {}
    ExprPtr callee;
    std::vector<ExprPtr> args;
};

struct IndexExpr : Expr
{
    IndexExpr(SourcePos p, ExprPtr b)
        : Expr(Kind::Index, p)
        , base(std::move(b))
    {}
    ExprPtr base;
    std::vector<ExprPtr> indices;
};

struct UnaryExpr : Expr
{
    UnaryExpr(SourcePos p, UnaryOp o, ExprPtr e)
        : Expr(Kind::Unary, p)
        , op(o)
        , operand(std::move(e))
    {}
    UnaryOp op;
    ExprPtr operand;
};

struct BinaryExpr : Expr
{
    BinaryExpr(SourcePos p, BinaryOp o, ExprPtr l, ExprPtr r)
        : Expr(Kind::Binary, p)
        , op(o)
        , left(std::move(l))
        , right(std::move(r))
    {}
    // A chain of thousands of terms leans left: unlink it in a loop rather than letting each
    // term's destructor run the next.
    ~BinaryExpr() override
    {
        while (left && left->kind == Kind::Binary) {
            ExprPtr inner = std::move(static_cast<BinaryExpr &>(*left).left);
            left = std::move(inner);
        }
    }
    BinaryOp op;
    ExprPtr left;
    ExprPtr right;
};

// [a, b, 1..5]: sets and open-array arguments
struct SetExpr : Expr
{
    explicit SetExpr(SourcePos p)
        : Expr(Kind::Set, p)
    {}
    std::vector<std::pair<ExprPtr, ExprPtr>> items; // second is set for a range
};

struct AddressOfExpr : Expr
{
    AddressOfExpr(SourcePos p, ExprPtr e)
        : Expr(Kind::AddressOf, p)
        , operand(std::move(e))
    {}
    ExprPtr operand;
};

struct VarDecl
{
    SourcePos pos;
    std::vector<std::pair<QString, SourcePos>> names;
    std::shared_ptr<TypeSpec> type; // null: Variant
    ExprPtr init;
};

struct ConstDecl
{
    SourcePos pos;
    QString name;
    std::shared_ptr<TypeSpec> type;
    ExprPtr value;
};

struct Stmt
{
    enum class Kind {
        Block,
        Expr,
        Assign,
        If,
        Case,
        For,
        While,
        Repeat,
        Exit,
        Break,
        Continue,
        Try,
        Raise,
        Declare,
        ReDim,
        OnError,
        With,
    };
    explicit Stmt(Kind k, SourcePos p)
        : kind(k)
        , pos(p)
    {}
    virtual ~Stmt() = default;
    const Kind kind;
    SourcePos pos;
};

struct BlockStmt : Stmt
{
    explicit BlockStmt(SourcePos p)
        : Stmt(Kind::Block, p)
    {}
    std::vector<StmtPtr> body;
};

struct ExprStmt : Stmt
{
    ExprStmt(SourcePos p, ExprPtr e)
        : Stmt(Kind::Expr, p)
        , expr(std::move(e))
    {}
    ExprPtr expr;
};

struct AssignStmt : Stmt
{
    AssignStmt(SourcePos p, ExprPtr t, ExprPtr v)
        : Stmt(Kind::Assign, p)
        , target(std::move(t))
        , value(std::move(v))
    {}
    ExprPtr target;
    ExprPtr value;
};

struct IfStmt : Stmt
{
    explicit IfStmt(SourcePos p)
        : Stmt(Kind::If, p)
    {}
    // A long ELSEIF chain nests in its else branches: unlinked in a loop, like BinaryExpr.
    ~IfStmt() override
    {
        while (elseBranch && elseBranch->kind == Kind::If) {
            StmtPtr inner = std::move(static_cast<IfStmt &>(*elseBranch).elseBranch);
            elseBranch = std::move(inner);
        }
    }
    ExprPtr condition;
    StmtPtr thenBranch;
    StmtPtr elseBranch;
};

struct CaseLabel
{
    ExprPtr value;
    ExprPtr high;                       // a range value..high
    std::optional<BinaryOp> comparison; // Basic's CASE IS > value
};

struct CaseBranch
{
    std::vector<CaseLabel> labels;
    StmtPtr body;
};

struct CaseStmt : Stmt
{
    explicit CaseStmt(SourcePos p)
        : Stmt(Kind::Case, p)
    {}
    ExprPtr selector;
    std::vector<CaseBranch> branches;
    StmtPtr elseBranch;
};

// The kinds of loop that Basic's EXIT and CONTINUE name; Pascal's Break names none.
enum class LoopKind : quint8 { Any, For, Do, While };

struct ForStmt : Stmt
{
    explicit ForStmt(SourcePos p)
        : Stmt(Kind::For, p)
    {}
    ExprPtr variable;
    ExprPtr from; // the array or list of FOR EACH
    ExprPtr to;   // null for FOR EACH
    ExprPtr step; // Basic's STEP; null: 1
    bool downTo = false;
    bool each = false; // Basic's FOR EACH variable IN from
    StmtPtr body;
};

// while/WHILE and DO WHILE/UNTIL ... LOOP; `negate` turns the test into an until.
struct WhileStmt : Stmt
{
    explicit WhileStmt(SourcePos p)
        : Stmt(Kind::While, p)
    {}
    ExprPtr condition; // null: loop forever
    bool negate = false;
    LoopKind loop = LoopKind::While; // Do for Basic's DO WHILE ... LOOP
    StmtPtr body;
};

// repeat ... until and DO ... LOOP WHILE/UNTIL: the test follows the body.
struct RepeatStmt : Stmt
{
    explicit RepeatStmt(SourcePos p)
        : Stmt(Kind::Repeat, p)
    {}
    StmtPtr body;
    ExprPtr condition;
    SourcePos conditionPos; // of "until", "LOOP WHILE": where errors of the test are reported
    bool untilTrue = true;
};

struct ExitStmt : Stmt
{
    explicit ExitStmt(SourcePos p)
        : Stmt(Kind::Exit, p)
    {}
    ExprPtr value; // Exit(value), RETURN value
};

struct JumpStmt : Stmt
{
    JumpStmt(Kind k, SourcePos p, LoopKind l = LoopKind::Any)
        : Stmt(k, p)
        , loop(l)
    {}
    LoopKind loop; // the innermost loop of this kind is the one left or continued
};

struct ExceptHandler
{
    SourcePos pos;
    QString variable;  // on E: EClass do; empty without a variable
    QString className; // empty: catches everything
    StmtPtr body;
};

struct TryStmt : Stmt
{
    explicit TryStmt(SourcePos p)
        : Stmt(Kind::Try, p)
    {}
    StmtPtr body;
    bool hasExcept = false;
    std::vector<ExceptHandler> handlers;
    StmtPtr exceptBody; // the plain except part, or the else after the handlers
    StmtPtr finallyBody;
};

struct RaiseStmt : Stmt
{
    explicit RaiseStmt(SourcePos p)
        : Stmt(Kind::Raise, p)
    {}
    ExprPtr value; // null: raise the exception being handled again
};

// Basic's DIM: the variable belongs to the enclosing routine (or the unit); the statement
// gives it its initial value, or its array, where it stands.
struct DeclareStmt : Stmt
{
    DeclareStmt(SourcePos p, std::shared_ptr<VarDecl> d)
        : Stmt(Kind::Declare, p)
        , decl(std::move(d))
    {}
    std::shared_ptr<VarDecl> decl;
};

// Basic's REDIM [PRESERVE] a(bounds), b(bounds): new arrays for declared variables.
struct ReDimStmt : Stmt
{
    explicit ReDimStmt(SourcePos p)
        : Stmt(Kind::ReDim, p)
    {}
    struct Item
    {
        ExprPtr variable;
        std::vector<std::pair<ExprPtr, ExprPtr>> bounds;
    };
    bool preserve = false;
    std::vector<Item> items;
};

// Basic's ON ERROR RESUME NEXT (an error skips to the next statement of the routine, leaving
// its number and text in Err) and ON ERROR GOTO 0 (errors stop the routine again).
struct OnErrorStmt : Stmt
{
    OnErrorStmt(SourcePos p, bool resume)
        : Stmt(Kind::OnError, p)
        , resumeNext(resume)
    {}
    bool resumeNext;
};

// Pascal's with Object do Statement: the object's members are names in the statement.
// Basic's WITH Object ... END WITH: .Member in the block is a member of the object, read
// through a name no program can write.
inline QString withObjectName()
{
    return QStringLiteral("<with>");
}
struct WithStmt : Stmt
{
    explicit WithStmt(SourcePos p)
        : Stmt(Kind::With, p)
    {}
    ExprPtr object;
    StmtPtr body;
};

enum class ParamMode { Value, Var, Const, Out };

struct Param
{
    SourcePos pos;
    QString name;
    ParamMode mode = ParamMode::Value;
    std::shared_ptr<TypeSpec> type;
    ExprPtr defaultValue;
    // Basic: an untyped value parameter that the body only reads as a value or gives
    // Integers (Doubles). The routine also gets a body with it as an Integer (a Double), run
    // when a call passes one.
    bool integerWhenGiven = false;
    bool doubleWhenGiven = false;
};

// Basic: an untyped local that a routine's body for typed parameters holds as an Integer or
// a Double.
struct TypedLocal
{
    QString name; // lower case
    bool isDouble = false;
};

struct RoutineDecl
{
    SourcePos pos;
    SourcePos endPos;
    QString name;
    bool isFunction = false;
    std::vector<Param> params;
    std::shared_ptr<TypeSpec> returnType;
    std::vector<std::shared_ptr<VarDecl>> locals;
    std::vector<ConstDecl> consts;
    std::unique_ptr<BlockStmt> body;
    bool forward = false; // a heading declared forward; the body follows later
    // Basic: the untyped locals typed in the body for Integer (Double) parameters.
    std::vector<TypedLocal> localsWithIntegers;
    std::vector<TypedLocal> localsWithDoubles;
};

struct UsesEntry
{
    SourcePos pos;
    QString name;
};

struct FormDirective
{
    SourcePos pos;
    QString className;
    QString formFile;
};

struct UnitAst
{
    QString name;
    Dialect dialect = Dialect::Pascal;
    std::optional<FormDirective> form;
    std::vector<UsesEntry> uses;
    std::vector<std::shared_ptr<VarDecl>> globals;
    std::vector<ConstDecl> consts;
    std::vector<std::unique_ptr<RoutineDecl>> routines;
    // Pascal: the names of the routines declared forward, whose bodies take their parameters.
    QStringList forwardNames;
    std::unique_ptr<BlockStmt> main;
};

} // namespace quenvaris::platform::script::ast
