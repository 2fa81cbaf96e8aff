#include "NameRules.h"

#include "platform/core/Component.h"

namespace quenvaris::platform {

QString componentNameRefusal(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("A component must have a name");
    if (!Component::isValidIdent(name))
        return QStringLiteral("\"%1\" is not a valid component name").arg(name);
    return {};
}

QString handlerNameRefusal(const QString &name)
{
    if (name.isEmpty() || Component::isValidIdent(name))
        return {};
    return QStringLiteral("\"%1\" is not a valid name for an event handler").arg(name);
}

} // namespace quenvaris::platform
