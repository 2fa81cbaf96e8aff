#pragma once

#include "platform/script/host/HostBridge.h"
#include "platform/script/run/Evaluator.h"
#include "platform/script/run/ObjectMembers.h"
#include "platform/script/run/StmtNodes.h"

// Nodes that reach host objects through the bridge.
namespace quenvaris::platform::script {

struct CompiledUnit;

// The object behind a value, or the "nil object" error.
QObject *requireObject(const Value &value, const QString &what);
inline QObject *requireObject(QObject *object, const QString &what)
{
    return object ? object : requireObject(Value(static_cast<QObject *>(nullptr)), what);
}

class HostObjectNode final : public ExprNode
{
public:
    explicit HostObjectNode(const HostBridge::ObjectEntry &entry)
        : ExprNode(TypeTag::Object)
        , m_entry(entry)
    {}
    Value eval(Exec &) override { return Value(m_entry.object.data()); }
    QObject *evalObject(Exec &) override { return m_entry.object.data(); }

private:
    const HostBridge::ObjectEntry &m_entry;
};

// Self: the form of a form unit, whose components the unit's bare names reach.
class FormInstanceNode final : public ExprNode
{
public:
    explicit FormInstanceNode(const CompiledUnit &unit)
        : ExprNode(TypeTag::Object)
        , m_unit(unit)
    {}
    Value eval(Exec &x) override;

private:
    const CompiledUnit &m_unit;
};

// Object.Member for reading and writing.
class MemberNode final : public ExprNode
{
public:
    MemberNode(ExprNodePtr object, QString name)
        : m_object(std::move(object))
        , m_name(std::move(name))
    {}
    Value eval(Exec &x) override
    {
        return readMember(x, requireObject(m_object->evalObject(x), m_name), m_name, m_cache);
    }
    bool isAssignable() const override { return true; }
    void assign(Exec &x, Value value) override
    {
        writeMember(x, requireObject(m_object->evalObject(x), m_name), m_name, std::move(value),
                    m_cache);
    }

    const QString &name() const { return m_name; }
    ExprNodePtr takeObject() { return std::move(m_object); }

private:
    friend class MemberAssignNode;
    ExprNodePtr m_object;
    QString m_name;
    MemberCache m_cache;
};

// Object.Name[I] (Basic: Object.Name(I)): an indexed property, read through the object's
// method of that name and written through Set and the name (Strings[I], Values['key']);
// a property holding an array, a string or an object is read and then indexed.
class IndexedMemberNode final : public ExprNode
{
public:
    IndexedMemberNode(ExprNodePtr object, QString name, std::vector<ExprNodePtr> indices)
        : m_object(std::move(object))
        , m_name(std::move(name))
        , m_setter(QStringLiteral("Set") + m_name)
        , m_indices(std::move(indices))
    {}
    Value eval(Exec &x) override;
    bool isAssignable() const override { return true; }
    void assign(Exec &x, Value value) override;

private:
    QObject *evalParts(Exec &x, std::vector<Value> &indices);

    ExprNodePtr m_object;
    QString m_name;
    QString m_setter;
    std::vector<ExprNodePtr> m_indices;
    MemberCache m_cache;
    MemberCache m_setterCache;
    MemberCache m_defaultCache; // the default indexed property of what the member holds
};

// Object.Member := value. The value is computed first (it may free the object); an Integer
// value for an integer property goes to the setter without a Value on the way.
class MemberAssignNode final : public StmtNode
{
public:
    MemberAssignNode(std::unique_ptr<MemberNode> target, ExprNodePtr value)
        : m_target(std::move(target))
        , m_value(std::move(value))
    {}
    Flow exec(Exec &x) override;

private:
    std::unique_ptr<MemberNode> m_target;
    ExprNodePtr m_value;
};

// Object.Method(args), and Object.Method as a statement.
class MethodCallNode final : public ExprNode
{
public:
    MethodCallNode(ExprNodePtr object, QString name, std::vector<ExprNodePtr> args);
    Value eval(Exec &x) override;
    // The same call as the target of an assignment: an indexed property's setter.
    ExprNodePtr toIndexed();

private:
    ExprNodePtr m_object;
    QString m_name;
    std::vector<ExprNodePtr> m_args;
    bool m_argumentsRunCode = true; // not only constants and variables
    MemberCache m_cache;
};

// TForm2.Create(Owner): the embedder's factory makes the object. A form class of a unit's
// form directive makes the new form that unit's form.
class CreateNode final : public ExprNode
{
public:
    CreateNode(const HostBridge::ClassEntry &entry, CompiledUnit *formUnit,
               std::vector<ExprNodePtr> args)
        : ExprNode(TypeTag::Object)
        , m_entry(entry)
        , m_formUnit(formUnit)
        , m_args(std::move(args))
    {}
    Value eval(Exec &x) override;
    const HostBridge::ClassEntry &classEntry() const { return m_entry; }

private:
    const HostBridge::ClassEntry &m_entry;
    CompiledUnit *m_formUnit;
    std::vector<ExprNodePtr> m_args;
};

// Exception.Create('text') and the other exception classes of the run-time library.
class ExceptionCreateNode final : public ExprNode
{
public:
    ExceptionCreateNode(QString className, ExprNodePtr message)
        : ExprNode(TypeTag::Object)
        , m_className(std::move(className))
        , m_message(std::move(message))
    {}
    Value eval(Exec &x) override;

private:
    QString m_className;
    ExprNodePtr m_message;
};

// Sender is TButton; Sender as TButton
class ClassTestNode final : public ExprNode
{
public:
    ClassTestNode(ExprNodePtr object, QString className, bool cast)
        : ExprNode(cast ? TypeTag::Object : TypeTag::Boolean)
        , m_object(std::move(object))
        , m_className(std::move(className))
        , m_cast(cast)
    {}
    Value eval(Exec &x) override;

private:
    ExprNodePtr m_object;
    QString m_className;
    bool m_cast;
};

} // namespace quenvaris::platform::script
