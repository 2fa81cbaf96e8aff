/*
 * Builds a component's palette hint from its class name and hints.
 */
#include "Attributes.h"

namespace quenvaris::runtime {

QString GetPaletteHint(const QMetaObject *componentClass)
{
    QString hint = QStringLiteral("Component: ") + platform::Component::classNameOf(componentClass);
    for (const QString &line : platform::ownIdeHints(componentClass))
        hint += QStringLiteral("\r\n\r\n") + line;
    return hint;
}

} // namespace quenvaris::runtime
