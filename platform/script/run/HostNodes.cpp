/*
 * Runs the nodes that reach host objects: the form instance, member stores, method calls, indexed
 * members, Create, exception objects, and is/as tests. requireObject is the shared gate that turns
 * a value into a non-null QObject or throws. Arguments and indexes may run script code that
 * destroys the object, so such code is run under a QPointer guard, which is checked before the
 * member is used. Member access goes through readMember, writeMember and callMember with per-node
 * caches.
 */
#include "HostNodes.h"

#include "platform/script/host/StringList.h"

#include "platform/script/run/ExceptionObject.h"
#include "platform/script/run/ExprNodes.h"
#include "platform/script/run/Program.h"

#include <optional>

namespace quenvaris::platform::script {

QObject *requireObject(const Value &value, const QString &what)
{
    if (value.isObject() && value.rawObject())
        return value.rawObject();
    // An object that holds null, an Empty value or a Null value is a nil reference
    // (EAccessViolation); any other kind, such as an Integer, has no members at all.
    if (value.isObject() || value.isEmpty() || value.isNull())
        throw ScriptException(QStringLiteral("Object reference is nil (reaching '%1')").arg(what),
                              QStringLiteral("EAccessViolation"));
    throw ScriptException(
        QStringLiteral("Value of type %1 has no member '%2'").arg(value.kindName(), what));
}

Value FormInstanceNode::eval(Exec &)
{
    if (!m_unit.formInstance) {
        // The message names the form's class when the unit has a form, else the unit's own name.
        const QString formClass = m_unit.form ? m_unit.form->className : m_unit.name;
        throw ScriptException(QStringLiteral("No form of class %1 exists").arg(formClass),
                              QStringLiteral("EAccessViolation"));
    }
    return Value(m_unit.formInstance.data());
}

Flow MemberAssignNode::exec(Exec &x)
{
    // On the Integer path the value is evaluated before the target object. writeIntMember is tried
    // first, and the value is boxed for writeMember only when it returns false.
    if (m_value->type() == TypeTag::Integer) {
        const qint64 value = m_value->evalInt(x);
        QObject *object = requireObject(m_target->m_object->evalObject(x), m_target->m_name);
        if (!writeIntMember(object, value, m_target->m_cache))
            writeMember(x, object, m_target->m_name, Value(value), m_target->m_cache);
        return Flow::Normal;
    }
    m_target->assign(x, m_value->eval(x));
    return Flow::Normal;
}

MethodCallNode::MethodCallNode(ExprNodePtr object, QString name, std::vector<ExprNodePtr> args)
    : m_object(std::move(object))
    , m_name(std::move(name))
    , m_args(std::move(args))
{
    // One bit per argument: 3 arguments give 0b111. The check on 32 avoids shifting by 32. Past 32
    // arguments the in-place bits can't cover them all, so they count as running code.
    const quint32 all = m_args.size() < 32 ? (1u << m_args.size()) - 1 : ~0u;
    m_argumentsRunCode = m_args.size() > 32 || operandsReadInPlace(m_args) != all;
}

Value MethodCallNode::eval(Exec &x)
{
    Value held;
    // peek avoids copying the object value; a computed one is kept in `held` so that `place` stays
    // valid.
    const Value *place = m_object->peek(x);
    if (!place) {
        held = m_object->eval(x);
        place = &held;
    }
    QObject *object = requireObject(*place, m_name);
    // Arguments that run code may destroy the object.
    std::optional<QPointer<QObject>> guard;
    // The QPointer is built only when an argument may run code.
    if (m_argumentsRunCode)
        guard.emplace(object);
    const size_t count = m_args.size();
    Scratch<Value, 4> args(count);
    for (size_t i = 0; i < count; ++i) {
        // A var parameter's slot that already holds a link is passed as that link, so an argument
        // never points at a reference.
        ExprNode &arg = *m_args[i];
        // A variable goes by reference, for a method that takes it so.
        if (Value *variable = arg.isAssignable() ? arg.address(x) : nullptr)
            args[i] = Value::reference(variable->isReference() ? variable->rawReference()
                                                               : variable);
        else
            args[i] = arg.eval(x);
    }
    // A guard that is set and now empty means an argument destroyed the object.
    if (guard && !*guard)
        throw ScriptException(
            QStringLiteral("Object reference is nil (reaching '%1')").arg(m_name),
            QStringLiteral("EAccessViolation"));
    return callMember(x, object, m_name, std::span<Value>(args.data(), count), m_cache);
}

ExprNodePtr MethodCallNode::toIndexed()
{
    // Moves the object and arguments out, so this node is empty afterwards and must not be
    // evaluated.
    return std::make_unique<IndexedMemberNode>(std::move(m_object), m_name, std::move(m_args));
}

QObject *IndexedMemberNode::evalParts(Exec &x, std::vector<Value> &indices)
{
    // The object is evaluated before the indexes.
    QObject *object = requireObject(m_object->evalObject(x), m_name);
    // The indexes may run code that destroys the object.
    QPointer<QObject> guard(object);
    indices.reserve(m_indices.size());
    for (ExprNodePtr &index : m_indices)
        indices.push_back(index->eval(x));
    if (!guard)
        throw ScriptException(
            QStringLiteral("Object reference is nil (reaching '%1')").arg(m_name),
            QStringLiteral("EAccessViolation"));
    return object;
}

Value IndexedMemberNode::eval(Exec &x)
{
    std::vector<Value> indices;
    QObject *object = evalParts(x, indices);
    // A method of that name takes the indexes as its arguments; otherwise the property's value is
    // indexed.
    if (hasMethod(object, m_name, m_cache))
        return callMember(x, object, m_name, indices, m_cache);
    return indexValue(readMember(x, object, m_name, m_cache), indices, x);
}

void IndexedMemberNode::assign(Exec &x, Value value)
{
    std::vector<Value> indices;
    QObject *object = evalParts(x, indices);
    // The value is passed after the indexes: Items[2] := v calls the setter with (2, v).
    if (hasMethod(object, m_setter, m_setterCache)) {
        indices.push_back(std::move(value));
        callMember(x, object, m_setter, indices, m_setterCache);
        return;
    }
    // Without a setter the property is read: an object takes the value through its default indexed
    // property, and an array with one index has its element set. Anything else cannot be assigned.
    Value container = readMember(x, object, m_name, m_cache);
    if (container.isObject() && container.rawObject()) {
        writeDefaultIndexed(x, container.rawObject(), indices, std::move(value), m_defaultCache);
        return;
    }
    if (container.isArray() && indices.size() == 1) {
        // Arrays are shared: the element changes in the property's own array.
        container.rawArray()->setElement(indices.front().toInt(), std::move(value));
        return;
    }
    throw ScriptException(QStringLiteral("Cannot assign to '%1[]'").arg(m_name));
}

Value CreateNode::eval(Exec &x)
{
    if (m_args.size() > 1)
        throw ScriptException(QStringLiteral("Create takes the owner only"));
    // No argument gives a null owner.
    QObject *owner = m_args.empty() ? nullptr : m_args.front()->eval(x).toObject();
    if (!m_entry.create)
        throw ScriptException(
            QStringLiteral("Objects of class %1 cannot be created").arg(m_entry.name));
    QObject *object = nullptr;
    // A ScriptException from the factory passes through unchanged; any other std::exception
    // becomes a ScriptException carrying its message.
    try {
        object = m_entry.create(owner);
    } catch (const ScriptException &) {
        throw;
    } catch (const std::exception &error) {
        throw ScriptException(QString::fromUtf8(error.what()));
    }
    if (!object)
        throw ScriptException(
            QStringLiteral("Could not create an object of class %1").arg(m_entry.name));
    // The library's objects made without an owner (TStringList.Create) live until they are
    // freed or the program ends.
    if (!object->parent() && qobject_cast<TObject *>(object))
        object->setParent(x.program->exceptionPool());
    // Records the new form as the unit's instance, which FormInstanceNode::eval returns.
    if (m_formUnit)
        m_formUnit->formInstance = object;
    return Value(object);
}

Value ExceptionCreateNode::eval(Exec &x)
{
    const QString message = m_message ? m_message->eval(x).toString() : QString();
    // Without a message expression the message is empty; the object is parented to the exception
    // pool.
    return Value(new ExceptionObject(m_className, message, x.program->exceptionPool()));
}

Value ClassTestNode::eval(Exec &x)
{
    const Value value = m_object->eval(x);
    QObject *object = value.toObject();
    const bool matches = inheritsClass(object, m_className);
    // For `is` only the match is returned. For `as`, a nil object passes, and a non-matching one
    // throws EInvalidCast.
    if (!m_cast)
        return Value(matches);
    if (object && !matches)
        throw ScriptException(QStringLiteral("Invalid class typecast to %1").arg(m_className),
                              QStringLiteral("EInvalidCast"));
    // The value is returned as it was evaluated, not converted.
    return value;
}

} // namespace quenvaris::platform::script
