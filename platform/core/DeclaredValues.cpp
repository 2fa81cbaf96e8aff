/*
 * Reads per-property declarations from class info entries named by a prefix plus the property
 * name, such as "Range." followed by the property, to tell whether a property is a password and
 * which integer range it declares.
 */
#include "DeclaredValues.h"

#include <QByteArray>
#include <QMetaClassInfo>
#include <QString>
#include <QStringList>

#include <cstring>

namespace quenvaris::platform {

namespace {

const char *declared(const QMetaObject *meta, const char *prefix, const char *propertyName)
{
    const int index = meta->indexOfClassInfo((QByteArray(prefix) + propertyName).constData());
    return index < 0 ? nullptr : meta->classInfo(index).value();
}

} // namespace

bool isPasswordProperty(const QMetaObject *meta, const char *propertyName)
{
    const char *type = declared(meta, "Type.", propertyName);
    // An exact, case-sensitive match.
    return type && std::strcmp(type, "Password") == 0;
}

std::optional<std::pair<qint64, qint64>> declaredRange(const QMetaObject *meta,
                                                       const char *propertyName)
{
    // The value must be exactly two space-separated integers: "0 100" gives (0, 100), while "0" or
    // "0 x" gives no range.
    const char *range = declared(meta, "Range.", propertyName);
    if (!range)
        return std::nullopt;
    const QStringList bounds = QString::fromLatin1(range).split(u' ', Qt::SkipEmptyParts);
    bool lowOk = false;
    bool highOk = false;
    const qint64 low = bounds.value(0).toLongLong(&lowOk);
    const qint64 high = bounds.value(1).toLongLong(&highOk);
    if (bounds.size() != 2 || !lowOk || !highOk)
        return std::nullopt;
    return std::pair{low, high};
}

} // namespace quenvaris::platform
