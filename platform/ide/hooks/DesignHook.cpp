/*
 * Names undo steps for property edits: "Name" in any case gives "Rename"; any other path gives
 * "Change <path>".
 */
#include "DesignHook.h"

namespace quenvaris::platform {

QString propertyStepName(const QString &path)
{
    if (path.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Rename");
    return QStringLiteral("Change %1").arg(path);
}

} // namespace quenvaris::platform
