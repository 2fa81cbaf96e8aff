#pragma once

#include "platform/script/run/Value.h"

#include <span>

namespace quenvaris::platform::script {

// A method of the library's string lists called as C++, without Qt's method call: the
// members that loops over a list's items call on every pass (Add, Strings, IndexOf, ...).
// Arguments are converted as the meta-call converts them and read through var links.
struct NativeMethod
{
    using Call = Value (*)(QObject *object, std::span<Value> args);
    Call call = nullptr;
    int argumentCount = 0;
};

// The direct call for the method at `methodIndex` of `meta` when that is a string list's own
// (not one a class derived from it declares again); an empty one otherwise.
NativeMethod nativeStringListMethod(const QMetaObject *meta, int methodIndex);

} // namespace quenvaris::platform::script
