#pragma once

#include <QMetaObject>

#include <optional>
#include <utility>

// What a class declares of the values of a published property, beside its Q_PROPERTY line:
//
//   Q_CLASSINFO("Type.Password", "Password")   a secret: never shown in clear where it is edited
//   Q_CLASSINFO("Range.Port", "1 65535")       the values a designer may give a number
//
// The most derived declaration counts.
namespace quenvaris::platform {

bool isPasswordProperty(const QMetaObject *meta, const char *propertyName);
// The least and greatest value, none when the class declares no range.
std::optional<std::pair<qint64, qint64>> declaredRange(const QMetaObject *meta,
                                                       const char *propertyName);

} // namespace quenvaris::platform
