#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// The syntax tree of a form text: what the parser produces and the text writer consumes.
// Names and identifiers are kept as written; matching them to classes and properties (ignoring
// case) is the binder's work.
namespace quenvaris::platform {

struct PropertyNode;

struct CollectionItemNode
{
    std::vector<PropertyNode> properties;
    int line = 0;
};

struct Value
{
    enum class Kind { Integer, Float, String, Identifier, Set, List, Collection, Binary };
    // The letter after a floating-point number: none, "s" single, "c" currency, "d" date.
    enum class FloatType { Plain, Single, Currency, Date };

    Kind kind = Kind::Integer;
    qint64 integer = 0;
    double number = 0;
    FloatType floatType = FloatType::Plain;
    QString text;                               // String; Identifier, dotted for references
    QStringList members;                        // Set
    std::vector<Value> items;                   // List
    std::vector<CollectionItemNode> collection; // Collection
    QByteArray bytes;                           // Binary
    int line = 0;

    static Value ofInteger(qint64 v);
    static Value ofFloat(double v, FloatType type = FloatType::Plain);
    static Value ofString(const QString &v);
    static Value ofIdentifier(const QString &v);
    static Value ofSet(const QStringList &members);
    static Value ofList(std::vector<Value> items);
    static Value ofCollection(std::vector<CollectionItemNode> items);
    static Value ofBinary(const QByteArray &bytes);

    friend bool operator==(const Value &, const Value &);
};

struct PropertyNode
{
    QString name; // dotted for a property of a sub-object: "OPCServer.UpdateRate"
    Value value;
    int line = 0;

    friend bool operator==(const PropertyNode &, const PropertyNode &);
};

inline bool operator==(const CollectionItemNode &a, const CollectionItemNode &b)
{
    return a.properties == b.properties;
}

struct ObjectNode
{
    // "inherited" and "inline" blocks are read like "object" blocks.
    enum class Kind { Object, Inherited, Inline };

    Kind kind = Kind::Object;
    QString name; // may be empty: "object TMyLabel"
    QString className;
    std::vector<PropertyNode> properties;
    std::vector<ObjectNode> children;
    int line = 0;

    friend bool operator==(const ObjectNode &, const ObjectNode &);
};

} // namespace quenvaris::platform
