#pragma once

#include <QMetaProperty>
#include <QObject>
#include <QString>
#include <QVariant>

#include <optional>

namespace quenvaris::platform {

// A published property reached from an object through sub-objects and collection items: "Caption",
// "Font.Style", "OPCServer.OPCGroups[0].UpdateRate". Names compare ignoring case.
struct PropertyTarget
{
    QObject *object = nullptr;
    QMetaProperty property;
};

std::optional<PropertyTarget> resolvePropertyPath(QObject *root, const QString &path);
QVariant readPropertyPath(QObject *root, const QString &path);
// Writes the value converted to the property's type; false when the path or value does not fit.
bool writePropertyPath(QObject *root, const QString &path, const QVariant &value);

// A QVariant that holds the object as the property's own pointer type, so that writing it to an
// object-reference property converts.
QVariant objectValueFor(const QMetaProperty &property, QObject *object);

} // namespace quenvaris::platform
