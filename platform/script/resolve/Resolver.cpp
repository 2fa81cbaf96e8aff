/*
 * Turns one parsed script unit into compiled, runnable form in two calls. declare() first fills
 * the unit's symbol table with its constants, its global slots and its routine signatures, and
 * records each routine's declaration alongside it. resolve() then links the used units, resolves
 * every routine body and finally the main block, all against that table. Every name goes through
 * lookup(), which tries the current local scopes, then the unit, Self, the form, the used units,
 * the host, the library and the exception classes in a fixed order. Constant expressions are
 * folded at compile time, and each failure is thrown as a ScriptException of kind Compile at its
 * source position.
 */
#include "platform/script/resolve/ResolverImpl.h"
#include "platform/script/resolve/LibraryUnits.h"

#include "platform/script/library/RuntimeLibrary.h"
#include "platform/script/run/StmtNodes.h"

#include "platform/core/Component.h"

#include <QMetaMethod>
#include <QMetaProperty>

namespace quenvaris::platform::script {

using namespace ast;

namespace {

// Routines of the library that may run while constants are folded.
bool isPure(const Builtin &b)
{
    // Names are compared case-insensitively; a routine listed here, or one taking any variable
    // arguments, is never run during folding.
    static const QStringList impure = {
        QStringLiteral("WriteLn"),      QStringLiteral("Print"),
        QStringLiteral("ShowMessage"),  QStringLiteral("MsgBox"),
        QStringLiteral("Random"),       QStringLiteral("Rnd"),
        QStringLiteral("Randomize"),    QStringLiteral("Now"),
        QStringLiteral("Date"),         QStringLiteral("Time"),
        QStringLiteral("GetTickCount"), QStringLiteral("ExceptionMessage"),
        QStringLiteral("Write"),        QStringLiteral("MessageDlg"),
        QStringLiteral("InputBox"),     QStringLiteral("Abort"),
        QStringLiteral("Timer"),
    };
    return b.varArgs == 0 && !impure.contains(QLatin1String(b.name), Qt::CaseInsensitive);
}

} // namespace

// Keys are lowercase, so callers must pass a lowered name. An unknown name such as "tbutton" sets
// *known to false and yields Object, leaving typeOf to decide whether it really names a class.
TypeTag typeTagOfName(const QString &lower, bool *known)
{
    // Built once on first call; C++ static initialisation makes that first build happen only once
    // even with concurrent callers.
    static const QHash<QString, TypeTag> names = [] {
        QHash<QString, TypeTag> map;
        for (const char *n :
             {"integer", "int64", "longint", "cardinal", "word", "byte", "shortint", "smallint",
              "longword", "nativeint", "uint64", "long", "short"})
            map.insert(QLatin1String(n), TypeTag::Integer);
        for (const char *n : {"double", "real", "single", "extended", "currency", "decimal"})
            map.insert(QLatin1String(n), TypeTag::Double);
        for (const char *n : {"boolean", "bytebool", "wordbool", "longbool", "bool"})
            map.insert(QLatin1String(n), TypeTag::Boolean);
        for (const char *n : {"string", "ansistring", "widestring", "unicodestring", "shortstring",
                              "char", "widechar", "ansichar", "pchar"})
            map.insert(QLatin1String(n), TypeTag::String);
        // Date variables hold Dates, which stay dates in sums and show as dates.
        for (const char *n : {"variant", "olevariant", "tdatetime", "tdate", "ttime", "date"})
            map.insert(QLatin1String(n), TypeTag::Variant);
        return map;
    }();
    const auto it = names.constFind(lower);
    *known = it != names.cend();
    return *known ? *it : TypeTag::Object;
}

// Any kind without its own case below, an empty value for instance, is reported as Variant.
TypeTag typeTagOfValue(const Value &v)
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

// A Nil literal falls through to a null object value rather than an empty Variant.
Value literalValue(const Literal &literal)
{
    switch (literal.kind) {
    case Literal::Kind::Integer: return Value(literal.integer);
    case Literal::Kind::Float: return Value(literal.real);
    case Literal::Kind::String: return Value(literal.text);
    case Literal::Kind::Nil: break;
    }
    return Value(static_cast<QObject *>(nullptr));
}

// Arrays are typed recursively by their element. For example "array of Integer" gets tag Array,
// element Integer and that name, and an element without a name gives "array of Variant". An
// unknown "object" keeps tag Object and is named TObject.
TypeInfo typeOfSpec(const TypeSpec *spec)
{
    TypeInfo info;
    // No spec, or an array element without AS (Basic's DIM A(9)): Variant.
    if (!spec || (!spec->isArray && spec->name.isEmpty()))
        return info;
    if (spec->isArray) {
        info.tag = TypeTag::Array;
        const TypeInfo element = typeOfSpec(spec->element.get());
        info.element = element.tag;
        info.name = QStringLiteral("array of ")
                    + (element.name.isEmpty() ? QStringLiteral("Variant") : element.name);
        return info;
    }
    bool known = false;
    info.tag = typeTagOfName(spec->name.toLower(), &known);
    info.name = spec->name;
    if (!known && spec->name.compare(QLatin1String("object"), Qt::CaseInsensitive) == 0)
        info.name = QStringLiteral("TObject");
    return info;
}

void Resolver::Impl::error(SourcePos at, const QString &message) const
{
    throw ScriptException(ScriptError::Kind::Compile, unit.name, at.line, at.column, message);
}

// Narrows typeOfSpec: an Object tag whose name is no known class, such as an unregistered "TFoo",
// becomes Variant. The same check is applied to an array's element tag.
TypeInfo Resolver::Impl::typeOf(const TypeSpec *spec) const
{
    TypeInfo info = typeOfSpec(spec);
    if (info.tag == TypeTag::Object && !isClassName(info.name))
        info.tag = TypeTag::Variant;
    if (info.element == TypeTag::Object && spec && spec->element
        && !isClassName(spec->element->name))
        info.element = TypeTag::Variant;
    return info;
}

// A class is known if it is one of the base names below, a class the host has registered, or an
// exception class.
bool Resolver::Impl::isClassName(const QString &name) const
{
    static const QStringList baseClasses = {
        QStringLiteral("TObject"),        QStringLiteral("TPersistent"),
        QStringLiteral("TComponent"),     QStringLiteral("TControl"),
        QStringLiteral("TWinControl"),    QStringLiteral("TForm"),
        QStringLiteral("TCustomForm"),    QStringLiteral("TGraphicControl"),
        QStringLiteral("TCustomControl"),
    };
    return baseClasses.contains(name, Qt::CaseInsensitive) || host.findClass(name)
           || isExceptionClass(name);
}

// Keys are lowercased, so "Foo" and "FOO" collide. error throws, so the insert is reached only for
// a new name.
void Resolver::Impl::addSymbol(const QString &name, SourcePos at, UnitSymbol symbol)
{
    const QString key = name.toLower();
    if (unit.symbols.contains(key))
        error(at, QStringLiteral("Identifier redeclared: '%1'").arg(name));
    unit.symbols.insert(key, std::move(symbol));
}

// Constants come first so that later constants and parameter defaults can fold them through
// lookup.
void Resolver::Impl::declare()
{
    unit.form = ast.form;
    for (const ConstDecl &decl : ast.consts) {
        UnitSymbol symbol;
        symbol.kind = UnitSymbol::Kind::Constant;
        symbol.constant = constantOf(decl);
        symbol.type = typeTagOfValue(symbol.constant);
        addSymbol(decl.name, decl.pos, std::move(symbol));
    }
    // Global slots are numbered across all declarations in order. For example "var a, b: Integer;
    // c: String" gives a=0, b=1, c=2. unit.globalTypes grows in step, so index i of both refers to
    // the same variable.
    int slotCount = 0;
    for (const auto &decl : ast.globals) {
        const TypeInfo type = typeOf(decl->type.get());
        for (const auto &[name, at] : decl->names) {
            UnitSymbol symbol;
            symbol.kind = UnitSymbol::Kind::Global;
            symbol.index = slotCount++;
            symbol.type = type.tag;
            symbol.typeName = type.name;
            symbol.element = type.element;
            addSymbol(name, at, std::move(symbol));
            unit.globalTypes.push_back(type.tag);
        }
    }
    // Each global starts at the default value for its tag.
    unit.globals.resize(size_t(slotCount));
    for (size_t i = 0; i < unit.globals.size(); ++i)
        unit.globals[i] = defaultValue(unit.globalTypes[i]);
    // The symbol index is the routine's position in unit.routines, and routineDecls grows in
    // parallel; resolve() relies on that pairing to match each routine with its declaration.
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
            // A default is folded and coerced to the parameter's tag here, once, so a bad default
            // is reported at the parameter.
            if (param.defaultValue)
                info.defaultValue
                    = coerceAt(foldConstant(*param.defaultValue), type.tag, param.pos);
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

// An untyped constant keeps whatever type its folded value has; a typed one is shaped as an array
// or coerced to its type.
Value Resolver::Impl::constantOf(const ConstDecl &decl)
{
    Value value = foldConstant(*decl.value);
    if (!decl.type)
        return value;
    if (decl.type->isArray)
        return shapedArray(std::move(value), *decl.type, 0, decl.value->pos);
    return coerceAt(std::move(value), typeOf(decl.type.get()).tag, decl.pos);
}

// Checks one dimension and recurses into the next. For example "array[1..3] of Integer = (1,2,3)"
// folds low=1 and high=3, and 3-1+1 matches the 3 items given, so the result starts at index 1.
// Once dimension runs past the declared bounds, the literal's own low bound is kept. For "[1..2,
// 1..3]" each of the two items is itself shaped against the second bound.
Value Resolver::Impl::shapedArray(Value value, const TypeSpec &type, size_t dimension, SourcePos at)
{
    if (!value.isArray())
        error(at, QStringLiteral("Array constant expected"));
    const ArrayData &given = *value.rawArray();
    const bool innerDimension = dimension + 1 < type.bounds.size();
    qint64 low = given.low;
    if (dimension < type.bounds.size()) {
        low = foldConstant(*type.bounds[dimension].first).toInt();
        const qint64 high = foldConstant(*type.bounds[dimension].second).toInt();
        if (given.size() != high - low + 1)
            error(at,
                  QStringLiteral("Number of elements (%1) differs from declaration (%2)")
                      .arg(given.size())
                      .arg(high - low + 1));
    }
    const TypeSpec *element = innerDimension ? nullptr : type.element.get();
    // An element is Array-typed when more dimensions follow or the element spec is itself an
    // array, whose items are then shaped against that inner spec from its own first dimension.
    const TypeTag elementType = innerDimension || (element && element->isArray)
                                    ? TypeTag::Array
                                    : typeOf(element).tag;
    auto shaped = ArrayData::create(low, 0, elementType);
    for (Value &item : given.values()) {
        if (innerDimension)
            shaped->append(shapedArray(std::move(item), type, dimension + 1, at));
        else if (element && element->isArray)
            shaped->append(shapedArray(std::move(item), *element, 0, at));
        else
            shaped->append(coerceAt(std::move(item), elementType, at));
    }
    return Value(std::move(shaped));
}

// Reports a coerce failure as a compile error at the place being compiled. error always throws, so
// control never leaves the catch.
Value Resolver::Impl::coerceAt(Value value, TypeTag tag, SourcePos at) const
{
    try {
        return coerce(std::move(value), tag);
    } catch (const ScriptException &failure) {
        error(at, failure.message());
    }
}

// Evaluates an expression at compile time using only constants, literals and pure library
// routines; anything else is a compile error at the expression.
Value Resolver::Impl::foldConstant(const Expr &expr)
{
    switch (expr.kind) {
    case Expr::Kind::Literal: return literalValue(static_cast<const LiteralExpr &>(expr).value);
    case Expr::Kind::Name: {
        const auto &name = static_cast<const NameExpr &>(expr);
        const Binding b = lookup(name.name);
        if (b.kind == Binding::Kind::Constant)
            return b.constant;
        // A pure routine that needs no arguments may stand as a bare name and is called here.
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
        // leftChain flattens a left-nested chain so that it is folded in a loop, left to right.
        // For example 1+2+3 folds 1, then 1+2 gives 3, then 3+3 gives 6.
        const std::vector<const BinaryExpr *> chain
            = leftChain(static_cast<const BinaryExpr &>(expr));
        if (chain.empty())
            break;
        Value folded = foldConstant(*chain.front()->left);
        for (const BinaryExpr *link : chain) {
            const Value r = foldConstant(*link->right);
            folded = guarded(link->pos, [&] { return applyBinary(link->op, folded, r); });
        }
        return folded;
    }
    // Each item is one value or an inclusive range expanded element by element. For example [1..3,
    // 7] gives 1,2,3,7. Expansion stops once the whole array holds 65536 values.
    case Expr::Kind::Set: {
        const auto &set = static_cast<const SetExpr &>(expr);
        auto array = ArrayData::create(0, 0);
        for (const auto &[low, high] : set.items) {
            const Value from = foldConstant(*low);
            if (!high) {
                array->append(from);
                continue;
            }
            const qint64 to = foldConstant(*high).toInt();
            for (qint64 v = from.toInt(); v <= to && array->size() < 65536; ++v)
                array->append(Value(v));
        }
        return Value(std::move(array));
    }
    case Expr::Kind::Call: {
        const auto &call = static_cast<const CallExpr &>(expr);
        // Only a call written directly to a name can fold, and only when that name binds to a pure
        // library routine; all its arguments must fold too.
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

// The argument count is checked before the routine runs. It runs against a fresh Exec whose only
// setting here is the program pointer, inside guarded at the call's position.
Value Resolver::Impl::callPure(const Builtin &builtin, std::vector<Value> args, SourcePos at)
{
    checkArgCount(builtin, int(args.size()), at);
    return guarded(at, [&] {
        Exec scratch;
        scratch.program = &program;
        return builtin.call(scratch, args);
    });
}

// Builds a binding to a symbol of owner, which may be this unit or a used one. A global binding
// points straight into owner's global storage rather than holding a copy of the value.
Binding Resolver::Impl::fromUnitSymbol(CompiledUnit &owner, const UnitSymbol &symbol,
                                       const QString &name)
{
    Binding b;
    b.name = name;
    switch (symbol.kind) {
    case UnitSymbol::Kind::Global:
        b.kind = Binding::Kind::Global;
        b.global = &owner.globals[size_t(symbol.index)];
        b.type = {symbol.type, symbol.typeName, symbol.element};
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

// The search is case-insensitive, but the binding keeps the name as written.
std::optional<Binding> Resolver::Impl::lookupIn(CompiledUnit &owner, const QString &name)
{
    const auto it = owner.symbols.constFind(name.toLower());
    if (it == owner.symbols.cend())
        return std::nullopt;
    return fromUnitSymbol(owner, *it, name);
}

const HostBridge::ClassEntry *Resolver::Impl::formClass() const
{
    return unit.form ? host.findClass(unit.form->className) : nullptr;
}

// True when name is a component listed for the form's class, or a property or method of its meta
// object; false if the form's class is unknown.
bool Resolver::Impl::isStaticFormMember(const QString &name) const
{
    const HostBridge::ClassEntry *entry = formClass();
    if (!entry)
        return false;
    if (entry->components && entry->components->contains(name.toLower()))
        return true;
    const QMetaObject *meta = entry->metaObject;
    if (!meta)
        return false;
    // Qt's own members of the form's widget (pos, move) give way to a library routine of the
    // same name (Pos): only the form's own ones hide it.
    const QMetaObject *qtBase = meta;
    // Walks up to the first ancestor whose class name starts with 'Q'.
    while (qtBase && !QByteArray(qtBase->className()).startsWith('Q'))
        qtBase = qtBase->superClass();
    const bool libraryRoutine = qtBase && findBuiltin(name, unit.dialect);
    const QByteArray latin = name.toLatin1();
    // Meta-object indices list inherited members first. Starting at qtBase's counts therefore
    // skips the members of the Qt base and its ancestors, and scans only those of the classes
    // between it and the form's class.
    for (int i = libraryRoutine ? qtBase->propertyCount() : 0; i < meta->propertyCount(); ++i) {
        if (qstricmp(meta->property(i).name(), latin.constData()) == 0)
            return true;
    }
    for (int i = libraryRoutine ? qtBase->methodCount() : 0; i < meta->methodCount(); ++i) {
        if (qstricmp(meta->method(i).name().constData(), latin.constData()) == 0)
            return true;
    }
    return false;
}

// Search order is local scopes from innermost outward, this unit's symbols, Self/Me, static form
// members, unit names, used units' symbols in uses order, host objects, library constants, library
// routines, exception classes, host classes and host enumerators. The first match wins. If nothing
// matches, the binding comes back with its kind untouched; foldConstant reads Kind::None as
// undeclared.
Binding Resolver::Impl::lookup(const QString &name)
{
    const QString key = name.toLower();
    Binding b;
    b.name = name;
    if (current) {
        for (auto scope = current->scopes.rbegin(); scope != current->scopes.rend(); ++scope) {
            const auto it = scope->constFind(key);
            if (it == scope->cend())
                continue;
            // A local constant is stored in the scope and carries no slot.
            if (it->constant) {
                b.kind = Binding::Kind::Constant;
                b.constant = *it->constant;
                b.type.tag = typeTagOfValue(b.constant);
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
    // Self and Me bind only inside a form unit; elsewhere they fall through to the later checks
    // like any other name.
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
    // The unit's own name and its used units' names bind as unit references before any used unit's
    // symbols are searched. Among those symbols, the earliest unit in the uses list wins.
    if (unit.name.compare(name, Qt::CaseInsensitive) == 0) {
        b.kind = Binding::Kind::Unit;
        b.unitRef = &unit;
        return b;
    }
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
        b.type.tag = typeTagOfValue(b.constant);
        return b;
    }
    if (const Builtin *builtin = findBuiltin(name, unit.dialect)) {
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

void Resolver::Impl::undeclared(SourcePos at, const QString &name) const
{
    error(at, QStringLiteral("Undeclared identifier: '%1'").arg(name));
}

// Slots are numbered in the order they are requested; slotTypes grows in step, so its index i is
// the tag of slot i.
int Resolver::Impl::newSlot(TypeTag type)
{
    Routine &routine = *current->routine;
    routine.slotTypes.push_back(type);
    return routine.frameSize++;
}

// Only the innermost scope is checked, so a nested scope may shadow an outer name, but one scope
// cannot hold a name twice.
void Resolver::Impl::declareLocal(const QString &name, SourcePos at, LocalVar var)
{
    QHash<QString, LocalVar> &scope = current->scopes.back();
    const QString key = name.toLower();
    if (scope.contains(key))
        error(at, QStringLiteral("Identifier redeclared: '%1'").arg(name));
    scope.insert(key, std::move(var));
}

// Slots are laid out as parameters, then the function result, then locals. For example "function
// F(a, b): Integer" with local x gives a=0, b=1, result=2, x=3. Constants get no slot.
void Resolver::Impl::resolveRoutine(Routine &routine, const RoutineDecl &decl)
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
        // Pascal names the result Result; a Basic function returns what is assigned to its
        // own name, and may have a variable called Result.
        if (isPascal())
            declareLocal(QStringLiteral("Result"), decl.pos, result);
    }
    for (const ConstDecl &c : decl.consts) {
        LocalVar var;
        var.constant = constantOf(c);
        declareLocal(c.name, c.pos, var);
    }
    // A Pascal local's initialiser is collected into a prologue block kept apart from the body.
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
    // A copy of the declarations as they stand before the body is compiled; each typed body starts
    // again from it.
    const std::vector<QHash<QString, LocalVar>> declared = scope.scopes;
    routine.body = statementOrBlock(*decl.body);
    addTypedBodies(routine, decl, declared);
    // True only if every slot is Integer, Double or Boolean; a routine with no slots also counts
    // as plain.
    routine.plainFrame
        = std::all_of(routine.slotTypes.begin(), routine.slotTypes.end(), [](TypeTag t) {
              return t == TypeTag::Integer || t == TypeTag::Double || t == TypeTag::Boolean;
          });
    current = nullptr;
}

// Recompiles the body with each parameter flagged for this tag retyped to Integer or Double. When
// no parameter is flagged, the result has no body. The listed locals are retyped to Integer or
// Double according to isDouble. A compile failure leaves the body null instead of failing the
// routine.
TypedEntryNode::Typed Resolver::Impl::typedBody(
    const RoutineDecl &decl, const std::vector<QHash<QString, LocalVar>> &declared, TypeTag tag)
{
    std::vector<QHash<QString, LocalVar>> scopes = declared;
    TypedEntryNode::Typed typed;
    for (const Param &param : decl.params) {
        if (tag == TypeTag::Integer ? !param.integerWhenGiven : !param.doubleWhenGiven)
            continue;
        LocalVar &var = scopes.front()[param.name.toLower()];
        var.type = TypeInfo{tag,
                            tag == TypeTag::Integer ? QStringLiteral("Integer")
                                                    : QStringLiteral("Double")};
        typed.paramSlots.push_back(var.slot);
    }
    if (typed.paramSlots.empty())
        return typed;
    // Their slots start Empty as in the body as written; the body sets them before it reads
    // them.
    for (const TypedLocal &local :
         tag == TypeTag::Integer ? decl.localsWithIntegers : decl.localsWithDoubles) {
        const auto it = scopes.front().find(local.name);
        if (it == scopes.front().end())
            continue;
        it->type = local.isDouble ? TypeInfo{TypeTag::Double, QStringLiteral("Double")}
                                  : TypeInfo{TypeTag::Integer, QStringLiteral("Integer")};
    }
    // A body that failed to compile may have left its loops and WITH objects behind.
    current->scopes = std::move(scopes);
    current->loops.clear();
    current->withs.clear();
    try {
        typed.body = statementOrBlock(*decl.body);
    } catch (const ScriptException &) {
        // The body as written compiled; a body the typed parameters cannot compile is not
        // needed.
    }
    return typed;
}

void Resolver::Impl::addTypedBodies(Routine &routine,
                                    const RoutineDecl &decl,
                                    const std::vector<QHash<QString, LocalVar>> &declared)
{
    // Both variants start from the same declared scopes.
    TypedEntryNode::Typed integers = typedBody(decl, declared, TypeTag::Integer);
    TypedEntryNode::Typed doubles = typedBody(decl, declared, TypeTag::Double);
    if (!integers.body && !doubles.body)
        return;
    // The raw pointer stays valid: moving the unique_ptr into the entry node moves ownership, not
    // the node it points to.
    routine.integerBody = integers.body.get();
    // The body as written becomes the entry node's fallback when neither typed body is chosen.
    routine.body = std::make_unique<TypedEntryNode>(std::move(integers),
                                                    std::move(doubles),
                                                    std::move(routine.body));
}

// Compiles the unit's main block as a routine of its own, named after the unit and stored in
// unit.main rather than among unit.routines. In Pascal, global initialisers run in its prologue. A
// unit without a main block gets an empty one.
void Resolver::Impl::resolveMain()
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
    main->body
        = ast.main ? block(*ast.main) : std::make_unique<BlockNode>(std::vector<StmtNodePtr>{});
    current = nullptr;
    unit.main = std::move(main);
}

// Needs declare() first, since it walks routineDecls. Every routine has been declared by then, so
// a body may call a routine declared after it. unit.resolved is set only if nothing threw.
void Resolver::Impl::resolve()
{
    for (const UsesEntry &entry : ast.uses) {
        // A unit naming itself is skipped, and all entries are skipped when no unitNamed provider
        // is given. A library unit the provider doesn't supply is accepted silently.
        if (entry.name.compare(unit.name, Qt::CaseInsensitive) == 0 || !provider.unitNamed)
            continue;
        if (CompiledUnit *used = provider.unitNamed(entry.name)) {
            unit.usedUnits.push_back(used);
        } else if (!isLibraryUnit(entry.name)) {
            // Said here, at the entry: otherwise the first use of one of its names would be
            // reported as an unknown identifier, far from the cause (a unit removed or renamed).
            error(entry.pos, QStringLiteral("Unit '%1' not found").arg(entry.name));
        }
    }
    for (size_t i = 0; i < routineDecls.size(); ++i)
        resolveRoutine(*unit.routines[i], *routineDecls[i]);
    resolveMain();
    unit.resolved = true;
}

// All state lives in Impl; program, unit, ast and provider are handed to it here.
Resolver::Resolver(Program &program, CompiledUnit &unit, const UnitAst &ast, UnitProvider provider)
    : d(std::make_unique<Impl>(program, unit, ast, std::move(provider)))
{}

Resolver::~Resolver() = default;

void Resolver::declare()
{
    d->declare();
}

void Resolver::resolve()
{
    d->resolve();
}

} // namespace quenvaris::platform::script
