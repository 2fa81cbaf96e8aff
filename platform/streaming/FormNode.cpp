/*
 * The factory functions build a Value of one kind, setting only that kind's field and leaving the
 * rest at their defaults. The equality operators compare trees by content: ObjectNode compares its
 * properties and children, PropertyNode compares its Value, and Value recurses into lists and
 * collection items. The parser sets the line fields after construction, and they never take part
 * in equality.
 */
#include "FormNode.h"

namespace quenvaris::platform {

Value Value::ofInteger(qint64 v)
{
    Value value;
    value.kind = Kind::Integer;
    value.integer = v;
    return value;
}

// type defaults to Plain, so a float read without a suffix and a double written back compare
// equal.
Value Value::ofFloat(double v, FloatType type)
{
    Value value;
    value.kind = Kind::Float;
    value.number = v;
    value.floatType = type;
    return value;
}

Value Value::ofString(const QString &v)
{
    Value value;
    value.kind = Kind::String;
    value.text = v;
    return value;
}

Value Value::ofIdentifier(const QString &v)
{
    Value value;
    value.kind = Kind::Identifier;
    value.text = v;
    return value;
}

Value Value::ofSet(const QStringList &members)
{
    Value value;
    value.kind = Kind::Set;
    value.members = members;
    return value;
}

// The vector is taken by value and moved in, so callers can pass a temporary without a copy.
Value Value::ofList(std::vector<Value> items)
{
    Value value;
    value.kind = Kind::List;
    value.items = std::move(items);
    return value;
}

Value Value::ofCollection(std::vector<CollectionItemNode> items)
{
    Value value;
    value.kind = Kind::Collection;
    value.collection = std::move(items);
    return value;
}

Value Value::ofBinary(const QByteArray &bytes)
{
    Value value;
    value.kind = Kind::Binary;
    value.bytes = bytes;
    return value;
}

// Equality is of content; line numbers are where a node was read, not what it says.
bool operator==(const Value &a, const Value &b)
{
    // Values of different kinds are never equal, even for the same number: the integer 1 differs
    // from the float 1.0.
    if (a.kind != b.kind)
        return false;
    switch (a.kind) {
    case Value::Kind::Integer:
        return a.integer == b.integer;
    case Value::Kind::Float:
        // Floats must also match in type letter, so 1.0 and 1.0c differ.
        return a.number == b.number && a.floatType == b.floatType;
    case Value::Kind::String:
    case Value::Kind::Identifier:
        // QString == is case-sensitive, so identifiers that differ only in case compare unequal
        // here, although the binder matches them ignoring case.
        return a.text == b.text;
    case Value::Kind::Set:
        return a.members == b.members;
    case Value::Kind::List:
        return a.items == b.items;
    case Value::Kind::Collection:
        return a.collection == b.collection;
    case Value::Kind::Binary:
        return a.bytes == b.bytes;
    }
    // Reached only for a Kind value outside the listed enumerators.
    return false;
}

bool operator==(const PropertyNode &a, const PropertyNode &b)
{
    return a.name == b.name && a.value == b.value;
}

bool operator==(const ObjectNode &a, const ObjectNode &b)
{
    // Properties and children are compared in order, so the same properties in another order make
    // the objects unequal.
    return a.kind == b.kind && a.name == b.name && a.className == b.className
           && a.properties == b.properties && a.children == b.children;
}

} // namespace quenvaris::platform
