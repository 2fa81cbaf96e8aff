/*
 * Builds direct calls for a fixed set of string list methods, so a script call skips Qt's
 * meta-call. For each table entry, a template converts the script arguments, following references,
 * into the method's C++ parameter types, calls the member pointer and wraps the result in a Value.
 * nativeStringListMethod finds a meta-method's entry by its name and parameter count.
 */
#include "StringListMembers.h"

#include "platform/script/host/StringList.h"

#include <QMetaMethod>

#include <cstring>
#include <tuple>
#include <utility>

namespace quenvaris::platform::script {

namespace {

const Value &valueOf(const Value &arg)
{
    // A reference argument is read through to the value it links to, so a var argument converts
    // like the value it holds.
    return arg.isReference() ? *arg.rawReference() : arg;
}

// A parameter of the list's methods: an int (as the meta-call converts: the Integer cut to
// 32 bits) or a text, read where it is when the argument is one.
template<class Parameter>
struct Argument;

template<>
struct Argument<int>
{
    // The conversion to int wraps modulo 2^32, so an Integer 4294967301 arrives as 5.
    explicit Argument(const Value &arg)
        : value(int(valueOf(arg).toInt()))
    {}
    int get() const { return value; }
    int value;
};

template<>
struct Argument<const QString &>
{
    explicit Argument(const Value &arg)
    {
        const Value &v = valueOf(arg);
        // A text argument is borrowed where it lies rather than copied; any other kind is
        // converted into `converted`, so get() always has a text to return.
        if (v.isString())
            text = &v.rawString();
        else
            converted = v.toString();
    }
    const QString &get() const { return text ? *text : converted; }
    const QString *text = nullptr;
    QString converted;
};

template<class Result>
Value resultOf(Result &&result)
{
    // An int result widens to qint64 so that the script sees an Integer; other results go to
    // Value's constructor as they are.
    if constexpr (std::is_same_v<std::decay_t<Result>, int>)
        return Value(qint64(result));
    else
        return Value(std::forward<Result>(result));
}

template<class Result, class Class, class... Parameters, size_t... I>
Value invoke(Class &list,
             auto method,
             [[maybe_unused]] std::span<Value> args,
             std::index_sequence<I...>)
{
    // Braces convert the arguments left to right, as the meta-call does.
    std::tuple<Argument<Parameters>...> converted{Argument<Parameters>(args[I])...};
    // A void method gives the script an empty Value.
    if constexpr (std::is_void_v<Result>) {
        (list.*method)(std::get<I>(converted).get()...);
        return Value();
    } else {
        return resultOf((list.*method)(std::get<I>(converted).get()...));
    }
}

template<auto Method>
struct Native;

template<class Result, class... Parameters, Result (TStrings::*Method)(Parameters...)>
struct Native<Method>
{
    // This count is checked against the meta-method's parameter count when an entry is looked up.
    static constexpr int count = int(sizeof...(Parameters));
    static Value call(QObject *object, std::span<Value> args)
    {
        return invoke<Result, TStrings, Parameters...>(*static_cast<TStrings *>(object),
                                                       Method,
                                                       args,
                                                       std::index_sequence_for<Parameters...>());
    }
};

// A const method has a different member pointer type, so it needs its own specialization to match.
template<class Result, class... Parameters, Result (TStrings::*Method)(Parameters...) const>
struct Native<Method>
{
    static constexpr int count = int(sizeof...(Parameters));
    static Value call(QObject *object, std::span<Value> args)
    {
        return invoke<Result, const TStrings, Parameters...>(*static_cast<TStrings *>(object),
                                                             Method,
                                                             args,
                                                             std::index_sequence_for<Parameters...>());
    }
};

struct Entry
{
    const char *name;
    NativeMethod method;
};

template<auto Method>
constexpr Entry entry(const char *name)
{
    return {name, {&Native<Method>::call, Native<Method>::count}};
}

// Each name as the class declares it.
const Entry entries[] = {
    entry<&TStrings::Add>("Add"),
    entry<&TStrings::Append>("Append"),
    entry<&TStrings::Insert>("Insert"),
    entry<&TStrings::Delete>("Delete"),
    entry<&TStrings::Clear>("Clear"),
    entry<&TStrings::Exchange>("Exchange"),
    entry<&TStrings::IndexOf>("IndexOf"),
    entry<&TStrings::IndexOfName>("IndexOfName"),
    entry<&TStrings::Sort>("Sort"),
    entry<&TStrings::Strings>("Strings"),
    entry<&TStrings::SetStrings>("SetStrings"),
    entry<&TStrings::Names>("Names"),
    entry<&TStrings::Values>("Values"),
    entry<&TStrings::SetValues>("SetValues"),
    entry<&TStrings::ValueFromIndex>("ValueFromIndex"),
};

} // namespace

NativeMethod nativeStringListMethod(const QMetaObject *meta, int methodIndex)
{
    const QMetaObject &strings = TStrings::staticMetaObject;
    // Methods before the TStrings range (QObject's) or past it (a subclass's own) get an empty
    // NativeMethod with a null call.
    if (!meta->inherits(&strings) || methodIndex < strings.methodOffset()
        || methodIndex >= strings.methodCount())
        return {};
    const QMetaMethod method = meta->method(methodIndex);
    for (const Entry &e : entries) {
        // Both the name and the parameter count must match, so an overload with another number of
        // parameters is not given this call.
        if (std::strcmp(method.name().constData(), e.name) == 0
            && method.parameterCount() == e.method.argumentCount)
            return e.method;
    }
    return {};
}

} // namespace quenvaris::platform::script
