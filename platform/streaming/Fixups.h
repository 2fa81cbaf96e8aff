#pragma once

#include <QMetaProperty>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

// The process-wide part of reference fixups: the roots (forms) loaded from text, which other
// forms reach as "Form3.Dev1", and the references to roots not loaded yet. Main thread only.
namespace quenvaris::platform {

class Component;

// A root is forgotten by itself when it is destroyed. Registering resolves the pending
// references that name it.
void registerLoadedRoot(Component *root);
void unregisterLoadedRoot(Component *root);
// The most recently registered live root of that name (ignoring case).
Component *findLoadedRoot(const QString &name);

// The component that a dotted path names below a start component: "Dev1" or "Dev1.OPCServer".
Component *findNestedComponent(Component *start, const QStringList &path);

// A reference property waiting for the root named first in its text ("Form3.Dev1").
void addPendingReference(QObject *instance, const QMetaProperty &property,
                         const QString &referenceText);
// The reference text of a still pending reference, so that saving keeps it.
std::optional<QString> pendingReference(const QObject *instance, const char *propertyName);
int pendingReferenceCount();

// Writes the component into a reference property when its class fits; false when not.
bool assignReference(QObject *instance, const QMetaProperty &property, QObject *target);

} // namespace quenvaris::platform
