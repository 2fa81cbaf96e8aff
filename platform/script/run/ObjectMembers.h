#pragma once

#include "platform/script/run/Evaluator.h"
#include "platform/script/run/StringListMembers.h"

#include <QMetaObject>

#include <memory>
#include <span>

namespace quenvaris::platform::script {

struct MethodShape;

// What a member name meant on the class seen last; each member node keeps one, so a loop
// that writes a property or calls a method finds it by name, and the method's overload for
// its number of arguments and their types, only once.
struct MemberCache
{
    enum class Kind : quint8 { Unknown, Property, Method, Component, Free, ClassName };
    enum class Fast : quint8 { None, Int, LongLong, Double, Bool, String };

    const QMetaObject *meta = nullptr;
    Kind kind = Kind::Unknown;
    Fast fast = Fast::None;
    int index = -1;
    bool writable = false;
    NativeMethod native;                      // a string list's method called as C++
    std::shared_ptr<const MethodShape> shape; // the overload called last
};

// Member access on host objects: published properties (enumerations as their values, sets as
// arrays of members, object references), invokable methods and slots, Free, ClassName, and
// the object's components by name. All throw ScriptException.
Value readMember(Exec &x, QObject *object, const QString &name, MemberCache &cache);
void writeMember(Exec &x, QObject *object, const QString &name, Value value, MemberCache &cache);
// An argument may be a reference to a variable: a parameter the method takes by reference
// writes it back.
Value callMember(Exec &x, QObject *object, const QString &name, std::span<Value> args,
                 MemberCache &cache);
// Writes an integer property the cache already knows for the object's class; false when the
// cache does not know it (then writeMember does the full work).
bool writeIntMember(QObject *object, qint64 value, const MemberCache &cache);

// True when the object's class has an invokable method of that name.
bool hasMethod(QObject *object, const QString &name, MemberCache &cache);

// Object[I]: the class's default indexed property (the class information "DefaultIndexed",
// Strings of a TStrings), read through the method of its name and written through Set and
// its name. The cache is the reading or writing node's own.
Value readDefaultIndexed(Exec &x, QObject *object, std::span<Value> indices, MemberCache &cache);
void writeDefaultIndexed(Exec &x, QObject *object, std::span<Value> indices, Value value,
                         MemberCache &cache);

// Free: a component frees itself as components do, the library's objects go at once.
void freeObject(QObject *object);

// True when `object` is of the class named (without namespace) or derives from it.
bool inheritsClass(const QObject *object, const QString &className);

} // namespace quenvaris::platform::script
