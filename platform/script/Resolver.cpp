/*
 * Compiles one parsed unit into executable node trees in two passes that must run in order.
 * declare() enters every unit-level constant, global and routine signature into the CompiledUnit's
 * symbol table and fills the global slots with default values; resolve() then links the used units
 * through the provider, builds each routine body and the main block. Name lookup follows one fixed
 * order, from the routine's own scopes out to the host's classes and enumerators. Where both
 * operand tags are known at compile time, typed integer or float nodes are chosen instead of
 * dynamic ones. Every failure is thrown as a compile-kind ScriptException carrying the unit name
 * and the source position.
 */
#include "Resolver.h"

#include "ExprNodes.h"
#include "HostBridge.h"
#include "HostNodes.h"
#include "RuntimeLibrary.h"
#include "StmtNodes.h"

#include "platform/core/Component.h"

#include <QMetaMethod>
#include <QMetaProperty>

namespace quenvaris::platform::script {

using namespace ast;

namespace {

// Maps a lower-case type name to its tag through a table built once on first use. The caller must
// lower the name first because every key is lower case: "LongInt" has to arrive as "longint" to
// give Integer. An unknown name sets *known to false and returns Object, so callers decide whether
// it is really a class.
TypeTag tagOfName(const QString &lower, bool *known)
{
    static const QHash<QString, TypeTag> names = [] {
        QHash<QString, TypeTag> map;
        for (const char *n : {"integer", "int64", "longint", "cardinal", "word", "byte", "shortint",
                              "smallint", "longword", "nativeint", "uint64", "long", "short"})
            map.insert(QLatin1String(n), TypeTag::Integer);
        for (const char *n : {"double", "real", "single", "extended", "currency", "tdatetime",
                              "tdate", "ttime", "decimal", "date"})
            map.insert(QLatin1String(n), TypeTag::Double);
        for (const char *n : {"boolean", "bytebool", "wordbool", "longbool", "bool"})
            map.insert(QLatin1String(n), TypeTag::Boolean);
        for (const char *n : {"string", "ansistring", "widestring", "unicodestring", "shortstring",
                              "char", "widechar", "ansichar", "pchar"})
            map.insert(QLatin1String(n), TypeTag::String);
        for (const char *n : {"variant", "olevariant"})
            map.insert(QLatin1String(n), TypeTag::Variant);
        return map;
    }();
    const auto it = names.constFind(lower);
    *known = it != names.cend();
    return *known ? *it : TypeTag::Object;
}

// Any value kind not listed here, such as an empty value, is treated as Variant.
TypeTag tagOfValue(const Value &v)
{
    switch (v.kind()) {
    case Value::Kind::Integer: return TypeTag::Integer;
    case Value::Kind::Double: return TypeTag::Double;
    case Value::Kind::Boolean: return TypeTag::Boolean;
    case Value::Kind::String: return TypeTag::String;
    case Value::Kind::Object: return TypeTag::Object;
    case Value::Kind::Array: return TypeTag::Array;
    default: return TypeTag::Variant;
    }
}

bool isNumeric(TypeTag t)
{
    return t == TypeTag::Integer || t == TypeTag::Double;
}

// Routines of the library that may run while constants are folded.
bool isPure(const Builtin &b)
{
    // Besides the names listed here, which are compared case-insensitively, a builtin with any bit
    // set in varArgs is never folded. Those bits mark arguments the builtin writes back to, which
    // is impossible while a constant is computed.
    static const QStringList impure = {
        QStringLiteral("WriteLn"), QStringLiteral("Print"), QStringLiteral("ShowMessage"),
        QStringLiteral("MsgBox"), QStringLiteral("Random"), QStringLiteral("Rnd"),
        QStringLiteral("Randomize"), QStringLiteral("Now"), QStringLiteral("Date"),
        QStringLiteral("Time"), QStringLiteral("GetTickCount"), QStringLiteral("ExceptionMessage"),
    };
    return b.varArgs == 0 && !impure.contains(QLatin1String(b.name), Qt::CaseInsensitive);
}

// Picks the template instantiation for the operator, so the node's operation is fixed when it is
// built rather than chosen on every evaluation. Operators outside the list give nullptr; binary()
// only passes listed ones.
template<template<BinaryOp> class Node>
ExprNodePtr makeIntNode(BinaryOp op, ExprNodePtr l, ExprNodePtr r)
{
    switch (op) {
    case BinaryOp::Add: return std::make_unique<Node<BinaryOp::Add>>(std::move(l), std::move(r));
    case BinaryOp::Sub: return std::make_unique<Node<BinaryOp::Sub>>(std::move(l), std::move(r));
    case BinaryOp::Mul: return std::make_unique<Node<BinaryOp::Mul>>(std::move(l), std::move(r));
    case BinaryOp::IntDiv: return std::make_unique<Node<BinaryOp::IntDiv>>(std::move(l), std::move(r));
    case BinaryOp::Mod: return std::make_unique<Node<BinaryOp::Mod>>(std::move(l), std::move(r));
    case BinaryOp::And: return std::make_unique<Node<BinaryOp::And>>(std::move(l), std::move(r));
    case BinaryOp::Or: return std::make_unique<Node<BinaryOp::Or>>(std::move(l), std::move(r));
    case BinaryOp::Xor: return std::make_unique<Node<BinaryOp::Xor>>(std::move(l), std::move(r));
    default: return nullptr;
    }
}

// Same scheme as makeIntNode for the six comparisons; any other operator gives nullptr.
template<template<BinaryOp> class Node>
ExprNodePtr makeCompareNode(BinaryOp op, ExprNodePtr l, ExprNodePtr r)
{
    switch (op) {
    case BinaryOp::Eq: return std::make_unique<Node<BinaryOp::Eq>>(std::move(l), std::move(r));
    case BinaryOp::Ne: return std::make_unique<Node<BinaryOp::Ne>>(std::move(l), std::move(r));
    case BinaryOp::Lt: return std::make_unique<Node<BinaryOp::Lt>>(std::move(l), std::move(r));
    case BinaryOp::Le: return std::make_unique<Node<BinaryOp::Le>>(std::move(l), std::move(r));
    case BinaryOp::Gt: return std::make_unique<Node<BinaryOp::Gt>>(std::move(l), std::move(r));
    case BinaryOp::Ge: return std::make_unique<Node<BinaryOp::Ge>>(std::move(l), std::move(r));
    default: return nullptr;
    }
}

} // namespace

// A null spec gives a default TypeInfo. Arrays recurse on their element: "array of array of
// Integer" gives tag Array, element Array and that name, since the inner call yields "array of
// Integer". An array whose element has no name is named "array of Variant". Unknown names keep tag
// Object here, and a bare "object" is renamed TObject.
TypeInfo typeOfSpec(const TypeSpec *spec)
{
    TypeInfo info;
    if (!spec)
        return info;
    if (spec->isArray) {
        info.tag = TypeTag::Array;
        const TypeInfo element = typeOfSpec(spec->element.get());
        info.element = element.tag;
        info.name = QStringLiteral("array of ") + (element.name.isEmpty() ? QStringLiteral("Variant") : element.name);
        return info;
    }
    bool known = false;
    info.tag = tagOfName(spec->name.toLower(), &known);
    info.name = spec->name;
    if (!known && spec->name.compare(QLatin1String("object"), Qt::CaseInsensitive) == 0)
        info.name = QStringLiteral("TObject");
    return info;
}

// A variable or constant of the routine being resolved. When constant is set the entry is a local
// const: it takes no frame slot and lookup returns its value instead of a slot.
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
    // Points at the routine being filled; newSlot grows its frame and slot types.
    Routine *routine = nullptr;
    // A stack of name tables with the innermost scope at the back; every except handler pushes one
    // for its exception variable.
    std::vector<QHash<QString, LocalVar>> scopes;
    QString functionName; // lower case; assigning to it sets the result
    // Counts the loop bodies enclosing the current statement, so Break and Continue outside any
    // loop are rejected.
    int loopDepth = 0;
};

// What lookup found for a name. Kind says which of the fields below hold meaning; None means
// nothing matched, and the callers decide whether that is an error.
struct Binding
{
    enum class Kind {
        None, Local, Global, Constant, Routine, Builtin, HostObject, HostClass, ExceptionClass,
        Unit, Self, FormMember,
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

// State of one resolution. The references to the program, unit and tree must stay valid for the
// Resolver's whole life.
struct Resolver::Impl
{
    Program &program;
    CompiledUnit &unit;
    const UnitAst &ast;
    UnitProvider provider;
    HostBridge &host;
    // Set only while resolveRoutine or resolveMain runs. During declare() it is null, so constants
    // folded then see only unit, used-unit and host names, never a routine scope.
    RoutineScope *current = nullptr;
    std::vector<std::pair<const VarDecl *, int>> globalSlots;
    // Parallel to unit.routines: entry i is the declaration of routine i, filled in declare() and
    // read in resolve().
    std::vector<const RoutineDecl *> routineDecls;

    Impl(Program &p, CompiledUnit &u, const UnitAst &a, UnitProvider pr)
        : program(p), unit(u), ast(a), provider(std::move(pr)), host(p.host())
    {}

    // The single exit for compile errors; it never returns, so callers need no code after it.
    [[noreturn]] void error(SourcePos at, const QString &message) const
    {
        throw ScriptException(ScriptError::Kind::Compile, unit.name, at.line, at.column, message);
    }

    bool isPascal() const { return unit.dialect == Dialect::Pascal; }

    // Declared types: a class the host knows holds objects; other unknown names (enumeration
    // types such as TCloseAction, classes not registered) hold any value.
    TypeInfo typeOf(const TypeSpec *spec) const
    {
        TypeInfo info = typeOfSpec(spec);
        // For example TCloseAction becomes Variant, while a class registered with the host keeps
        // the Object tag.
        if (info.tag == TypeTag::Object && !isClassName(info.name))
            info.tag = TypeTag::Variant;
        return info;
    }

    bool isClassName(const QString &name) const
    {
        static const QStringList baseClasses = {
            QStringLiteral("TObject"), QStringLiteral("TPersistent"), QStringLiteral("TComponent"),
            QStringLiteral("TControl"), QStringLiteral("TWinControl"), QStringLiteral("TForm"),
            QStringLiteral("TCustomForm"), QStringLiteral("TGraphicControl"),
            QStringLiteral("TCustomControl"),
        };
        // Matches the fixed base-class names, any class the host registered, or any exception
        // class, all without regard to case.
        return baseClasses.contains(name, Qt::CaseInsensitive) || host.findClass(name) || isExceptionClass(name);
    }

    // ---- declarations --------------------------------------------------------------

    void addSymbol(const QString &name, SourcePos at, UnitSymbol symbol)
    {
        // Keys are lower case, so "Count" and "COUNT" collide as a redeclaration.
        const QString key = name.toLower();
        if (unit.symbols.contains(key))
            error(at, QStringLiteral("Identifier redeclared: '%1'").arg(name));
        unit.symbols.insert(key, std::move(symbol));
    }

    // Constants go first, in their declared order, so one constant may use an earlier one: folding
    // looks names up in the unit table, and a constant declared later is not in it yet and fails
    // as undeclared. Globals then take consecutive slots across all declarations: "var a, b:
    // Integer; c: String" gives a 0, b 1, c 2. Routines come last, each getting its index in
    // unit.routines as its symbol index.
    void declare()
    {
        unit.form = ast.form;
        for (const ConstDecl &decl : ast.consts) {
            UnitSymbol symbol;
            symbol.kind = UnitSymbol::Kind::Constant;
            symbol.constant = foldConstant(*decl.value);
            // A typed constant is converted to its declared type, so "const N: Double = 3" stores
            // a double and its symbol type follows the converted value.
            if (decl.type)
                symbol.constant = coerceAt(std::move(symbol.constant), typeOf(decl.type.get()).tag, decl.pos);
            symbol.type = tagOfValue(symbol.constant);
            addSymbol(decl.name, decl.pos, std::move(symbol));
        }
        int slotCount = 0;
        for (const auto &decl : ast.globals) {
            const TypeInfo type = typeOf(decl->type.get());
            for (const auto &[name, at] : decl->names) {
                UnitSymbol symbol;
                symbol.kind = UnitSymbol::Kind::Global;
                symbol.index = slotCount++;
                symbol.type = type.tag;
                symbol.typeName = type.name;
                addSymbol(name, at, std::move(symbol));
                // Kept parallel to the slot numbers, so globalTypes[i] is the tag of global i.
                unit.globalTypes.push_back(type.tag);
            }
        }
        // Sized once here and never changed afterwards: bindings keep raw pointers into this
        // vector, and resizing it later would leave them dangling.
        unit.globals.resize(size_t(slotCount));
        for (size_t i = 0; i < unit.globals.size(); ++i)
            unit.globals[i] = defaultValue(unit.globalTypes[i]);
        for (const auto &decl : ast.routines) {
            auto routine = std::make_unique<Routine>();
            routine->name = decl->name;
            routine->unit = &unit;
            routine->pos = decl->pos;
            routine->isFunction = decl->isFunction;
            for (const Param &param : decl->params) {
                const TypeInfo type = typeOf(param.type.get());
                ParamInfo info;
                info.name = param.name;
                info.mode = param.mode;
                info.type = type.tag;
                info.typeName = type.name;
                // Default parameter values are folded and converted when the unit is declared, so
                // they cannot refer to routines or variables.
                if (param.defaultValue)
                    info.defaultValue = coerceAt(foldConstant(*param.defaultValue), type.tag, param.pos);
                routine->params.push_back(std::move(info));
            }
            if (decl->isFunction) {
                const TypeInfo result = typeOf(decl->returnType.get());
                routine->resultType = result.tag;
                routine->resultTypeName = result.name;
            }
            UnitSymbol symbol;
            symbol.kind = UnitSymbol::Kind::Routine;
            symbol.index = int(unit.routines.size());
            addSymbol(decl->name, decl->pos, std::move(symbol));
            unit.routines.push_back(std::move(routine));
            routineDecls.push_back(decl.get());
        }
    }

    // Turns a conversion failure into a compile error at the declaration's position.
    Value coerceAt(Value value, TypeTag tag, SourcePos at) const
    {
        try {
            return coerce(std::move(value), tag);
        } catch (const ScriptException &failure) {
            error(at, failure.message());
        }
    }

    // Constants are computed when the unit compiles.
    Value foldConstant(const Expr &expr)
    {
        switch (expr.kind) {
        case Expr::Kind::Literal: return static_cast<const LiteralExpr &>(expr).value;
        case Expr::Kind::Name: {
            const auto &name = static_cast<const NameExpr &>(expr);
            const Binding b = lookup(name.name);
            if (b.kind == Binding::Kind::Constant)
                return b.constant;
            // A bare name of a builtin that takes no arguments is folded by calling it, provided
            // it is pure.
            if (b.kind == Binding::Kind::Builtin && b.builtin->minArgs == 0 && isPure(*b.builtin))
                return callPure(*b.builtin, {}, expr.pos);
            error(expr.pos, b.kind == Binding::Kind::None
                                ? QStringLiteral("Undeclared identifier: '%1'").arg(name.name)
                                : QStringLiteral("Constant expression expected"));
        }
        case Expr::Kind::Unary: {
            const auto &unary = static_cast<const UnaryExpr &>(expr);
            const Value v = foldConstant(*unary.operand);
            return guarded(expr.pos, [&] { return applyUnary(unary.op, v); });
        }
        case Expr::Kind::Binary: {
            const auto &binary = static_cast<const BinaryExpr &>(expr);
            const Value l = foldConstant(*binary.left);
            const Value r = foldConstant(*binary.right);
            return guarded(expr.pos, [&] { return applyBinary(binary.op, l, r); });
        }
        case Expr::Kind::Set: {
            const auto &set = static_cast<const SetExpr &>(expr);
            auto array = ArrayData::create(0, 0);
            for (const auto &[low, high] : set.items) {
                const Value from = foldConstant(*low);
                if (!high) {
                    array->items.push_back(from);
                    continue;
                }
                const qint64 to = foldConstant(*high).toInt();
                for (qint64 v = from.toInt(); v <= to && array->items.size() < 65536; ++v)
                    array->items.emplace_back(v);
            }
            return Value(std::move(array));
        }
        case Expr::Kind::Call: {
            const auto &call = static_cast<const CallExpr &>(expr);
            // Only calls of a pure builtin named directly are folded, with each argument folded
            // first; calls of script routines or methods are not constant.
            if (call.callee->kind == Expr::Kind::Name) {
                const Binding b = lookup(static_cast<const NameExpr &>(*call.callee).name);
                if (b.kind == Binding::Kind::Builtin && isPure(*b.builtin)) {
                    std::vector<Value> args;
                    for (const ExprPtr &arg : call.args)
                        args.push_back(foldConstant(*arg));
                    return callPure(*b.builtin, args, expr.pos);
                }
            }
            break;
        }
        default: break;
        }
        error(expr.pos, QStringLiteral("Constant expression expected"));
    }

    // Runs a runtime helper at compile time and rethrows any ScriptException from it as a compile
    // error at the given position, keeping only its message.
    template<class F>
    Value guarded(SourcePos at, F &&f) const
    {
        try {
            return f();
        } catch (const ScriptException &failure) {
            error(at, failure.message());
        }
    }

    // Checks the argument count first, then runs the builtin against a scratch execution context
    // whose only field set is the program; its return value becomes the constant.
    Value callPure(const Builtin &builtin, std::vector<Value> args, SourcePos at)
    {
        checkArgCount(builtin, int(args.size()), at);
        return guarded(at, [&] {
            Exec scratch;
            scratch.program = &program;
            return builtin.function(scratch, args);
        });
    }

    // ---- name lookup ------------------------------------------------------------------

    Binding fromUnitSymbol(CompiledUnit &owner, const UnitSymbol &symbol, const QString &name)
    {
        // A global binding points straight into the owner unit's globals vector, so code built
        // from it reads the value that unit holds, even when the owner is another unit.
        Binding b;
        b.name = name;
        switch (symbol.kind) {
        case UnitSymbol::Kind::Global:
            b.kind = Binding::Kind::Global;
            b.global = &owner.globals[size_t(symbol.index)];
            b.type = {symbol.type, symbol.typeName, TypeTag::Variant};
            break;
        case UnitSymbol::Kind::Constant:
            b.kind = Binding::Kind::Constant;
            b.constant = symbol.constant;
            b.type.tag = symbol.type;
            break;
        case UnitSymbol::Kind::Routine:
            b.kind = Binding::Kind::Routine;
            b.routine = owner.routines[size_t(symbol.index)].get();
            b.type.tag = b.routine->resultType;
            b.type.name = b.routine->resultTypeName;
            break;
        }
        return b;
    }

    // Looks in one unit's own symbols only, without regard to case; the unit's used units are not
    // searched.
    std::optional<Binding> lookupIn(CompiledUnit &owner, const QString &name)
    {
        const auto it = owner.symbols.constFind(name.toLower());
        if (it == owner.symbols.cend())
            return std::nullopt;
        return fromUnitSymbol(owner, *it, name);
    }

    const HostBridge::ClassEntry *formClass() const
    {
        // Null when the unit has no form directive or the host does not know its form class.
        return unit.form ? host.findClass(unit.form->className) : nullptr;
    }

    // A member of the unit's form known before it runs: a component from the form file, or a
    // property or method of the form class.
    bool isStaticFormMember(const QString &name) const
    {
        const HostBridge::ClassEntry *entry = formClass();
        if (!entry)
            return false;
        if (entry->components && entry->components->contains(name.toLower()))
            return true;
        const QMetaObject *meta = entry->metaObject;
        if (!meta)
            return false;
        const QByteArray latin = name.toLatin1();
        for (int i = 0; i < meta->propertyCount(); ++i) {
            if (qstricmp(meta->property(i).name(), latin.constData()) == 0)
                return true;
        }
        for (int i = 0; i < meta->methodCount(); ++i) {
            if (qstricmp(meta->method(i).name().constData(), latin.constData()) == 0)
                return true;
        }
        return false;
    }

    // The order decides what shadows what: routine scopes, the unit's own symbols, Self or Me,
    // static form members, unit names, used units' symbols, host objects, library constants,
    // library routines, exception classes, host classes, enumerators. So a local hides a global, a
    // unit symbol hides a library routine of the same name, and among used units the first in uses
    // order wins. If nothing matches, the binding keeps kind None.
    Binding lookup(const QString &name)
    {
        const QString key = name.toLower();
        Binding b;
        b.name = name;
        if (current) {
            // Walks from the innermost scope outward, so an except handler's variable hides a
            // parameter of the same name.
            for (auto scope = current->scopes.rbegin(); scope != current->scopes.rend(); ++scope) {
                const auto it = scope->constFind(key);
                if (it == scope->cend())
                    continue;
                if (it->constant) {
                    b.kind = Binding::Kind::Constant;
                    b.constant = *it->constant;
                    b.type.tag = tagOfValue(b.constant);
                } else {
                    b.kind = Binding::Kind::Local;
                    b.local = *it;
                    b.type = it->type;
                }
                return b;
            }
        }
        if (auto found = lookupIn(unit, name))
            return *found;
        // Self and Me resolve only in a unit that has a form directive; elsewhere they are looked
        // up like any other name.
        if (key == u"self" || key == u"me") {
            if (unit.form) {
                b.kind = Binding::Kind::Self;
                b.type = {TypeTag::Object, unit.form->className, TypeTag::Variant};
                return b;
            }
        }
        if (isStaticFormMember(name)) {
            b.kind = Binding::Kind::FormMember;
            return b;
        }
        // The unit's own name gives a Unit binding, so qualified names such as Unit1.Count reach
        // its symbols.
        if (unit.name.compare(name, Qt::CaseInsensitive) == 0) {
            b.kind = Binding::Kind::Unit;
            b.unitRef = &unit;
            return b;
        }
        // Unit names are matched before any used unit's symbols are searched, so a used unit's
        // name wins over a like-named symbol in another used unit.
        for (CompiledUnit *used : unit.usedUnits) {
            if (used->name.compare(name, Qt::CaseInsensitive) == 0) {
                b.kind = Binding::Kind::Unit;
                b.unitRef = used;
                return b;
            }
        }
        for (CompiledUnit *used : unit.usedUnits) {
            if (auto found = lookupIn(*used, name))
                return *found;
        }
        if (const HostBridge::ObjectEntry *entry = host.findObject(name)) {
            b.kind = Binding::Kind::HostObject;
            b.object = entry;
            b.type.tag = TypeTag::Object;
            if (entry->object)
                b.type.name = Component::classNameOf(entry->object->metaObject());
            return b;
        }
        if (auto constant = findBuiltinConstant(name)) {
            b.kind = Binding::Kind::Constant;
            b.constant = *constant;
            b.type.tag = tagOfValue(b.constant);
            return b;
        }
        if (const Builtin *builtin = findBuiltin(name)) {
            b.kind = Binding::Kind::Builtin;
            b.builtin = builtin;
            b.type.tag = builtin->result;
            return b;
        }
        if (isExceptionClass(name)) {
            b.kind = Binding::Kind::ExceptionClass;
            return b;
        }
        if (const HostBridge::ClassEntry *entry = host.findClass(name)) {
            b.kind = Binding::Kind::HostClass;
            b.hostClass = entry;
            return b;
        }
        if (auto value = host.findEnumerator(name)) {
            b.kind = Binding::Kind::Constant;
            b.constant = Value(*value);
            b.type.tag = TypeTag::Integer;
            return b;
        }
        // The names of a form unit whose components are not known beforehand are looked up
        // on its form when they run.
        if (unit.form && !(formClass() && formClass()->components) && !isClassName(name)) {
            b.kind = Binding::Kind::FormMember;
            return b;
        }
        return b;
    }

    [[noreturn]] void undeclared(SourcePos at, const QString &name) const
    {
        error(at, QStringLiteral("Undeclared identifier: '%1'").arg(name));
    }

    // ---- expressions -------------------------------------------------------------------

    ExprNodePtr variableNode(const Binding &b)
    {
        if (b.kind == Binding::Kind::Global)
            return std::make_unique<GlobalNode>(b.global, b.type.tag);
        if (b.local.byRef)
            return std::make_unique<RefParamNode>(b.local.slot, b.type.tag);
        return std::make_unique<LocalNode>(b.local.slot, b.type.tag);
    }

    // Member access by name on the running form instance, resolved when the code runs.
    ExprNodePtr formMember(const QString &name)
    {
        return std::make_unique<MemberNode>(std::make_unique<FormInstanceNode>(unit), name);
    }

    // A bare name where a value is wanted.
    ExprNodePtr nameValue(const QString &name, SourcePos at)
    {
        const Binding b = lookup(name);
        switch (b.kind) {
        case Binding::Kind::Local:
        case Binding::Kind::Global: return variableNode(b);
        case Binding::Kind::Constant: return std::make_unique<ConstNode>(b.constant, b.type.tag);
        case Binding::Kind::Routine:
            // A routine that needs arguments is a value (an event handler); others are called.
            if (needsArguments(*b.routine))
                return std::make_unique<RoutineRefNode>(*b.routine);
            return routineCall(*b.routine, {}, at);
        case Binding::Kind::Builtin: return builtinCall(*b.builtin, {}, at);
        case Binding::Kind::HostObject: return std::make_unique<HostObjectNode>(*b.object);
        case Binding::Kind::Self: return std::make_unique<FormInstanceNode>(unit);
        case Binding::Kind::FormMember: return formMember(name);
        case Binding::Kind::Unit:
        case Binding::Kind::HostClass:
        case Binding::Kind::ExceptionClass:
            error(at, QStringLiteral("'%1' is not a value").arg(name));
        case Binding::Kind::None: break;
        }
        undeclared(at, name);
    }

    // True when at least one parameter has no default value. For example "procedure Click(Sender:
    // TObject)" needs an argument, so its bare name is a reference to it, while "function
    // Count(Max: Integer = 10)" is called with its default.
    static bool needsArguments(const Routine &routine)
    {
        for (const ParamInfo &p : routine.params) {
            if (!p.defaultValue)
                return true;
        }
        return false;
    }

    ExprNodePtr expr(const Expr &e)
    {
        switch (e.kind) {
        // A literal's tag comes from its value, so the literal 2 is Integer and lets integer nodes
        // be chosen around it.
        case Expr::Kind::Literal: {
            const Value &v = static_cast<const LiteralExpr &>(e).value;
            return std::make_unique<ConstNode>(v, tagOfValue(v));
        }
        case Expr::Kind::Name: return nameValue(static_cast<const NameExpr &>(e).name, e.pos);
        case Expr::Kind::Member: return member(static_cast<const MemberExpr &>(e), {}, false);
        case Expr::Kind::Call: return call(static_cast<const CallExpr &>(e));
        case Expr::Kind::Index: {
            const auto &index = static_cast<const IndexExpr &>(e);
            return indexNode(*index.base, index.indices);
        }
        case Expr::Kind::Unary: return unary(static_cast<const UnaryExpr &>(e));
        case Expr::Kind::Binary: return binary(static_cast<const BinaryExpr &>(e));
        case Expr::Kind::Set: {
            std::vector<SetNode::Item> items;
            for (const auto &[low, high] : static_cast<const SetExpr &>(e).items)
                items.push_back({expr(*low), high ? expr(*high) : nullptr});
            return std::make_unique<SetNode>(std::move(items));
        }
        case Expr::Kind::AddressOf: {
            const auto &operand = *static_cast<const AddressOfExpr &>(e).operand;
            if (operand.kind == Expr::Kind::Name) {
                const Binding b = lookup(static_cast<const NameExpr &>(operand).name);
                if (b.kind == Binding::Kind::Routine)
                    return std::make_unique<RoutineRefNode>(*b.routine);
            }
            error(e.pos, QStringLiteral("'@' needs a routine name"));
        }
        }
        error(e.pos, QStringLiteral("Expression expected"));
    }

    // Known only for plain variable names; every other expression gives a default TypeInfo.
    // indexNode uses it to learn an array's element type.
    TypeInfo staticType(const Expr &e)
    {
        if (e.kind == Expr::Kind::Name) {
            const Binding b = lookup(static_cast<const NameExpr &>(e).name);
            if (b.kind == Binding::Kind::Local || b.kind == Binding::Kind::Global)
                return b.type;
        }
        return {};
    }

    // Indexing a string yields a String element. An array indexed with exactly one index yields
    // its declared element type: with "a: array of Integer", a[i] is Integer. More than one index,
    // as in a[i, j], or a base of unknown type yields Variant.
    ExprNodePtr indexNode(const Expr &base, const std::vector<ExprPtr> &indices)
    {
        const TypeInfo baseType = staticType(base);
        ExprNodePtr baseNode = expr(base);
        std::vector<ExprNodePtr> nodes;
        for (const ExprPtr &index : indices)
            nodes.push_back(expr(*index));
        TypeTag element = TypeTag::Variant;
        if (baseNode->type() == TypeTag::String)
            element = TypeTag::String;
        else if (baseType.tag == TypeTag::Array && indices.size() == 1)
            element = baseType.element;
        return std::make_unique<IndexNode>(std::move(baseNode), std::move(nodes), element);
    }

    // Not keeps a Boolean or Integer operand's tag; the other unary operators keep a numeric tag;
    // anything else is Variant. A constant operand is folded at once, and an error from that
    // folding is reported at the operator.
    ExprNodePtr unary(const UnaryExpr &e)
    {
        ExprNodePtr operand = expr(*e.operand);
        TypeTag type = TypeTag::Variant;
        const TypeTag t = operand->type();
        if (e.op == UnaryOp::Not && (t == TypeTag::Boolean || t == TypeTag::Integer))
            type = t;
        else if (e.op != UnaryOp::Not && isNumeric(t))
            type = t;
        if (auto *constant = dynamic_cast<ConstNode *>(operand.get())) {
            const Value folded = guarded(e.pos, [&] { return applyUnary(e.op, constant->value()); });
            return std::make_unique<ConstNode>(folded, tagOfValue(folded));
        }
        return std::make_unique<UnaryNode>(e.op, std::move(operand), type);
    }

    // Is and As need a class name on their right; the name is not resolved here but tested on the
    // value when the code runs. For the other operators the tags pick the node. With i an Integer,
    // "i + 1" gives IntArithNode<Add>, "i + 1.5" gives FloatArithNode, and two Strings added give
    // a dynamic node tagged String. Divide and Power never take the integer path, so "7 / 2"
    // builds a float node. And and Or on two Booleans give LogicNode and on two Integers a bitwise
    // integer node; mixed operands give DynamicLogicNode. Binary operations are not folded here,
    // even on constant operands.
    ExprNodePtr binary(const BinaryExpr &e)
    {
        if (e.op == BinaryOp::Is || e.op == BinaryOp::As) {
            if (e.right->kind != Expr::Kind::Name)
                error(e.right->pos, QStringLiteral("Class name expected"));
            return std::make_unique<ClassTestNode>(expr(*e.left), static_cast<const NameExpr &>(*e.right).name,
                                                   e.op == BinaryOp::As);
        }
        ExprNodePtr l = expr(*e.left);
        ExprNodePtr r = expr(*e.right);
        const TypeTag lt = l->type();
        const TypeTag rt = r->type();
        const bool ints = lt == TypeTag::Integer && rt == TypeTag::Integer;
        switch (e.op) {
        case BinaryOp::Add:
        case BinaryOp::Sub:
        case BinaryOp::Mul:
            if (ints)
                return makeIntNode<IntArithNode>(e.op, std::move(l), std::move(r));
            if (isNumeric(lt) && isNumeric(rt))
                return std::make_unique<FloatArithNode>(e.op, std::move(l), std::move(r));
            return std::make_unique<BinaryNode>(e.op, std::move(l), std::move(r),
                                                e.op == BinaryOp::Add && lt == TypeTag::String && rt == TypeTag::String
                                                    ? TypeTag::String : TypeTag::Variant);
        case BinaryOp::Divide:
        case BinaryOp::Power:
            if (isNumeric(lt) && isNumeric(rt))
                return std::make_unique<FloatArithNode>(e.op, std::move(l), std::move(r));
            return std::make_unique<BinaryNode>(e.op, std::move(l), std::move(r), TypeTag::Variant);
        case BinaryOp::IntDiv:
        case BinaryOp::Mod:
            if (ints)
                return makeIntNode<IntArithNode>(e.op, std::move(l), std::move(r));
            return std::make_unique<BinaryNode>(e.op, std::move(l), std::move(r), TypeTag::Variant);
        case BinaryOp::And:
        case BinaryOp::Or:
            if (lt == TypeTag::Boolean && rt == TypeTag::Boolean)
                return std::make_unique<LogicNode>(e.op == BinaryOp::And, std::move(l), std::move(r));
            if (ints)
                return makeIntNode<IntArithNode>(e.op, std::move(l), std::move(r));
            return std::make_unique<DynamicLogicNode>(e.op, std::move(l), std::move(r));
        case BinaryOp::Xor:
            if (ints)
                return makeIntNode<IntArithNode>(e.op, std::move(l), std::move(r));
            return std::make_unique<BinaryNode>(e.op, std::move(l), std::move(r),
                                                lt == TypeTag::Boolean && rt == TypeTag::Boolean ? TypeTag::Boolean : TypeTag::Variant);
        case BinaryOp::Eq:
        case BinaryOp::Ne:
        case BinaryOp::Lt:
        case BinaryOp::Le:
        case BinaryOp::Gt:
        case BinaryOp::Ge:
            if (ints)
                return makeCompareNode<IntCompareNode>(e.op, std::move(l), std::move(r));
            return std::make_unique<BinaryNode>(e.op, std::move(l), std::move(r), TypeTag::Boolean);
        case BinaryOp::In:
            return std::make_unique<BinaryNode>(e.op, std::move(l), std::move(r), TypeTag::Boolean);
        case BinaryOp::Concat:
            return std::make_unique<BinaryNode>(e.op, std::move(l), std::move(r), TypeTag::String);
        case BinaryOp::Shl:
        case BinaryOp::Shr:
            return std::make_unique<BinaryNode>(e.op, std::move(l), std::move(r), ints ? TypeTag::Integer : TypeTag::Variant);
        case BinaryOp::Is:
        case BinaryOp::As: break;
        }
        error(e.pos, QStringLiteral("Invalid operator"));
    }

    // A negative maxArgs means the builtin takes any number of arguments beyond minArgs.
    void checkArgCount(const Builtin &builtin, int count, SourcePos at) const
    {
        if (count < builtin.minArgs)
            error(at, QStringLiteral("Not enough actual parameters for '%1'").arg(QLatin1String(builtin.name)));
        if (builtin.maxArgs >= 0 && count > builtin.maxArgs)
            error(at, QStringLiteral("Too many actual parameters for '%1'").arg(QLatin1String(builtin.name)));
    }

    // Bit i of varArgs marks argument i as a variable the builtin writes into, so that argument
    // must resolve to an assignable node.
    ExprNodePtr builtinCall(const Builtin &builtin, const std::vector<ExprPtr> &args, SourcePos at)
    {
        checkArgCount(builtin, int(args.size()), at);
        std::vector<ExprNodePtr> nodes;
        for (size_t i = 0; i < args.size(); ++i) {
            ExprNodePtr node = expr(*args[i]);
            if ((builtin.varArgs & (1u << i)) && !node->isAssignable())
                error(args[i]->pos, QStringLiteral("Variable required"));
            nodes.push_back(std::move(node));
        }
        return std::make_unique<BuiltinCallNode>(builtin, std::move(nodes));
    }

    // Arguments bind to parameters by position. A missing trailing argument is allowed only when
    // its parameter has a default and is marked Default. A by-reference argument that is a plain
    // variable of exactly the parameter's tag passes in place; any other assignable argument, such
    // as a member or a Variant variable passed to an Integer var parameter, is copied in and back
    // out. Value arguments use the Int mode for Integer into Integer, Value when the parameter is
    // Variant or the tags match, and Coerce otherwise, as for an Integer passed to a Double
    // parameter.
    ExprNodePtr routineCall(const Routine &routine, const std::vector<ExprPtr> &args, SourcePos at)
    {
        if (args.size() > routine.params.size())
            error(at, QStringLiteral("Too many actual parameters for '%1'").arg(routine.name));
        std::vector<CallNode::Arg> nodes;
        for (size_t i = 0; i < routine.params.size(); ++i) {
            const ParamInfo &param = routine.params[i];
            CallNode::Arg arg;
            if (i >= args.size()) {
                if (!param.defaultValue)
                    error(at, QStringLiteral("Not enough actual parameters for '%1'").arg(routine.name));
                arg.mode = CallNode::ArgMode::Default;
                nodes.push_back(std::move(arg));
                continue;
            }
            arg.node = expr(*args[i]);
            if (param.byReference()) {
                if (!arg.node->isAssignable())
                    error(args[i]->pos, QStringLiteral("Variable required"));
                const bool hasPlace = dynamic_cast<VariableNode *>(arg.node.get()) != nullptr;
                arg.mode = hasPlace && arg.node->type() == param.type ? CallNode::ArgMode::Reference
                                                                      : CallNode::ArgMode::CopyInOut;
            } else {
                if (param.type == TypeTag::Integer && arg.node->type() == TypeTag::Integer)
                    arg.mode = CallNode::ArgMode::Int;
                else if (param.type == TypeTag::Variant || arg.node->type() == param.type)
                    arg.mode = CallNode::ArgMode::Value;
                else
                    arg.mode = CallNode::ArgMode::Coerce;
            }
            nodes.push_back(std::move(arg));
        }
        return std::make_unique<CallNode>(routine, std::move(nodes));
    }

    // Integer(x), String(x), TButton(Sender)
    ExprNodePtr conversion(const QString &typeName, const std::vector<ExprPtr> &args, SourcePos at, bool *handled)
    {
        *handled = false;
        bool known = false;
        const TypeTag tag = tagOfName(typeName.toLower(), &known);
        if (!known && !isClassName(typeName))
            return nullptr;
        if (args.size() != 1)
            error(at, QStringLiteral("A conversion takes one value"));
        *handled = true;
        if (known)
            return std::make_unique<ConvertNode>(expr(*args.front()), tag);
        return std::make_unique<ClassTestNode>(expr(*args.front()), typeName, true);
    }

    // Member callees go to member() as method calls. Conversion is tried first only for unresolved
    // names and form members: in a form unit whose components are not known, an unresolved name
    // such as String becomes a form member, so without this step String(x) would turn into a
    // method call on the form. A name bound to a routine or builtin is called, and a variable
    // followed by parentheses is indexed.
    ExprNodePtr call(const CallExpr &e)
    {
        if (e.callee->kind == Expr::Kind::Member)
            return member(static_cast<const MemberExpr &>(*e.callee), e.args, true);
        if (e.callee->kind != Expr::Kind::Name)
            error(e.pos, QStringLiteral("Routine name expected"));
        const QString &name = static_cast<const NameExpr &>(*e.callee).name;
        const Binding b = lookup(name);
        if (b.kind == Binding::Kind::FormMember || b.kind == Binding::Kind::None) {
            bool handled = false;
            if (ExprNodePtr converted = conversion(name, e.args, e.pos, &handled); handled)
                return converted;
        }
        switch (b.kind) {
        case Binding::Kind::Routine: return routineCall(*b.routine, e.args, e.pos);
        case Binding::Kind::Builtin: return builtinCall(*b.builtin, e.args, e.pos);
        case Binding::Kind::Local:
        case Binding::Kind::Global:
            // Basic indexes arrays with parentheses.
            return indexNode(*e.callee, e.args);
        case Binding::Kind::FormMember: {
            std::vector<ExprNodePtr> args;
            for (const ExprPtr &arg : e.args)
                args.push_back(expr(*arg));
            return std::make_unique<MethodCallNode>(std::make_unique<FormInstanceNode>(unit), name, std::move(args));
        }
        default: break;
        }
        // Bindings not handled above get a second conversion attempt. A host class such as
        // TButton, found by lookup as HostClass, becomes a class test here; constants, units and
        // host objects fall through to "is not a routine".
        bool handled = false;
        if (ExprNodePtr converted = conversion(name, e.args, e.pos, &handled); handled)
            return converted;
        if (b.kind == Binding::Kind::None)
            undeclared(e.callee->pos, name);
        error(e.pos, QStringLiteral("'%1' is not a routine").arg(name));
    }

    // Object.Name, Unit2.Name, TForm2.Create(Owner), Exception.Create('text'),
    // Object.Method(args)
    ExprNodePtr member(const MemberExpr &e, const std::vector<ExprPtr> &args, bool called)
    {
        if (e.object->kind == Expr::Kind::Name) {
            const QString &objectName = static_cast<const NameExpr &>(*e.object).name;
            const Binding b = lookup(objectName);
            if (b.kind == Binding::Kind::Unit) {
                auto found = lookupIn(*b.unitRef, e.name);
                if (!found)
                    error(e.pos, QStringLiteral("Undeclared identifier: '%1.%2'").arg(objectName, e.name));
                if (found->kind == Binding::Kind::Routine)
                    return called ? routineCall(*found->routine, args, e.pos) : nameValueOf(*found, e.pos);
                if (called)
                    return indexOrFail(variableOrConst(*found), args, e.pos);
                return variableOrConst(*found);
            }
            const bool isCreate = e.name.compare(QLatin1String("Create"), Qt::CaseInsensitive) == 0;
            if (b.kind == Binding::Kind::HostClass) {
                if (!isCreate)
                    error(e.pos, QStringLiteral("Only Create can be called on class %1").arg(objectName));
                std::vector<ExprNodePtr> nodes;
                for (const ExprPtr &arg : args)
                    nodes.push_back(expr(*arg));
                CompiledUnit *formUnit = provider.unitOfFormClass ? provider.unitOfFormClass(b.hostClass->name) : nullptr;
                return std::make_unique<CreateNode>(*b.hostClass, formUnit, std::move(nodes));
            }
            if (b.kind == Binding::Kind::ExceptionClass) {
                if (!isCreate || args.size() > 1)
                    error(e.pos, QStringLiteral("Exception classes are created with Create(Message)"));
                return std::make_unique<ExceptionCreateNode>(objectName, args.empty() ? nullptr : expr(*args.front()));
            }
            if (b.kind == Binding::Kind::None)
                undeclared(e.object->pos, objectName);
        }
        ExprNodePtr object = expr(*e.object);
        if (object->type() != TypeTag::Object && object->type() != TypeTag::Variant)
            error(e.pos, QStringLiteral("Value of type %1 has no member '%2'").arg(typeTagName(object->type()), e.name));
        if (!called)
            return std::make_unique<MemberNode>(std::move(object), e.name);
        std::vector<ExprNodePtr> nodes;
        for (const ExprPtr &arg : args)
            nodes.push_back(expr(*arg));
        return std::make_unique<MethodCallNode>(std::move(object), e.name, std::move(nodes));
    }

    // The same rule as nameValue for a routine reached through a unit qualifier: needing arguments
    // makes it a reference, otherwise it is called with its defaults.
    ExprNodePtr nameValueOf(const Binding &b, SourcePos at)
    {
        if (needsArguments(*b.routine))
            return std::make_unique<RoutineRefNode>(*b.routine);
        return routineCall(*b.routine, {}, at);
    }

    ExprNodePtr variableOrConst(const Binding &b)
    {
        if (b.kind == Binding::Kind::Constant)
            return std::make_unique<ConstNode>(b.constant, b.type.tag);
        return variableNode(b);
    }

    // With no arguments the base is returned unchanged, so Unit2.X() reads X. Otherwise only
    // arrays, strings and Variants may be indexed, and the element is always tagged Variant here.
    ExprNodePtr indexOrFail(ExprNodePtr base, const std::vector<ExprPtr> &args, SourcePos at)
    {
        if (args.empty())
            return base;
        if (base->type() != TypeTag::Array && base->type() != TypeTag::String && base->type() != TypeTag::Variant)
            error(at, QStringLiteral("Routine name expected"));
        std::vector<ExprNodePtr> nodes;
        for (const ExprPtr &arg : args)
            nodes.push_back(expr(*arg));
        return std::make_unique<IndexNode>(std::move(base), std::move(nodes), TypeTag::Variant);
    }

    // ---- statements --------------------------------------------------------------------

    StmtNodePtr located(StmtNodePtr node, SourcePos at)
    {
        node->line = at.line;
        node->column = at.column;
        return node;
    }

    // Blocks keep no place of their own: errors are placed by the statements inside.
    StmtNodePtr statement(const Stmt &s)
    {
        if (s.kind == Stmt::Kind::Block)
            return statementNode(s);
        return located(statementNode(s), s.pos);
    }

    StmtNodePtr optionalStatement(const StmtPtr &s)
    {
        return s ? statement(*s) : nullptr;
    }

    StmtNodePtr block(const BlockStmt &b)
    {
        std::vector<StmtNodePtr> nodes;
        for (const StmtPtr &s : b.body)
            nodes.push_back(statement(*s));
        return std::make_unique<BlockNode>(std::move(nodes));
    }

    // A block of one statement runs as that statement (routine bodies, begin ... end).
    StmtNodePtr statementOrBlock(const BlockStmt &b)
    {
        if (b.body.size() == 1)
            return statement(*b.body.front());
        return block(b);
    }

    // Every branch builds its node from the matching statement kind. A While loop may carry no
    // condition, which reaches the node as null together with its negate flag. Break and Continue
    // read current, which is always set here because statements are resolved only inside
    // resolveRoutine or resolveMain.
    StmtNodePtr statementNode(const Stmt &s)
    {
        switch (s.kind) {
        case Stmt::Kind::Block: return statementOrBlock(static_cast<const BlockStmt &>(s));
        case Stmt::Kind::Expr: return exprStatement(*static_cast<const ExprStmt &>(s).expr);
        case Stmt::Kind::Assign: {
            const auto &a = static_cast<const AssignStmt &>(s);
            return assignment(*a.target, *a.value);
        }
        case Stmt::Kind::If: {
            const auto &i = static_cast<const IfStmt &>(s);
            ExprNodePtr condition = expr(*i.condition);
            return std::make_unique<IfNode>(std::move(condition), optionalStatement(i.thenBranch),
                                            optionalStatement(i.elseBranch));
        }
        case Stmt::Kind::Case: return caseStatement(static_cast<const CaseStmt &>(s));
        case Stmt::Kind::For: return forStatement(static_cast<const ForStmt &>(s));
        case Stmt::Kind::While: {
            const auto &w = static_cast<const WhileStmt &>(s);
            ExprNodePtr condition = w.condition ? expr(*w.condition) : nullptr;
            return std::make_unique<WhileNode>(std::move(condition), w.negate, loopBody(w.body));
        }
        case Stmt::Kind::Repeat: {
            const auto &r = static_cast<const RepeatStmt &>(s);
            // The body is resolved inside the loop depth, while the Until condition is resolved
            // outside it.
            StmtNodePtr body = loopBody(r.body);
            return std::make_unique<RepeatNode>(std::move(body), expr(*r.condition), r.untilTrue);
        }
        case Stmt::Kind::Exit: return exitStatement(static_cast<const ExitStmt &>(s));
        case Stmt::Kind::Break:
        case Stmt::Kind::Continue:
            if (current->loopDepth == 0)
                error(s.pos, QStringLiteral("%1 outside of a loop").arg(s.kind == Stmt::Kind::Break ? QStringLiteral("Break") : QStringLiteral("Continue")));
            return std::make_unique<JumpNode>(s.kind == Stmt::Kind::Break ? Flow::Break : Flow::Continue);
        case Stmt::Kind::Try: return tryStatement(static_cast<const TryStmt &>(s));
        case Stmt::Kind::Raise: {
            const auto &r = static_cast<const RaiseStmt &>(s);
            return std::make_unique<RaiseNode>(r.value ? expr(*r.value) : nullptr);
        }
        case Stmt::Kind::Declare: return declaration(*static_cast<const DeclareStmt &>(s).decl);
        }
        error(s.pos, QStringLiteral("Statement expected"));
    }

    // The depth is raised only while the body is resolved, so a Break anywhere inside it,
    // including inside a try block, is accepted; each RoutineScope starts at depth zero. A missing
    // body becomes an empty block.
    StmtNodePtr loopBody(const StmtPtr &body)
    {
        ++current->loopDepth;
        StmtNodePtr node = body ? statement(*body) : std::make_unique<BlockNode>(std::vector<StmtNodePtr>{});
        --current->loopDepth;
        return node;
    }

    // Only calls may stand as statements. A member expression becomes a method call with no
    // arguments, as in Form1.Close. A bare routine, builtin or form member is called with no
    // arguments, and routineCall still rejects a routine whose parameters need values. Any other
    // known name, a variable for instance, is "Statement expected".
    StmtNodePtr exprStatement(const Expr &e)
    {
        switch (e.kind) {
        case Expr::Kind::Call: return std::make_unique<ExprStmtNode>(call(static_cast<const CallExpr &>(e)));
        case Expr::Kind::Member: {
            const auto &m = static_cast<const MemberExpr &>(e);
            return std::make_unique<ExprStmtNode>(member(m, {}, true));
        }
        case Expr::Kind::Name: {
            const QString &name = static_cast<const NameExpr &>(e).name;
            const Binding b = lookup(name);
            if (b.kind == Binding::Kind::Routine)
                return std::make_unique<ExprStmtNode>(routineCall(*b.routine, {}, e.pos));
            if (b.kind == Binding::Kind::Builtin)
                return std::make_unique<ExprStmtNode>(builtinCall(*b.builtin, {}, e.pos));
            if (b.kind == Binding::Kind::FormMember)
                return std::make_unique<ExprStmtNode>(std::make_unique<MethodCallNode>(
                    std::make_unique<FormInstanceNode>(unit), name, std::vector<ExprNodePtr>{}));
            if (b.kind == Binding::Kind::None)
                undeclared(e.pos, name);
            break;
        }
        default: break;
        }
        error(e.pos, QStringLiteral("Statement expected, but expression found"));
    }

    ExprNodePtr assignTarget(const Expr &target)
    {
        if (target.kind == Expr::Kind::Name) {
            const QString &name = static_cast<const NameExpr &>(target).name;
            // Assigning to the function's own name writes the result slot. It is checked before
            // lookup, so it wins over any other binding of that name; the main block has an empty
            // functionName and never matches.
            if (!current->functionName.isEmpty() && name.toLower() == current->functionName)
                return std::make_unique<LocalNode>(current->routine->resultSlot, current->routine->resultType);
            const Binding b = lookup(name);
            switch (b.kind) {
            case Binding::Kind::Local:
            case Binding::Kind::Global: return variableNode(b);
            case Binding::Kind::FormMember: return formMember(name);
            // The error calls in these cases never return, so none falls through into the next.
            case Binding::Kind::Constant:
                error(target.pos, QStringLiteral("Cannot assign to constant '%1'").arg(name));
            case Binding::Kind::None: undeclared(target.pos, name);
            default: error(target.pos, QStringLiteral("Cannot assign to '%1'").arg(name));
            }
        }
        // A call-shaped target, such as Basic's a(i) = x, is accepted only if it resolves to
        // something assignable, such as an indexed element.
        if (target.kind == Expr::Kind::Call) {
            const auto &c = static_cast<const CallExpr &>(target);
            ExprNodePtr node = call(c);
            if (!node->isAssignable())
                error(target.pos, QStringLiteral("Left side cannot be assigned to"));
            return node;
        }
        ExprNodePtr node = expr(target);
        if (!node->isAssignable())
            error(target.pos, QStringLiteral("Left side cannot be assigned to"));
        return node;
    }

    // The parts after the variable in s := s + a + b (or s = s & a & b), or nothing.
    bool appendParts(const Expr &value, const QString &name, BinaryOp &op, std::vector<const Expr *> &parts)
    {
        if (value.kind != Expr::Kind::Binary)
            return false;
        const auto &b = static_cast<const BinaryExpr &>(value);
        if (b.op != BinaryOp::Add && b.op != BinaryOp::Concat)
            return false;
        if (!parts.empty() && b.op != op)
            return false;
        op = b.op;
        parts.insert(parts.begin(), b.right.get());
        if (b.left->kind == Expr::Kind::Name)
            return static_cast<const NameExpr &>(*b.left).name.compare(name, Qt::CaseInsensitive) == 0;
        return appendParts(*b.left, name, op, parts);
    }

    // The target is built before the value. Appending in place is used only for a plain String or
    // Variant variable named on both sides. A member target moves into a MemberAssignNode. An
    // Integer value assigned to an Integer local or global uses the integer store, given the slot
    // or the global's address. All other cases use the generic assignment.
    StmtNodePtr assignment(const Expr &target, const Expr &value)
    {
        ExprNodePtr targetNode = assignTarget(target);
        if (target.kind == Expr::Kind::Name) {
            BinaryOp op = BinaryOp::Add;
            std::vector<const Expr *> parts;
            const TypeTag t = targetNode->type();
            if ((t == TypeTag::String || t == TypeTag::Variant)
                && dynamic_cast<VariableNode *>(targetNode.get())
                && appendParts(value, static_cast<const NameExpr &>(target).name, op, parts)) {
                std::vector<ExprNodePtr> nodes;
                for (const Expr *part : parts)
                    nodes.push_back(expr(*part));
                return std::make_unique<AppendNode>(std::move(targetNode), std::move(nodes), op == BinaryOp::Concat);
            }
        }
        ExprNodePtr valueNode = expr(value);
        if (dynamic_cast<MemberNode *>(targetNode.get())) {
            // The dynamic_cast above has confirmed the type, so ownership is moved out of the base
            // pointer into a MemberNode pointer.
            std::unique_ptr<MemberNode> member(static_cast<MemberNode *>(targetNode.release()));
            return std::make_unique<MemberAssignNode>(std::move(member), std::move(valueNode));
        }
        if (targetNode->type() == TypeTag::Integer && valueNode->type() == TypeTag::Integer) {
            if (auto *local = dynamic_cast<LocalNode *>(targetNode.get())) {
                const int slot = local->slot();
                return std::make_unique<AssignIntNode>(std::move(valueNode), slot, nullptr);
            }
            if (auto *global = dynamic_cast<GlobalNode *>(targetNode.get())) {
                Value *place = global->globalAddress();
                return std::make_unique<AssignIntNode>(std::move(valueNode), 0, place);
            }
        }
        return std::make_unique<AssignNode>(std::move(targetNode), std::move(valueNode));
    }

    // The selector is resolved once; each label may carry a high bound for a range and the
    // comparison kept from the syntax tree.
    StmtNodePtr caseStatement(const CaseStmt &c)
    {
        ExprNodePtr selector = expr(*c.selector);
        std::vector<CaseNode::Branch> branches;
        for (const CaseBranch &branch : c.branches) {
            CaseNode::Branch node;
            for (const CaseLabel &label : branch.labels)
                node.labels.push_back({expr(*label.value), label.high ? expr(*label.high) : nullptr, label.comparison});
            node.body = optionalStatement(branch.body);
            branches.push_back(std::move(node));
        }
        return std::make_unique<CaseNode>(std::move(selector), std::move(branches), optionalStatement(c.elseBranch));
    }

    // The control variable goes through assignTarget and must then be a plain variable, so a form
    // member or an array element is rejected. The step is null when the loop gives none, and the
    // body is resolved last, inside the loop depth.
    StmtNodePtr forStatement(const ForStmt &f)
    {
        ExprNodePtr variable = assignTarget(*f.variable);
        if (!dynamic_cast<VariableNode *>(variable.get()))
            error(f.variable->pos, QStringLiteral("For loop control variable must be a simple variable"));
        ExprNodePtr from = expr(*f.from);
        ExprNodePtr to = expr(*f.to);
        ExprNodePtr step = f.step ? expr(*f.step) : nullptr;
        return std::make_unique<ForNode>(std::move(variable), std::move(from), std::move(to),
                                         std::move(step), f.downTo, loopBody(f.body));
    }

    // A value may only follow Exit in a routine that has a result slot; a negative resultSlot
    // marks a procedure. An Exit without a value still carries the slot and type.
    StmtNodePtr exitStatement(const ExitStmt &e)
    {
        ExprNodePtr value;
        if (e.value) {
            if (current->routine->resultSlot < 0)
                error(e.pos, QStringLiteral("Only a function returns a value"));
            value = expr(*e.value);
        }
        return std::make_unique<ExitNode>(std::move(value), current->routine->resultSlot, current->routine->resultType);
    }

    // Each handler gets its own scope, popped after its body, so its exception variable is visible
    // only inside that handler. The variable takes a fresh Object slot whose type name is the
    // handler's class, or Exception when the handler names none; the slot stays in the frame after
    // the scope closes.
    StmtNodePtr tryStatement(const TryStmt &t)
    {
        StmtNodePtr body = statement(*t.body);
        std::vector<TryNode::Handler> handlers;
        for (const ExceptHandler &h : t.handlers) {
            TryNode::Handler handler;
            handler.className = h.className;
            current->scopes.emplace_back();
            if (!h.variable.isEmpty()) {
                LocalVar var;
                var.slot = newSlot(TypeTag::Object);
                var.type = {TypeTag::Object, h.className.isEmpty() ? QStringLiteral("Exception") : h.className, TypeTag::Variant};
                current->scopes.back().insert(h.variable.toLower(), var);
                handler.slot = var.slot;
            }
            handler.body = optionalStatement(h.body);
            current->scopes.pop_back();
            handlers.push_back(std::move(handler));
        }
        return std::make_unique<TryNode>(std::move(body), t.hasExcept, std::move(handlers),
                                         optionalStatement(t.exceptBody), optionalStatement(t.finallyBody));
    }

    // What a declaration with an initial value or an array type stores when it runs.
    StmtNodePtr initialiser(const VarDecl &decl, bool always)
    {
        std::vector<StmtNodePtr> nodes;
        const TypeInfo type = typeOf(decl.type.get());
        for (const auto &[name, at] : decl.names) {
            const Binding b = lookup(name);
            ExprNodePtr value;
            if (decl.init) {
                value = expr(*decl.init);
            } else if (type.tag == TypeTag::Array) {
                std::vector<ArrayAllocNode::Bound> bounds;
                for (const auto &[low, high] : decl.type->bounds)
                    bounds.push_back({expr(*low), expr(*high)});
                value = std::make_unique<ArrayAllocNode>(std::move(bounds), type.element);
            } else if (always) {
                value = std::make_unique<ConstNode>(defaultValue(type.tag), type.tag);
            } else {
                continue;
            }
            nodes.push_back(located(std::make_unique<AssignNode>(variableNode(b), std::move(value)), at));
        }
        if (nodes.empty())
            return nullptr;
        if (nodes.size() == 1)
            return std::move(nodes.front());
        return std::make_unique<BlockNode>(std::move(nodes));
    }

    // Never null: a declaration that stores nothing becomes an empty block so it can stand in a
    // statement list.
    StmtNodePtr declaration(const VarDecl &decl)
    {
        StmtNodePtr node = initialiser(decl, true);
        return node ? std::move(node) : std::make_unique<BlockNode>(std::vector<StmtNodePtr>{});
    }

    // Slot numbers are handed out in order and returned before the increment: the first call gives
    // 0 and sets frameSize to 1. slotTypes stays parallel to the frame.
    int newSlot(TypeTag type)
    {
        Routine &routine = *current->routine;
        routine.slotTypes.push_back(type);
        return routine.frameSize++;
    }

    // Only the innermost scope is checked, so a handler variable may hide an outer name.
    // Parameters, Result, constants and locals all share the routine's first scope, so a local
    // named Result in a function is a redeclaration.
    void declareLocal(const QString &name, SourcePos at, LocalVar var)
    {
        QHash<QString, LocalVar> &scope = current->scopes.back();
        const QString key = name.toLower();
        if (scope.contains(key))
            error(at, QStringLiteral("Identifier redeclared: '%1'").arg(name));
        scope.insert(key, std::move(var));
    }

    // Slots go to parameters first, then Result, then locals; constants take none. "function F(a,
    // b: Integer): Double; var x: String" gives a 0, b 1, Result 2, x 3 with slot types Integer,
    // Integer, Double, String. A parameter's slot uses the tag already stored in declare(), while
    // its TypeInfo is recomputed to keep the type name.
    void resolveRoutine(Routine &routine, const RoutineDecl &decl)
    {
        RoutineScope scope;
        scope.routine = &routine;
        scope.scopes.emplace_back();
        current = &scope;
        for (size_t i = 0; i < decl.params.size(); ++i) {
            const ParamInfo &param = routine.params[i];
            LocalVar var;
            var.slot = newSlot(param.type);
            var.type = typeOf(decl.params[i].type.get());
            var.byRef = param.byReference();
            declareLocal(param.name, decl.params[i].pos, var);
        }
        if (routine.isFunction) {
            scope.functionName = routine.name.toLower();
            LocalVar result;
            result.slot = newSlot(routine.resultType);
            result.type = typeOf(decl.returnType.get());
            routine.resultSlot = result.slot;
            declareLocal(QStringLiteral("Result"), decl.pos, result);
        }
        for (const ConstDecl &c : decl.consts) {
            LocalVar var;
            var.constant = foldConstant(*c.value);
            if (c.type)
                var.constant = coerceAt(std::move(*var.constant), typeOf(c.type.get()).tag, c.pos);
            declareLocal(c.name, c.pos, var);
        }
        std::vector<StmtNodePtr> prologue;
        for (const auto &local : decl.locals) {
            const TypeInfo type = typeOf(local->type.get());
            for (const auto &[name, at] : local->names) {
                LocalVar var;
                var.slot = newSlot(type.tag);
                var.type = type;
                declareLocal(name, at, var);
            }
            // Basic's DIM sets its variables where it stands.
            if (isPascal()) {
                if (StmtNodePtr init = initialiser(*local, false))
                    prologue.push_back(std::move(init));
            }
        }
        if (!prologue.empty())
            routine.prologue = std::make_unique<BlockNode>(std::move(prologue));
        routine.body = statementOrBlock(*decl.body);
        // Computed after the body, so except-handler slots count too: one Object handler variable
        // makes the frame not plain.
        routine.plainFrame = std::all_of(routine.slotTypes.begin(), routine.slotTypes.end(), [](TypeTag t) {
            return t == TypeTag::Integer || t == TypeTag::Double || t == TypeTag::Boolean;
        });
        current = nullptr;
    }

    // The main block becomes a routine named after the unit, with no parameters and no result
    // slot. In Pascal its prologue holds the initialisers of globals that have an initial value or
    // an array type. The body is always a block node, empty when the unit has no main block.
    void resolveMain()
    {
        auto main = std::make_unique<Routine>();
        main->name = unit.name;
        main->unit = &unit;
        RoutineScope scope;
        scope.routine = main.get();
        scope.scopes.emplace_back();
        current = &scope;
        std::vector<StmtNodePtr> prologue;
        if (isPascal()) {
            for (const auto &decl : ast.globals) {
                if (StmtNodePtr init = initialiser(*decl, false))
                    prologue.push_back(std::move(init));
            }
        }
        if (!prologue.empty())
            main->prologue = std::make_unique<BlockNode>(std::move(prologue));
        main->body = ast.main ? block(*ast.main) : std::make_unique<BlockNode>(std::vector<StmtNodePtr>{});
        current = nullptr;
        unit.main = std::move(main);
    }

    // Uses entries naming this unit itself are skipped. A name the provider cannot supply is left
    // out, so references to its symbols fail as undeclared unless something else matches. Used
    // units are linked before any body is resolved so lookups can see them, and resolved is set
    // only after routines and main have all been resolved without an error.
    void resolve()
    {
        for (const UsesEntry &entry : ast.uses) {
            if (entry.name.compare(unit.name, Qt::CaseInsensitive) == 0 || !provider.unitNamed)
                continue;
            if (CompiledUnit *used = provider.unitNamed(entry.name))
                unit.usedUnits.push_back(used);
        }
        for (size_t i = 0; i < routineDecls.size(); ++i)
            resolveRoutine(*unit.routines[i], *routineDecls[i]);
        resolveMain();
        unit.resolved = true;
    }
};

// The Impl keeps references to program, unit and ast, and takes the host bridge from the program.
Resolver::Resolver(Program &program, CompiledUnit &unit, const UnitAst &ast, UnitProvider provider)
    : d(std::make_unique<Impl>(program, unit, ast, std::move(provider)))
{}

Resolver::~Resolver() = default;

// Must run before resolve(): it fills the symbol table and the routine declarations that resolve()
// pairs by index.
void Resolver::declare()
{
    d->declare();
}

void Resolver::resolve()
{
    d->resolve();
}

} // namespace quenvaris::platform::script
