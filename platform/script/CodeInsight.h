#pragma once

#include "platform/script/syntax/Ast.h"

#include <QList>
#include <QMetaObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace quenvaris::platform::script {

class HostBridge;

struct InsightEntry
{
    enum class Kind { Routine, Variable, Constant, Property, Method, Type };

    QString name;
    Kind kind = Kind::Variable;
    // The routine's heading, the variable's type, or the property's type.
    QString type;
    // For a property or variable holding an object: the object's class when known.
    const QMetaObject *propertyClass = nullptr;
};

QString insightKindName(InsightEntry::Kind kind);

// The dotted names written before a 1-based line and column ("Form2.Label1." -> Form2, Label1),
// and the column at which the first of them starts; nothing where the place follows no dot.
QStringList dottedNamesBefore(const QString &text, int line, int column, int *firstColumn = nullptr);

// Code insight over the syntax tree, best effort: a unit with a syntax error still offers what
// was read before the error.
class CodeInsight
{
public:
    // Finds another unit of the project by name: its text and dialect, or false.
    using UnitText
        = std::function<bool(const QString &name, QString *text, ast::Dialect *dialect)>;

    CodeInsight(const HostBridge &host, UnitText units)
        : m_host(host)
        , m_units(std::move(units))
    {}

    QList<InsightEntry> namesInScope(const QString &unit, int line, int column) const;

    // The published properties and the invokable methods of a class.
    static QList<InsightEntry> membersOf(const QMetaObject *meta);

private:
    const HostBridge &m_host;
    UnitText m_units;
};

} // namespace quenvaris::platform::script
