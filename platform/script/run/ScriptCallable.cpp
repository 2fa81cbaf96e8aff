/*
 * Wraps one compiled routine so the embedder can call it, holding a weak link to the Program, the
 * Routine pointer and the form object the routine runs against. The accessors give empty or zero
 * answers once the program is gone. call() converts the QVariant arguments to Values, runs the
 * routine through Program::call, copies var parameters and the result back, and turns any C++
 * exception into a runtime ScriptError. Every error call() returns is also handed to the host's
 * error reporter.
 */
#include "ScriptCallable.h"

#include "platform/script/host/HostBridge.h"
#include "platform/script/run/Program.h"

namespace quenvaris::platform::script {

ScriptCallable::ScriptCallable(std::weak_ptr<Program> program, const Routine *routine,
                               QObject *self)
    : m_program(std::move(program))
    , m_routine(routine)
    , m_self(self)
{}

bool ScriptCallable::isValid() const
{
    // The Routine belongs to the program's units, so the pointer is only usable while the weak
    // link still has an owner.
    return m_routine && !m_program.expired();
}

QString ScriptCallable::name() const
{
    return isValid() ? m_routine->name : QString();
}

QString ScriptCallable::unitName() const
{
    return isValid() ? m_routine->unit->name : QString();
}

int ScriptCallable::parameterCount() const
{
    return isValid() ? int(m_routine->params.size()) : 0;
}

bool ScriptCallable::isVarParameter(int index) const
{
    return isValid() && index >= 0 && index < int(m_routine->params.size())
           && m_routine->params[size_t(index)].byReference();
}

std::optional<ScriptError> ScriptCallable::call() const
{
    QVariantList none;
    return call(none);
}

std::optional<ScriptError> ScriptCallable::call(QVariantList &args, QVariant *result) const
{
    // The locked pointer keeps the program, its units and its stack alive until the call has
    // returned.
    const std::shared_ptr<Program> program = m_program.lock();
    if (!program || !m_routine)
        return ScriptError{ScriptError::Kind::Runtime, QString(), 0, 0,
                           QStringLiteral("The script handler is no longer loaded")};
    std::optional<ScriptError> error;
    try {
        std::vector<Value> values;
        values.reserve(size_t(args.size()));
        for (const QVariant &arg : args)
            values.push_back(Value::fromVariant(arg));
        Value returned;
        error = program->call(*m_routine, values, &returned, m_self.data());
        if (!error) {
            // Only positions both passed and declared are written back: with three arguments and
            // two parameters, only args[0] and args[1] can change, and extra arguments stay as
            // given.
            for (qsizetype i = 0; i < args.size() && i < qsizetype(m_routine->params.size());
                 ++i) {
                if (m_routine->params[size_t(i)].byReference())
                    args[i] = values[size_t(i)].toVariant();
            }
            if (result)
                *result = returned.toVariant();
        }
    } catch (const std::exception &failure) {
        // A failure outside the script's own error handling has no source position, so it is
        // placed in the routine's unit at line and column 0.
        error = ScriptError{ScriptError::Kind::Runtime, m_routine->unit->name, 0, 0,
                            QString::fromUtf8(failure.what())};
    } catch (...) {
        error = ScriptError{ScriptError::Kind::Runtime, m_routine->unit->name, 0, 0,
                            QStringLiteral("Unknown error")};
    }
    if (error)
        program->host().reportError(*error);
    return error;
}

bool ScriptCallable::operator==(const ScriptCallable &other) const
{
    // owner_before in both directions compares the owning control blocks, so two callables made
    // from the same program stay equal even after it has gone.
    return m_routine == other.m_routine && m_self == other.m_self
           && !m_program.owner_before(other.m_program) && !other.m_program.owner_before(m_program);
}

} // namespace quenvaris::platform::script
