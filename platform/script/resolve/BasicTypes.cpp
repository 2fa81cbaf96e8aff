#include "BasicTypes.h"

#include "platform/script/library/RuntimeLibrary.h"

#include "platform/core/FoldedHash.h"

#include <QHash>
#include <QSet>

#include <optional>
#include <unordered_map>
#include <unordered_set>

// Types for Basic's untyped DIM variables where the program shows them: a variable that only
// ever receives Integers (or only Doubles), that is given its first value before anything
// else reads it, and that is never passed on by reference, indexed or used as an object,
// runs as a typed one. Its values are the same as the untyped variable's would be.
namespace quenvaris::platform::script {

using namespace ast;

namespace {

// Integer or Double once known; Unknown while only assignments from itself were seen.
enum class Inferred : quint8 { Unknown, Integer, Double, None };

Inferred join(Inferred a, Inferred b)
{
    if (a == Inferred::Unknown)
        return b;
    if (b == Inferred::Unknown || a == b)
        return a;
    return Inferred::None;
}

void addExpr(std::vector<const Expr *> &to, const ExprPtr &e)
{
    if (e)
        to.push_back(e.get());
}

// The operands of an expression.
void exprChildren(const Expr &e, std::vector<const Expr *> &to)
{
    switch (e.kind) {
    case Expr::Kind::Member: addExpr(to, static_cast<const MemberExpr &>(e).object); break;
    case Expr::Kind::Call:
        addExpr(to, static_cast<const CallExpr &>(e).callee);
        for (const ExprPtr &a : static_cast<const CallExpr &>(e).args)
            addExpr(to, a);
        break;
    case Expr::Kind::Index:
        addExpr(to, static_cast<const IndexExpr &>(e).base);
        for (const ExprPtr &a : static_cast<const IndexExpr &>(e).indices)
            addExpr(to, a);
        break;
    case Expr::Kind::Unary: addExpr(to, static_cast<const UnaryExpr &>(e).operand); break;
    case Expr::Kind::Binary:
        addExpr(to, static_cast<const BinaryExpr &>(e).left);
        addExpr(to, static_cast<const BinaryExpr &>(e).right);
        break;
    case Expr::Kind::Set:
        for (const auto &[low, high] : static_cast<const SetExpr &>(e).items) {
            addExpr(to, low);
            addExpr(to, high);
        }
        break;
    case Expr::Kind::AddressOf: addExpr(to, static_cast<const AddressOfExpr &>(e).operand); break;
    default: break;
    }
}

// The statements nested in a statement, and its own expressions.
void stmtChildren(const Stmt &s, std::vector<const Stmt *> &statements,
                  std::vector<const Expr *> &exprs)
{
    auto addStmt = [&](const StmtPtr &inner) {
        if (inner)
            statements.push_back(inner.get());
    };
    auto add = [&](const ExprPtr &e) { addExpr(exprs, e); };
    switch (s.kind) {
    case Stmt::Kind::Block:
        for (const StmtPtr &inner : static_cast<const BlockStmt &>(s).body)
            addStmt(inner);
        break;
    case Stmt::Kind::Expr: add(static_cast<const ExprStmt &>(s).expr); break;
    case Stmt::Kind::Assign:
        add(static_cast<const AssignStmt &>(s).target);
        add(static_cast<const AssignStmt &>(s).value);
        break;
    case Stmt::Kind::If: {
        const auto &i = static_cast<const IfStmt &>(s);
        add(i.condition);
        addStmt(i.thenBranch);
        addStmt(i.elseBranch);
        break;
    }
    case Stmt::Kind::Case: {
        const auto &c = static_cast<const CaseStmt &>(s);
        add(c.selector);
        for (const CaseBranch &branch : c.branches) {
            for (const CaseLabel &label : branch.labels) {
                add(label.value);
                add(label.high);
            }
            addStmt(branch.body);
        }
        addStmt(c.elseBranch);
        break;
    }
    case Stmt::Kind::For: {
        const auto &f = static_cast<const ForStmt &>(s);
        add(f.variable);
        add(f.from);
        add(f.to);
        add(f.step);
        addStmt(f.body);
        break;
    }
    case Stmt::Kind::While:
        add(static_cast<const WhileStmt &>(s).condition);
        addStmt(static_cast<const WhileStmt &>(s).body);
        break;
    case Stmt::Kind::Repeat:
        add(static_cast<const RepeatStmt &>(s).condition);
        addStmt(static_cast<const RepeatStmt &>(s).body);
        break;
    case Stmt::Kind::Exit: add(static_cast<const ExitStmt &>(s).value); break;
    case Stmt::Kind::Try: {
        const auto &t = static_cast<const TryStmt &>(s);
        addStmt(t.body);
        for (const ExceptHandler &handler : t.handlers)
            addStmt(handler.body);
        addStmt(t.exceptBody);
        addStmt(t.finallyBody);
        break;
    }
    case Stmt::Kind::Raise: add(static_cast<const RaiseStmt &>(s).value); break;
    case Stmt::Kind::With:
        add(static_cast<const WithStmt &>(s).object);
        addStmt(static_cast<const WithStmt &>(s).body);
        break;
    case Stmt::Kind::Declare: add(static_cast<const DeclareStmt &>(s).decl->init); break;
    case Stmt::Kind::ReDim:
        for (const ReDimStmt::Item &item : static_cast<const ReDimStmt &>(s).items) {
            add(item.variable);
            for (const auto &[low, high] : item.bounds) {
                add(low);
                add(high);
            }
        }
        break;
    default: break;
    }
}

// Every statement and every expression under the statement, walked with work lists rather
// than recursion (ELSEIF chains and long operator chains are deep).
template<class OnStmt, class OnExpr>
void walk(const Stmt &root, OnStmt &&onStmt, OnExpr &&onExpr)
{
    std::vector<const Stmt *> statements{&root};
    std::vector<const Expr *> exprs;
    while (!statements.empty() || !exprs.empty()) {
        if (!exprs.empty()) {
            const Expr *e = exprs.back();
            exprs.pop_back();
            onExpr(*e);
            exprChildren(*e, exprs);
            continue;
        }
        const Stmt *s = statements.back();
        statements.pop_back();
        onStmt(*s);
        stmtChildren(*s, statements, exprs);
    }
}

template<class F>
void forEachExpr(const Stmt &root, F &&visit)
{
    walk(root, [](const Stmt &) {}, visit);
}

template<class F>
void forEachStmt(const Stmt &root, F &&visit)
{
    walk(root, visit, [](const Expr &) {});
}

QString nameOf(const Expr *e)
{
    return e && e->kind == Expr::Kind::Name ? static_cast<const NameExpr *>(e)->name.toLower()
                                            : QString();
}

bool mentions(const Expr *e, const QString &name)
{
    std::vector<const Expr *> exprs;
    if (e)
        exprs.push_back(e);
    while (!exprs.empty()) {
        const Expr *at = exprs.back();
        exprs.pop_back();
        if (nameOf(at) == name)
            return true;
        exprChildren(*at, exprs);
    }
    return false;
}

// X = value without X in the value, or a FOR over X without X in its bounds.
bool givesFirstValue(const Stmt &s, const QString &name)
{
    if (s.kind == Stmt::Kind::Assign) {
        const auto &a = static_cast<const AssignStmt &>(s);
        return nameOf(a.target.get()) == name && !mentions(a.value.get(), name);
    }
    if (s.kind == Stmt::Kind::For) {
        const auto &f = static_cast<const ForStmt &>(s);
        return nameOf(f.variable.get()) == name && !mentions(f.from.get(), name)
               && !mentions(f.to.get(), name) && !mentions(f.step.get(), name);
    }
    return false;
}

bool mentionsIn(const Stmt &root, const QString &name)
{
    bool found = false;
    forEachExpr(root, [&](const Expr &e) { found = found || nameOf(&e) == name; });
    return found;
}

// Whether the statement gives the variable a value before anything in it reads it: it gives
// the first value, or it is a compound statement (a loop, an IF, a block) whose own
// expressions leave the variable alone and each of whose statements that mention it does so
// in turn (in a block, up to one that gives the first value). Each time such a statement runs
// it sets the variable before reading it; a jump out (EXIT, an error) leaves its reads behind.
bool setsBeforeReading(const Stmt &s, const QString &name, int depth = 0)
{
    if (givesFirstValue(s, name))
        return true;
    if (depth > 32 || s.kind == Stmt::Kind::Assign || s.kind == Stmt::Kind::Try)
        return false;
    std::vector<const Stmt *> inner;
    std::vector<const Expr *> exprs;
    stmtChildren(s, inner, exprs);
    if (std::any_of(exprs.begin(), exprs.end(), [&](const Expr *e) { return mentions(e, name); }))
        return false;
    bool mentioned = false;
    for (const Stmt *statement : inner) {
        if (!mentionsIn(*statement, name))
            continue;
        mentioned = true;
        if (s.kind == Stmt::Kind::Block && givesFirstValue(*statement, name))
            return true;
        if (!setsBeforeReading(*statement, name, depth + 1))
            return false;
    }
    return mentioned;
}

// What DIM X, or DIM A, X, B (a block of declarations), declares.
QSet<QString> declaredNames(const Stmt &s)
{
    QSet<QString> names;
    if (s.kind == Stmt::Kind::Declare) {
        names.insert(static_cast<const DeclareStmt &>(s).decl->names.front().first.toLower());
        return names;
    }
    if (s.kind != Stmt::Kind::Block)
        return names;
    const auto &block = static_cast<const BlockStmt &>(s);
    if (!std::all_of(block.body.begin(), block.body.end(),
                     [](const StmtPtr &d) { return d->kind == Stmt::Kind::Declare; }))
        return names;
    for (const StmtPtr &d : block.body)
        names.unite(declaredNames(*d));
    return names;
}

Inferred tagOf(const TypeSpec *spec)
{
    if (!spec || spec->isArray)
        return Inferred::None;
    const QString name = spec->name.toLower();
    if (name == u"integer" || name == u"long" || name == u"int64")
        return Inferred::Integer;
    if (name == u"double" || name == u"single")
        return Inferred::Double;
    return Inferred::None;
}

void addFixed(QHash<QString, Inferred> &fixed, const VarDecl &decl)
{
    for (const auto &[name, at] : decl.names)
        fixed.insert(name.toLower(), decl.type ? tagOf(decl.type.get()) : Inferred::None);
}

// The unit's routines and the types of its variables, gathered once for all its scopes.
struct UnitNames
{
    explicit UnitNames(const UnitAst &unit)
    {
        for (const auto &r : unit.routines)
            routines.insert(r->name.toLower(), r.get());
        for (const auto &decl : unit.globals)
            addFixed(globals, *decl);
    }

    QHash<QString, const RoutineDecl *> routines;
    QHash<QString, Inferred> globals;
};

class Scope
{
public:
    Scope(const UnitNames &unit, const RoutineDecl *routine)
        : m_routines(unit.routines)
        , m_globals(unit.globals)
    {
        if (routine) {
            for (const Param &p : routine->params)
                m_fixed.insert(p.name.toLower(), tagOf(p.type.get()));
            for (const auto &decl : routine->locals)
                addFixed(m_fixed, *decl);
        }
    }

    QHash<QString, Inferred> candidates;
    // What candidates hold before any assignment (parameters: what the call gave).
    QHash<QString, Inferred> seeds;

    Inferred typeOf(const Expr &e) const
    {
        switch (e.kind) {
        case Expr::Kind::Literal: {
            const Literal &v = static_cast<const LiteralExpr &>(e).value;
            return v.kind == Literal::Kind::Integer ? Inferred::Integer
                   : v.kind == Literal::Kind::Float ? Inferred::Double
                                                    : Inferred::None;
        }
        case Expr::Kind::Name: {
            const QString name = nameOf(&e);
            if (auto it = candidates.constFind(name); it != candidates.cend())
                return *it;
            return fixedType(name).value_or(Inferred::None);
        }
        case Expr::Kind::Unary: {
            const auto &u = static_cast<const UnaryExpr &>(e);
            return u.op == UnaryOp::Not ? Inferred::None : typeOf(*u.operand);
        }
        case Expr::Kind::Binary: return binaryType(static_cast<const BinaryExpr &>(e));
        case Expr::Kind::Call: {
            const auto &c = static_cast<const CallExpr &>(e);
            const QString name = nameOf(c.callee.get());
            if (name.isEmpty() || fixedType(name) || candidates.contains(name))
                return Inferred::None;
            if (const RoutineDecl *routine = m_routines.value(name))
                return routine->isFunction ? tagOf(routine->returnType.get()) : Inferred::None;
            if (const Builtin *builtin = findBuiltin(name, Dialect::Basic)) {
                if (builtin->result == TypeTag::Integer)
                    return Inferred::Integer;
                if (builtin->result == TypeTag::Double)
                    return Inferred::Double;
            }
            return Inferred::None;
        }
        default: return Inferred::None;
        }
    }

    // A variable is disqualified by any use other than reading its value or assigning it.
    void dropMisused(const Stmt &body)
    {
        forEachExpr(body, [&](const Expr &e) {
            switch (e.kind) {
            case Expr::Kind::Member:
                drop(nameOf(static_cast<const MemberExpr &>(e).object.get()));
                break;
            case Expr::Kind::Index:
                drop(nameOf(static_cast<const IndexExpr &>(e).base.get()));
                break;
            case Expr::Kind::AddressOf:
                drop(nameOf(static_cast<const AddressOfExpr &>(e).operand.get()));
                break;
            case Expr::Kind::Call: {
                const auto &c = static_cast<const CallExpr &>(e);
                const QString callee = nameOf(c.callee.get());
                drop(callee);
                const Builtin *builtin = callee.isEmpty() || m_routines.contains(callee)
                                             ? nullptr
                                             : findBuiltin(callee, Dialect::Basic);
                // A(I) on a variable indexes it: the indexes are read, never passed on.
                if (!builtin && !callee.isEmpty() && !m_routines.contains(callee)
                    && fixedType(callee))
                    break;
                const RoutineDecl *routine = m_routines.value(callee);
                for (size_t i = 0; i < c.args.size(); ++i) {
                    if (routine && takesCopy(*routine, i))
                        continue;
                    if (!builtin || (builtin->varArgs & (1u << i)))
                        drop(nameOf(c.args[i].get()));
                }
                break;
            }
            default: break;
            }
        });
        forEachStmt(body, [&](const Stmt &s) {
            if (s.kind == Stmt::Kind::ReDim) {
                for (const ReDimStmt::Item &item : static_cast<const ReDimStmt &>(s).items)
                    drop(nameOf(item.variable.get()));
            } else if (s.kind == Stmt::Kind::Try) {
                for (const ExceptHandler &handler : static_cast<const TryStmt &>(s).handlers)
                    drop(handler.variable.toLower());
            }
        });
    }

    // A value whose use the resolver settles by its declared type: the object of a WITH, what
    // a FOR EACH walks.
    void dropContainers(const Stmt &body)
    {
        forEachStmt(body, [&](const Stmt &s) {
            if (s.kind == Stmt::Kind::With)
                drop(nameOf(static_cast<const WithStmt &>(s).object.get()));
            else if (s.kind == Stmt::Kind::For && static_cast<const ForStmt &>(s).each)
                drop(nameOf(static_cast<const ForStmt &>(s).from.get()));
        });
    }

    // The first statement of the body that mentions the variable must give it its first value
    // (X = value, or a FOR over X), after its DIM, so it is never read before that. One walk
    // over the statements settles every candidate.
    void dropReadBeforeSet(const BlockStmt &body)
    {
        QSet<QString> undecided(candidates.keyBegin(), candidates.keyEnd());
        // The candidates' keys by their names as written anywhere.
        const std::vector<QString> keys(candidates.keyBegin(), candidates.keyEnd());
        std::unordered_map<QStringView, const QString *, FoldedHash, FoldedEqual> keyOf;
        for (const QString &key : keys)
            keyOf.emplace(QStringView(key), &key);
        QSet<QString> declared;
        QSet<QString> accepted;
        // Accepted for a value given inside the statement that first mentions them: every later
        // statement that mentions them must give it too, until one gives it outright. Looked for
        // a bounded number of times, each costing a walk of its statement per level.
        QSet<QString> nested;
        int nestedChecks = 0;
        constexpr int maxNestedChecks = 256;
        for (const StmtPtr &s : body.body) {
            if (undecided.isEmpty() && nested.isEmpty())
                break;
            QSet<QString> mentioned;
            forEachExpr(*s, [&](const Expr &e) {
                if (e.kind != Expr::Kind::Name)
                    return;
                const auto it = keyOf.find(QStringView(static_cast<const NameExpr &>(e).name));
                if (it != keyOf.end())
                    mentioned.insert(*it->second);
            });
            const QSet<QString> declaring = declaredNames(*s);
            for (const QString &name : declaring) {
                if (undecided.contains(name))
                    declared.insert(name);
            }
            for (const QString &name : mentioned) {
                if (nested.contains(name)) {
                    if (givesFirstValue(*s, name)) {
                        nested.remove(name);
                    } else if (nestedChecks >= maxNestedChecks || !setsBeforeReading(*s, name)) {
                        nested.remove(name);
                        accepted.remove(name);
                    }
                    ++nestedChecks;
                    continue;
                }
                if (declaring.contains(name) || !undecided.remove(name))
                    continue;
                if (!declared.contains(name))
                    continue;
                if (givesFirstValue(*s, name)) {
                    accepted.insert(name);
                } else if (nestedChecks < maxNestedChecks) {
                    ++nestedChecks;
                    if (setsBeforeReading(*s, name)) {
                        accepted.insert(name);
                        nested.insert(name);
                    }
                }
            }
        }
        for (auto it = candidates.begin(); it != candidates.end();)
            it = accepted.contains(it.key()) ? std::next(it) : candidates.erase(it);
    }

    // What each candidate receives, until nothing changes.
    void settle(const Stmt &body)
    {
        for (bool changed = true; changed && !candidates.isEmpty();) {
            changed = false;
            QHash<QString, Inferred> next;
            for (auto it = candidates.cbegin(); it != candidates.cend(); ++it)
                next.insert(it.key(), seeds.value(it.key(), Inferred::Unknown));
            forEachStmt(body, [&](const Stmt &s) {
                if (s.kind == Stmt::Kind::Assign) {
                    const auto &a = static_cast<const AssignStmt &>(s);
                    const QString name = nameOf(a.target.get());
                    if (next.contains(name))
                        next[name] = join(next[name], typeOf(*a.value));
                } else if (s.kind == Stmt::Kind::For) {
                    const auto &f = static_cast<const ForStmt &>(s);
                    const QString name = nameOf(f.variable.get());
                    if (next.contains(name) && f.each) {
                        next[name] = Inferred::None;
                    } else if (next.contains(name)) {
                        Inferred t = join(typeOf(*f.from), typeOf(*f.to));
                        if (f.step)
                            t = join(t, typeOf(*f.step));
                        next[name] = join(next[name], t);
                    }
                }
            });
            for (auto it = next.cbegin(); it != next.cend(); ++it) {
                if (it.value() == Inferred::None) {
                    candidates.remove(it.key());
                    changed = true;
                } else if (candidates.value(it.key()) != it.value()) {
                    candidates[it.key()] = it.value();
                    changed = true;
                }
            }
        }
        for (auto it = candidates.begin(); it != candidates.end();)
            it = it.value() == Inferred::Unknown ? candidates.erase(it) : std::next(it);
    }

private:
    // A parameter or local hides a unit variable of the same name.
    std::optional<Inferred> fixedType(const QString &name) const
    {
        if (auto it = m_fixed.constFind(name); it != m_fixed.cend())
            return *it;
        if (auto it = m_globals.constFind(name); it != m_globals.cend())
            return *it;
        return std::nullopt;
    }

public:
    // A parameter that the body being inferred holds as the kind.
    void fix(const QString &name, Inferred kind) { m_fixed.insert(name, kind); }

private:
    // An untyped value parameter gets a copy of what it is given.
    static bool takesCopy(const RoutineDecl &routine, size_t i)
    {
        return i < routine.params.size() && routine.params[i].mode == ParamMode::Value
               && !routine.params[i].type;
    }

    void drop(const QString &name)
    {
        if (!name.isEmpty())
            candidates.remove(name);
    }

    // Walks the left operands in a loop: a chain of thousands of terms is not deep here either.
    Inferred binaryType(const BinaryExpr &e) const
    {
        std::vector<const BinaryExpr *> chain;
        const Expr *leaf = &e;
        while (leaf->kind == Expr::Kind::Binary) {
            chain.push_back(static_cast<const BinaryExpr *>(leaf));
            leaf = chain.back()->left.get();
        }
        Inferred type = typeOf(*leaf);
        for (auto it = chain.rbegin(); it != chain.rend() && type != Inferred::None; ++it)
            type = operatorType((*it)->op, type, typeOf(*(*it)->right));
        return type;
    }

    static Inferred operatorType(BinaryOp op, Inferred l, Inferred r)
    {
        if (l == Inferred::None || r == Inferred::None)
            return Inferred::None;
        switch (op) {
        case BinaryOp::Add:
        case BinaryOp::Sub:
        case BinaryOp::Mul:
            if (l == Inferred::Double || r == Inferred::Double)
                return Inferred::Double;
            return l == Inferred::Unknown || r == Inferred::Unknown ? Inferred::Unknown
                                                                   : Inferred::Integer;
        case BinaryOp::Divide:
        case BinaryOp::Power: return Inferred::Double;
        case BinaryOp::IntDiv:
        case BinaryOp::Mod: return Inferred::Integer;
        default: return Inferred::None;
        }
    }

    const QHash<QString, const RoutineDecl *> &m_routines;
    const QHash<QString, Inferred> &m_globals;
    QHash<QString, Inferred> m_fixed; // parameters and locals
};

// Under ON ERROR RESUME NEXT a failed X = value leaves X as it was: an untyped variable stays
// Empty, which a typed one cannot show.
bool resumesAfterErrors(const Stmt &body)
{
    bool resumes = false;
    forEachStmt(body, [&](const Stmt &s) {
        if (s.kind == Stmt::Kind::OnError && static_cast<const OnErrorStmt &>(s).resumeNext)
            resumes = true;
    });
    return resumes;
}

void inferScope(const UnitNames &unit, const RoutineDecl *routine,
                std::vector<std::shared_ptr<VarDecl>> &variables, const BlockStmt &body)
{
    const bool anyCandidate = std::any_of(variables.begin(), variables.end(), [](const auto &d) {
        return !d->type && !d->init && d->names.size() == 1;
    });
    if (!anyCandidate || resumesAfterErrors(body))
        return;
    Scope scope(unit, routine);
    for (const auto &decl : variables) {
        if (!decl->type && !decl->init && decl->names.size() == 1)
            scope.candidates.insert(decl->names.front().first.toLower(), Inferred::Unknown);
    }
    if (routine)
        scope.candidates.remove(routine->name.toLower());
    if (scope.candidates.isEmpty())
        return;
    scope.dropMisused(body);
    scope.dropReadBeforeSet(body);
    scope.settle(body);
    for (const auto &decl : variables) {
        const Inferred type
            = scope.candidates.value(decl->names.front().first.toLower(), Inferred::None);
        if (decl->type || decl->init || decl->names.size() != 1 || type == Inferred::None)
            continue;
        auto spec = std::make_shared<TypeSpec>();
        spec->pos = decl->pos;
        spec->name = type == Inferred::Integer ? QStringLiteral("Integer")
                                               : QStringLiteral("Double");
        spec->inferred = true;
        decl->type = std::move(spec);
    }
}

// Untyped value parameters that the body could hold as Integers (Doubles): never used other
// than as a value, and given nothing but Integers (Doubles). Such a parameter reads as a typed
// one does as long as it holds that kind, so a body compiled for the kind may run whenever
// the call passes it.
QSet<QString> paramsHolding(const UnitNames &unit, const RoutineDecl &routine, Inferred kind)
{
    Scope scope(unit, &routine);
    for (const Param &p : routine.params) {
        if (!p.type && p.mode == ParamMode::Value) {
            scope.candidates.insert(p.name.toLower(), kind);
            scope.seeds.insert(p.name.toLower(), kind);
        }
    }
    scope.candidates.remove(routine.name.toLower());
    if (scope.candidates.isEmpty())
        return {};
    scope.dropMisused(*routine.body);
    scope.dropContainers(*routine.body);
    scope.settle(*routine.body);
    QSet<QString> names;
    for (auto it = scope.candidates.cbegin(); it != scope.candidates.cend(); ++it) {
        if (it.value() == kind)
            names.insert(it.key());
    }
    return names;
}

bool isLoop(const Stmt &s)
{
    return s.kind == Stmt::Kind::For || s.kind == Stmt::Kind::While || s.kind == Stmt::Kind::Repeat;
}

// Whether a typed body would pay for its compile: the routine calls itself, or reads an
// untyped value parameter in a loop.
bool readsParamsOften(const RoutineDecl &routine)
{
    std::vector<QStringView> params;
    for (const Param &p : routine.params) {
        if (!p.type && p.mode == ParamMode::Value)
            params.push_back(p.name);
    }
    if (params.empty())
        return false;
    auto isName = [](const Expr *e, QStringView name) {
        return e && e->kind == Expr::Kind::Name
               && static_cast<const NameExpr *>(e)->name.compare(name, Qt::CaseInsensitive) == 0;
    };
    bool often = false;
    std::vector<const Stmt *> loops;
    walk(
        *routine.body,
        [&](const Stmt &s) {
            if (isLoop(s))
                loops.push_back(&s);
        },
        [&](const Expr &e) {
            if (e.kind == Expr::Kind::Call
                && isName(static_cast<const CallExpr &>(e).callee.get(), routine.name))
                often = true;
        });
    // A loop is met before the loops inside it, which its own walk covers.
    std::unordered_set<const Stmt *> covered;
    for (const Stmt *loop : loops) {
        if (often)
            break;
        if (covered.contains(loop))
            continue;
        walk(
            *loop,
            [&](const Stmt &s) {
                if (&s != loop && isLoop(s))
                    covered.insert(&s);
            },
            [&](const Expr &e) {
                if (std::any_of(params.begin(), params.end(), [&](QStringView p) {
                        return isName(&e, p);
                    }))
                    often = true;
            });
    }
    return often;
}

// The untyped locals that the body with the parameters typed as the kind may type, by the
// rules of the variables of any scope.
std::vector<TypedLocal> localsGiven(const UnitNames &unit,
                                    const RoutineDecl &routine,
                                    const QSet<QString> &params,
                                    Inferred kind)
{
    if (params.isEmpty() || resumesAfterErrors(*routine.body))
        return {};
    Scope scope(unit, &routine);
    for (const QString &name : params)
        scope.fix(name, kind);
    for (const auto &decl : routine.locals) {
        if (!decl->type && !decl->init && decl->names.size() == 1)
            scope.candidates.insert(decl->names.front().first.toLower(), Inferred::Unknown);
    }
    scope.candidates.remove(routine.name.toLower());
    if (scope.candidates.isEmpty())
        return {};
    scope.dropMisused(*routine.body);
    scope.dropReadBeforeSet(*routine.body);
    scope.settle(*routine.body);
    std::vector<TypedLocal> locals;
    for (auto it = scope.candidates.cbegin(); it != scope.candidates.cend(); ++it)
        locals.push_back({it.key(), it.value() == Inferred::Double});
    return locals;
}

void markTypedParams(const UnitNames &unit, RoutineDecl &routine)
{
    if (!readsParamsOften(routine))
        return;
    const QSet<QString> integers = paramsHolding(unit, routine, Inferred::Integer);
    const QSet<QString> doubles = paramsHolding(unit, routine, Inferred::Double);
    for (Param &p : routine.params) {
        p.integerWhenGiven = integers.contains(p.name.toLower());
        p.doubleWhenGiven = doubles.contains(p.name.toLower());
    }
    routine.localsWithIntegers = localsGiven(unit, routine, integers, Inferred::Integer);
    routine.localsWithDoubles = localsGiven(unit, routine, doubles, Inferred::Double);
}

} // namespace

void inferBasicTypes(UnitAst &unit)
{
    const UnitNames names(unit);
    // Whether a routine uses the unit variable, by its name ignoring case: the names of every
    // routine are looked up as written.
    std::unordered_map<QStringView, bool, FoldedHash, FoldedEqual> usedByRoutines;
    for (const auto &decl : unit.globals)
        usedByRoutines.emplace(QStringView(decl->names.front().first), false);
    for (auto &routine : unit.routines) {
        if (!routine->body)
            continue;
        inferScope(names, routine.get(), routine->locals, *routine->body);
        markTypedParams(names, *routine);
        forEachExpr(*routine->body, [&](const Expr &e) {
            if (e.kind != Expr::Kind::Name)
                return;
            const auto it = usedByRoutines.find(QStringView(static_cast<const NameExpr &>(e).name));
            if (it != usedByRoutines.end())
                it->second = true;
        });
    }
    // A unit variable that a routine uses may be read before the main block sets it.
    std::vector<std::shared_ptr<VarDecl>> mainOnly;
    for (const auto &decl : unit.globals) {
        if (!usedByRoutines.at(QStringView(decl->names.front().first)))
            mainOnly.push_back(decl);
    }
    if (unit.main)
        inferScope(names, nullptr, mainOnly, *unit.main);
}

} // namespace quenvaris::platform::script
