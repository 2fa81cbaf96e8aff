#pragma once

#include <QMetaProperty>
#include <QObject>
#include <QString>
#include <QVariant>

#include <optional>

namespace quenvaris::platform {

class Component;

// How the designer reads and writes a property of a designed component, by its path as form
// files name it: "Caption", "Font.Color" and "OPCServer.UpdateRate" (published properties of
// sub-objects), "OnClick" (a script event handler, a QString) and, for a windowless component,
// "Left" and "Top" (its design position), and items of collections ("Entries[1].Title").
// Component references are exchanged as QObject *. A script form's run-time settings (its
// properties not stored as such) go to its SaveProps too.
namespace PropertySheet {

struct Target
{
    QObject *object = nullptr;
    std::optional<QMetaProperty> property; // none: an event handler or a design position
    QString name;                          // the last part of the path
};

// Where the path leads, or an object of none when it leads nowhere.
Target resolve(Component *component, const QString &path);
bool exists(Component *component, const QString &path);
bool isReference(Component *component, const QString &path);
// The path names an event, whose value is the name of its handler routine.
bool isEvent(Component *component, const QString &path);

QVariant read(Component *component, const QString &path);
// Throws ComponentError when the path leads nowhere or the value does not fit; whatever the
// component's setter throws passes through.
void write(Component *component, const QString &path, const QVariant &value);

} // namespace PropertySheet

} // namespace quenvaris::platform
