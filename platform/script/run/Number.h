#pragma once

#include <QtGlobal>

namespace quenvaris::platform::script {

// An Integer or a Double as the untyped operators read and compute it, held without a Value;
// Other for a value of any other kind, which the operators work out as Values.
struct Number
{
    enum class Kind : quint8 { Other, Integer, Double };

    Kind kind = Kind::Other;
    union
    {
        qint64 integer = 0;
        double floating;
    };

    static Number of(qint64 v)
    {
        Number n;
        n.kind = Kind::Integer;
        n.integer = v;
        return n;
    }
    static Number of(double v)
    {
        Number n;
        n.kind = Kind::Double;
        n.floating = v;
        return n;
    }
    bool isNumber() const { return kind != Kind::Other; }
    bool isInt() const { return kind == Kind::Integer; }
    double toDouble() const { return kind == Kind::Integer ? double(integer) : floating; }
};

} // namespace quenvaris::platform::script
