#pragma once

#include "platform/script/syntax/ScriptError.h"

#include <QObject>
#include <QPointer>
#include <QVariant>

#include <memory>
#include <optional>

namespace quenvaris::platform::script {

class Program;
struct Routine;

// A script routine handed to the embedder, typically as an event handler. It stays usable
// while the program that compiled it is loaded; afterwards call() reports an error.
class ScriptCallable
{
public:
    ScriptCallable() = default;
    ScriptCallable(std::weak_ptr<Program> program, const Routine *routine, QObject *self);

    bool isValid() const;
    QString name() const;
    QString unitName() const;
    int parameterCount() const;
    bool isVarParameter(int index) const;
    // The form object the routine's bare component names refer to while it runs.
    QObject *self() const { return m_self.data(); }

    // Runs the routine with `args`; var parameters write their new values back into args
    // (OnClose's Action). Never throws: a script error is returned and also handed to the
    // engine's error handler.
    std::optional<ScriptError> call(QVariantList &args, QVariant *result = nullptr) const;
    std::optional<ScriptError> call() const;

    bool operator==(const ScriptCallable &other) const;

private:
    std::weak_ptr<Program> m_program;
    const Routine *m_routine = nullptr;
    QPointer<QObject> m_self;
};

} // namespace quenvaris::platform::script
