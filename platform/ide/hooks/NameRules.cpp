#include "NameRules.h"

#include "platform/core/Component.h"
#include "platform/script/syntax/Keywords.h"

namespace quenvaris::platform {

namespace {

// A project's units of either dialect reach a form's components and routines by name, so a
// word reserved in either cannot be one.
bool isReservedWord(const QString &name)
{
    return script::isPascalKeyword(name) || script::isBasicKeyword(name);
}

} // namespace

QString componentNameRefusal(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("A component must have a name");
    if (!Component::isValidIdent(name))
        return QStringLiteral("\"%1\" is not a valid component name").arg(name);
    if (isReservedWord(name))
        return QStringLiteral("\"%1\" is a reserved word and cannot name a component").arg(name);
    return {};
}

QString handlerNameRefusal(const QString &name)
{
    if (name.isEmpty())
        return {};
    if (!Component::isValidIdent(name))
        return QStringLiteral("\"%1\" is not a valid name for an event handler").arg(name);
    if (isReservedWord(name))
        return QStringLiteral("\"%1\" is a reserved word and cannot name an event handler").arg(name);
    return {};
}

} // namespace quenvaris::platform
