#include "Dialogs.h"

#include <QRegularExpression>
#include <QStringList>

namespace quenvaris::platform {

QString toQtFilter(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        // Qt reads the patterns from the brackets, separated by blanks: "(*.a;*.b)" in a
        // description would be one pattern that matches nothing.
        static const QRegularExpression shown(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
        const QString description = QString(parts.at(i)).remove(shown);
        const QString patterns = QString(parts.at(i + 1)).replace(QLatin1Char(';'), QLatin1Char(' '));
        entries << description + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return entries.join(QStringLiteral(";;"));
}

} // namespace quenvaris::platform
