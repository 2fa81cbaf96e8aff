/*
 * Reads, writes and calls members of host QObjects by name through Qt's meta-object system. Each
 * call site owns a MemberCache, which ensure refills through lookup whenever the object's
 * meta-object differs from the cached one. The cache records whether the name is a property, a
 * method, Free, ClassName, or a component left for the host to find. readMember, writeMember and
 * callMember switch on that kind. Common property types use raw metacalls; other values go through
 * QVariant conversion in toType. Methods are called through a MethodShape that is resolved for the
 * argument count and kept in the cache.
 */
#include "ObjectMembers.h"

#include "platform/script/host/HostBridge.h"
#include "platform/script/host/StringList.h"
#include "platform/script/run/Program.h"
#include "platform/script/run/ScriptCallable.h"

#include "platform/core/Component.h"

#include <QMetaEnum>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QStringList>
#include <QVarLengthArray>

namespace quenvaris::platform::script {

// The overload a call resolved to: its method index, its return type, and its parameter types. A
// reference parameter's type is looked up by its name without the '&'.
struct MethodShape
{
    int index = -1;
    QMetaType result;
    std::vector<QMetaType> parameters;
    quint32 byReference = 0; // bit i: parameter i is taken by reference
};

namespace {

// Property writes pass a variant beside the value, which setters do not read.
QVariant unusedVariant;

QString classNameOf(const QObject *object)
{
    return Component::classNameOf(object->metaObject());
}

// Being [[noreturn]] lets readMember end with this call after its switch, with no return
// statement.
[[noreturn]] void unknownMember(const QObject *object, const QString &name)
{
    throw ScriptException(
        QStringLiteral("Unknown member '%1' of %2").arg(name, classNameOf(object)));
}

// Script names match Qt names regardless of case, so 'caption' finds a property named 'Caption'.
bool sameName(const char *qtName, const QString &name)
{
    return name.compare(QLatin1String(qtName), Qt::CaseInsensitive) == 0;
}

// Only public methods and slots count; signals and constructors are never callable by name.
bool isCallable(const QMetaMethod &method)
{
    return method.access() == QMetaMethod::Public
           && (method.methodType() == QMetaMethod::Method
               || method.methodType() == QMetaMethod::Slot);
}

// Resets the cache and then searches in order: properties, the built-in Free and ClassName, then
// methods. Both searches run from the last index down, so a subclass's member wins over an
// inherited one of the same name. A name found nowhere is taken to be a component name, which only
// the host can resolve when it is used.
void lookup(const QMetaObject *meta, const QString &name, MemberCache &cache)
{
    cache = MemberCache{};
    cache.meta = meta;
    for (int i = meta->propertyCount() - 1; i >= 0; --i) {
        const QMetaProperty property = meta->property(i);
        if (!sameName(property.name(), name))
            continue;
        cache.kind = MemberCache::Kind::Property;
        cache.index = i;
        cache.writable = property.isWritable();
        // Enum and flag properties keep Fast::None, so they are read through QMetaProperty and
        // turned into integers or sets.
        if (!property.isEnumType()) {
            switch (property.metaType().id()) {
            case QMetaType::Int: cache.fast = MemberCache::Fast::Int; break;
            case QMetaType::LongLong: cache.fast = MemberCache::Fast::LongLong; break;
            case QMetaType::Double: cache.fast = MemberCache::Fast::Double; break;
            case QMetaType::Bool: cache.fast = MemberCache::Fast::Bool; break;
            case QMetaType::QString: cache.fast = MemberCache::Fast::String; break;
            default: break;
            }
        }
        return;
    }
    // Because properties are searched first, a property named Free or ClassName shadows these
    // built-ins; the built-ins in turn shadow methods.
    if (name.compare(QLatin1String("Free"), Qt::CaseInsensitive) == 0) {
        cache.kind = MemberCache::Kind::Free;
        return;
    }
    if (name.compare(QLatin1String("ClassName"), Qt::CaseInsensitive) == 0) {
        cache.kind = MemberCache::Kind::ClassName;
        return;
    }
    for (int i = meta->methodCount() - 1; i >= 0; --i) {
        const QMetaMethod method = meta->method(i);
        if (isCallable(method) && sameName(method.name().constData(), name)) {
            cache.kind = MemberCache::Kind::Method;
            cache.index = i;
            cache.native = nativeStringListMethod(meta, i);
            return;
        }
    }
    cache.kind = MemberCache::Kind::Component;
}

// The cache is keyed on the meta-object alone. An object of another class triggers a new lookup,
// but the name is not compared, so each cache must serve a single name.
void ensure(QObject *object, const QString &name, MemberCache &cache)
{
    const QMetaObject *meta = object->metaObject();
    if (cache.meta != meta)
        lookup(meta, name, cache);
}

// Collects the single-bit keys whose bits are all set; zero and multi-bit keys are skipped. With
// keys 1, 2, 3 and 4, bits 5 yields [1, 4].
Value readSet(const QMetaProperty &property, qint64 bits)
{
    const QMetaEnum e = property.enumerator();
    auto array = ArrayData::create(0, 0);
    for (int k = 0; k < e.keyCount(); ++k) {
        const qint64 v = e.value(k);
        if (v != 0 && (bits & v) == v && (v & (v - 1)) == 0)
            array->append(Value(v));
    }
    return Value(std::move(array));
}

// A string is looked up as a key; for a flag type it may list several keys joined by '|'. An array
// ORs together the values of its items, each converted the same way. Anything else is taken as its
// integer.
qint64 enumValue(const QMetaProperty &property, const Value &value)
{
    if (value.isString()) {
        bool ok = false;
        const QByteArray key = value.rawString().toLatin1();
        const int v = property.isFlagType() ? property.enumerator().keysToValue(key, &ok)
                                            : property.enumerator().keyToValue(key, &ok);
        if (!ok)
            throw ScriptException(QStringLiteral("Invalid property value '%1' for %2")
                                      .arg(value.rawString(), QLatin1String(property.name())));
        return v;
    }
    if (value.isArray()) {
        qint64 bits = 0;
        value.rawArray()->forEach([&](const Value &item) { bits |= enumValue(property, item); });
        return bits;
    }
    return value.toInt();
}

// Enumerations and sets are stored as integers of their type's size.
qint64 integerOf(const QVariant &value)
{
    // Reads the raw storage at the type's size so that negative values keep their sign; any other
    // size falls back to QVariant's conversion.
    const void *data = value.constData();
    switch (value.metaType().sizeOf()) {
    case 1: return *static_cast<const qint8 *>(data);
    case 2: return *static_cast<const qint16 *>(data);
    case 8: return *static_cast<const qint64 *>(data);
    case 4: return *static_cast<const qint32 *>(data);
    default: return value.toLongLong();
    }
}

// Default-constructs a variant of the type and overwrites its storage. Sizes other than 1, 2 and 8
// are written as 32 bits. The value is truncated to the type's width: 300 stored into a one-byte
// enum gives 44.
QVariant integerVariant(QMetaType type, qint64 v)
{
    QVariant variant(type, nullptr);
    switch (type.sizeOf()) {
    case 1: *static_cast<qint8 *>(variant.data()) = qint8(v); break;
    case 2: *static_cast<qint16 *>(variant.data()) = qint16(v); break;
    case 8: *static_cast<qint64 *>(variant.data()) = v; break;
    default: *static_cast<qint32 *>(variant.data()) = qint32(v); break;
    }
    return variant;
}

// The value converted for the type a property or parameter expects.
QVariant toType(const Value &value, QMetaType type, const QString &what)
{
    // A QVariant parameter receives the value's own variant, with no conversion.
    if (type.id() == QMetaType::QVariant)
        return value.toVariant();
    // A nil object skips the class check and is passed as a null pointer. A non-nil object must
    // inherit the expected class, or EInvalidCast is raised.
    if (type.flags() & QMetaType::PointerToQObject) {
        QObject *object = value.toObject();
        const QMetaObject *expected = type.metaObject();
        if (object && expected && !object->metaObject()->inherits(expected))
            throw ScriptException(
                QStringLiteral("Incompatible types: '%1' and '%2' for %3")
                    .arg(Component::classNameOf(expected), classNameOf(object), what),
                QStringLiteral("EInvalidCast"));
        return QVariant(type, &object);
    }
    if (type.flags() & QMetaType::IsEnumeration)
        return integerVariant(type, value.toInt());
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong: {
        // Integer types start from the value's 64-bit integer, which QVariant then converts to the
        // exact width the type needs.
        QVariant v(value.toInt());
        v.convert(type);
        return v;
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        QVariant v(value.toDouble());
        v.convert(type);
        return v;
    }
    case QMetaType::Bool: return QVariant(value.toBool());
    case QMetaType::QString: return QVariant(value.toString());
    default: break;
    }
    // Any other type is converted from the value's variant. If the conversion fails, EInvalidCast
    // is raised naming the type and the value's kind.
    QVariant v = value.toVariant();
    if (v.metaType() != type && !v.convert(type))
        throw ScriptException(QStringLiteral("Incompatible types: '%1' and '%2' for %3")
                                  .arg(QLatin1String(type.name()), value.kindName(), what),
                              QStringLiteral("EInvalidCast"));
    return v;
}


// The names of the reader and the writer of the class's default indexed property, kept for
// the class seen last: a loop over a list's items asks for them once per item.
struct DefaultIndexed
{
    const QMetaObject *meta = nullptr;
    QString reader;
    QString writer;
};

// The cache is thread_local with a single entry per thread. The returned reference changes on the
// next call for another class, so callers copy the name out at once. A class without
// DefaultIndexed class info raises EVariantInvalidOpError and leaves the previous entry untouched.
const DefaultIndexed &defaultIndexed(const QObject *object)
{
    thread_local DefaultIndexed last;
    const QMetaObject *meta = object->metaObject();
    if (last.meta == meta)
        return last;
    const int info = meta->indexOfClassInfo("DefaultIndexed");
    if (info < 0)
        throw ScriptException(
            QStringLiteral("%1 has no default indexed property").arg(classNameOf(object)),
            QStringLiteral("EVariantInvalidOpError"));
    // The class info value names the reader method; the writer is that name prefixed with "Set".
    last.reader = QString::fromLatin1(meta->classInfo(info).value());
    last.writer = QStringLiteral("Set") + last.reader;
    last.meta = meta;
    return last;
}

// argv holds the result slot plus at most this many arguments, and byReference needs one bit per
// argument.
constexpr size_t maxArguments = 10;

// The overload of a method for a number of arguments (Qt's copies for default arguments
// differ in their parameter count too), and the types its parameters take.
std::shared_ptr<const MethodShape> methodShape(const QMetaObject *meta,
                                               int index,
                                               const QString &name,
                                               size_t argumentCount)
{
    QMetaMethod method = meta->method(index);
    // Qt registers a method with default arguments once for each parameter count. So when the
    // cached index takes a different count, the method of the same name taking exactly
    // argumentCount is searched, last index first.
    if (method.parameterCount() != qsizetype(argumentCount)) {
        bool found = false;
        for (int i = meta->methodCount() - 1; i >= 0 && !found; --i) {
            const QMetaMethod candidate = meta->method(i);
            if (isCallable(candidate) && sameName(candidate.name().constData(), name)
                && candidate.parameterCount() == qsizetype(argumentCount)) {
                method = candidate;
                found = true;
            }
        }
        if (!found)
            throw ScriptException(QStringLiteral("Wrong number of arguments for '%1'").arg(name));
    }
    // This is checked only after overload resolution. A call that matches no overload reports a
    // wrong argument count instead.
    if (argumentCount > maxArguments)
        throw ScriptException(QStringLiteral("Too many arguments for '%1'").arg(name));
    auto shape = std::make_shared<MethodShape>();
    shape->index = method.methodIndex();
    shape->result = method.returnMetaType();
    const QList<QByteArray> types = method.parameterTypes();
    for (size_t i = 0; i < argumentCount; ++i) {
        const QByteArray &typeName = types.at(qsizetype(i));
        // For a parameter declared "int&", the '&' is chopped and "int" is looked up by name.
        const bool byReference = typeName.endsWith('&');
        if (byReference)
            shape->byReference |= 1u << i;
        shape->parameters.push_back(byReference ? QMetaType::fromName(typeName.chopped(1))
                                                : method.parameterMetaType(int(i)));
    }
    return shape;
}

} // namespace

// Writes an Integer straight into a writable int property, but only when the cache already
// describes this object's class. Otherwise it returns false without writing, and the caller takes
// the general path. The value is narrowed to int, so 2^32 + 5 stores 5.
bool writeIntMember(QObject *object, qint64 value, const MemberCache &cache)
{
    if (cache.meta != object->metaObject() || cache.kind != MemberCache::Kind::Property
        || !cache.writable || cache.fast != MemberCache::Fast::Int)
        return false;
    int v = int(value);
    // status and flags are passed in the slots Qt's WriteProperty metacall expects; neither is
    // read back.
    int status = -1;
    int flags = 0;
    void *argv[] = {&v, &unusedVariant, &status, &flags};
    QMetaObject::metacall(object, QMetaObject::WriteProperty, cache.index, argv);
    return true;
}

// Fills the cache as a side effect, so a later callMember with the same cache and class skips the
// lookup.
bool hasMethod(QObject *object, const QString &name, MemberCache &cache)
{
    ensure(object, name, cache);
    return cache.kind == MemberCache::Kind::Method;
}

// Calls the reader named by the class's DefaultIndexed info, passing the indices as its arguments.
// The cache must be reserved for this use, since it is keyed by class and not by name.
Value readDefaultIndexed(Exec &x, QObject *object, std::span<Value> indices, MemberCache &cache)
{
    const QString name = defaultIndexed(object).reader;
    return callMember(x, object, name, indices, cache);
}

void writeDefaultIndexed(Exec &x, QObject *object, std::span<Value> indices, Value value,
                         MemberCache &cache)
{
    // The writer takes the indices followed by the value, so X[2] := v calls the writer with (2,
    // v).
    std::vector<Value> args(indices.begin(), indices.end());
    args.push_back(std::move(value));
    const QString name = defaultIndexed(object).writer;
    callMember(x, object, name, args, cache);
}

// Walks the class chain and matches, regardless of case, either the script class name or Qt's C++
// class name. Nil matches nothing. Any non-nil object also matches "TObject".
bool inheritsClass(const QObject *object, const QString &className)
{
    if (!object)
        return false;
    for (const QMetaObject *meta = object->metaObject(); meta; meta = meta->superClass()) {
        if (className.compare(Component::classNameOf(meta), Qt::CaseInsensitive) == 0
            || className.compare(QLatin1String(meta->className()), Qt::CaseInsensitive) == 0)
            return true;
    }
    return className.compare(QLatin1String("TObject"), Qt::CaseInsensitive) == 0;
}

Value readMember(Exec &x, QObject *object, const QString &name, MemberCache &cache)
{
    ensure(object, name, cache);
    switch (cache.kind) {
    case MemberCache::Kind::Property: {
        int status = -1;
        switch (cache.fast) {
        // The fast cases read into a local of the property's exact C++ type through a raw
        // metacall, which avoids building a QVariant.
        case MemberCache::Fast::Int: {
            int v = 0;
            void *argv[] = {&v, nullptr, &status};
            QMetaObject::metacall(object, QMetaObject::ReadProperty, cache.index, argv);
            return Value(qint64(v));
        }
        case MemberCache::Fast::LongLong: {
            qint64 v = 0;
            void *argv[] = {&v, nullptr, &status};
            QMetaObject::metacall(object, QMetaObject::ReadProperty, cache.index, argv);
            return Value(v);
        }
        case MemberCache::Fast::Double: {
            double v = 0;
            void *argv[] = {&v, nullptr, &status};
            QMetaObject::metacall(object, QMetaObject::ReadProperty, cache.index, argv);
            return Value(v);
        }
        case MemberCache::Fast::Bool: {
            bool v = false;
            void *argv[] = {&v, nullptr, &status};
            QMetaObject::metacall(object, QMetaObject::ReadProperty, cache.index, argv);
            return Value(v);
        }
        case MemberCache::Fast::String: {
            QString v;
            void *argv[] = {&v, nullptr, &status};
            QMetaObject::metacall(object, QMetaObject::ReadProperty, cache.index, argv);
            return Value(std::move(v));
        }
        case MemberCache::Fast::None: break;
        }
        // Other properties are read through QVariant. An enum becomes its integer, and a flag set
        // becomes the array that readSet builds.
        const QMetaProperty property = cache.meta->property(cache.index);
        const QVariant value = property.read(object);
        if (property.isEnumType()) {
            const qint64 raw = integerOf(value);
            return property.isFlagType() ? readSet(property, raw) : Value(raw);
        }
        return Value::fromVariant(value);
    }
    // A method named without parentheses is called with no arguments.
    case MemberCache::Kind::Method: return callMember(x, object, name, {}, cache);
    case MemberCache::Kind::ClassName: return Value(classNameOf(object));
    // Reading Free frees the object and yields an empty value.
    case MemberCache::Kind::Free: freeObject(object); return Value();
    case MemberCache::Kind::Component:
    case MemberCache::Kind::Unknown:
        // A name that is neither a property nor a method is asked of the host as a component of
        // the object. If the host finds none, control leaves the switch and reaches the
        // unknown-member error.
        if (QObject *component = x.program->host().findComponent(object, name))
            return Value(component);
        break;
    }
    unknownMember(object, name);
}

void writeMember(Exec &x, QObject *object, const QString &name, Value value, MemberCache &cache)
{
    ensure(object, name, cache);
    // A routine value always binds an event. An empty value or a nil object unbinds only when the
    // name is not a property, so nil can still be stored into an object-typed property.
    if (value.isRoutine()
        || (cache.kind != MemberCache::Kind::Property
            && (value.isEmpty() || (value.isObject() && !value.rawObject())))) {
        // Assigning a routine binds an event; nil unbinds it.
        ScriptCallable handler;
        if (value.isRoutine()) {
            const Routine *routine = value.rawRoutine();
            // The handler holds the program weakly, together with the routine and the form
            // instance of the routine's unit.
            handler = ScriptCallable(x.program->weak_from_this(), routine,
                                     routine->unit->formInstance);
        }
        if (!x.program->host().bindEvent(object, name, handler))
            throw ScriptException(
                QStringLiteral("'%1' is not an event of %2").arg(name, classNameOf(object)));
        return;
    }
    if (cache.kind != MemberCache::Kind::Property) {
        // A component name the host cannot find is reported as unknown. A method, Free, ClassName
        // or a found component cannot be assigned to.
        if (cache.kind == MemberCache::Kind::Component
            && !x.program->host().findComponent(object, name))
            unknownMember(object, name);
        throw ScriptException(QStringLiteral("Cannot assign to '%1'").arg(name));
    }
    if (!cache.writable)
        throw ScriptException(QStringLiteral("Property '%1' is read-only").arg(name));
    int status = -1;
    int flags = 0;
    switch (cache.fast) {
    case MemberCache::Fast::Int: {
        // Each fast path converts the Value to the property's C++ type; an Integer going into an
        // int property is narrowed as in writeIntMember.
        int v = int(value.toInt());
        void *argv[] = {&v, &unusedVariant, &status, &flags};
        QMetaObject::metacall(object, QMetaObject::WriteProperty, cache.index, argv);
        return;
    }
    case MemberCache::Fast::LongLong: {
        qint64 v = value.toInt();
        void *argv[] = {&v, &unusedVariant, &status, &flags};
        QMetaObject::metacall(object, QMetaObject::WriteProperty, cache.index, argv);
        return;
    }
    case MemberCache::Fast::Double: {
        double v = value.toDouble();
        void *argv[] = {&v, &unusedVariant, &status, &flags};
        QMetaObject::metacall(object, QMetaObject::WriteProperty, cache.index, argv);
        return;
    }
    case MemberCache::Fast::Bool: {
        bool v = value.toBool();
        void *argv[] = {&v, &unusedVariant, &status, &flags};
        QMetaObject::metacall(object, QMetaObject::WriteProperty, cache.index, argv);
        return;
    }
    case MemberCache::Fast::String: {
        QString v = value.toString();
        void *argv[] = {&v, &unusedVariant, &status, &flags};
        QMetaObject::metacall(object, QMetaObject::WriteProperty, cache.index, argv);
        return;
    }
    case MemberCache::Fast::None: break;
    }
    const QMetaProperty property = cache.meta->property(cache.index);
    // Enum properties accept key names, arrays of keys or integers through enumValue. Other types
    // go through toType, which raises on an incompatible value before any write is attempted.
    const QVariant converted
        = property.isEnumType() ? integerVariant(property.metaType(), enumValue(property, value))
                                : toType(value, property.metaType(), name);
    if (!property.write(object, converted))
        throw ScriptException(QStringLiteral("Cannot assign to property '%1'").arg(name));
}

Value callMember(Exec &x, QObject *object, const QString &name, std::span<Value> args,
                 MemberCache &cache)
{
    ensure(object, name, cache);
    switch (cache.kind) {
    case MemberCache::Kind::Free: freeObject(object); return Value();
    case MemberCache::Kind::ClassName: return Value(classNameOf(object));
    case MemberCache::Kind::Property:
    case MemberCache::Kind::Component:
    case MemberCache::Kind::Unknown:
        // A property, a component or an unknown name can be called only with no arguments, which
        // reads it.
        if (args.empty())
            return readMember(x, object, name, cache);
        throw ScriptException(
            QStringLiteral("'%1' of %2 is not a method").arg(name, classNameOf(object)));
    case MemberCache::Kind::Method: break;
    }
    // A native string-list method is used only when its argument count matches this call;
    // otherwise the call goes through the meta-object.
    if (cache.native.call && qsizetype(args.size()) == cache.native.argumentCount)
        return cache.native.call(object, args);
    // The cached shape is reused while the argument count stays the same; a different count
    // resolves the overload again.
    if (!cache.shape || cache.shape->parameters.size() != args.size())
        cache.shape = methodShape(cache.meta, cache.index, name, args.size());
    const MethodShape &shape = *cache.shape;
    // converted owns the storage that argv points into, so it must outlive the metacall. argv[0]
    // is the result slot and stays null for a void method.
    QVarLengthArray<QVariant, 4> converted(qsizetype(args.size()));
    void *argv[maxArguments + 1] = {};
    for (size_t i = 0; i < args.size(); ++i) {
        // A reference argument passes the current value of the variable it refers to.
        const Value &arg = args[i].isReference() ? *args[i].rawReference() : args[i];
        converted[qsizetype(i)] = toType(arg, shape.parameters[i], name);
        argv[i + 1] = converted[qsizetype(i)].data();
    }
    QVariant result;
    if (shape.result.isValid() && shape.result.id() != QMetaType::Void) {
        result = QVariant(shape.result, nullptr);
        argv[0] = result.data();
    }
    // The method may run script code that calls here again with another class, which
    // replaces the cache's shape: nothing of it is read after the call.
    const quint32 byReference = shape.byReference;
    QMetaObject::metacall(object, QMetaObject::InvokeMetaMethod, shape.index, argv);
    // A parameter the method takes by reference (Find's Index) comes back to the variable.
    for (size_t i = 0; i < args.size(); ++i) {
        // Only an argument that is a reference and whose parameter is taken by reference is
        // written back, from the storage the method wrote into.
        if (args[i].isReference() && (byReference >> i) & 1u)
            *args[i].rawReference() = Value::fromVariant(converted[qsizetype(i)]);
    }
    return Value::fromVariant(result);
}

void freeObject(QObject *object)
{
    // A Component frees itself. Any other TObject is deleted at once. Any other QObject is deleted
    // later from the event loop, so it outlives code still on the stack.
    if (Component *component = Component::fromObject(object))
        component->free();
    else if (qobject_cast<TObject *>(object))
        delete object; // the library's own objects deliver no events
    else
        object->deleteLater();
}

} // namespace quenvaris::platform::script
