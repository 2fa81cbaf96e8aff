/*
 * The same registry pattern as the QMetaObject-based one, but each registration stores a factory
 * function. componentEditorFor checks each class from the component's exact class up through its
 * ancestors against every registration and returns the first match. It calls the factory once,
 * keeps the result, and registers a Qt post routine that frees the kept editors.
 */
#include "ComponentEditors.h"

#include "platform/core/Component.h"

#include <QCoreApplication>

#include <vector>

namespace quenvaris::platform {

namespace {

struct Registration
{
    const QMetaObject *componentClass;
    ComponentEditorFactory factory;
    std::unique_ptr<TIDEComponentEditor> editor;
};

std::vector<Registration> &registrations()
{
    static std::vector<Registration> list;
    return list;
}

// Editors may own windows: they go with the application, before Qt is torn down.
void dropEditors()
{
    for (Registration &registration : registrations())
        registration.editor.reset();
}

} // namespace

void RegisterComponentEditor(const QMetaObject *componentClass, ComponentEditorFactory factory)
{
    for (Registration &registration : registrations()) {
        if (registration.componentClass == componentClass) {
            registration.factory = std::move(factory);
            // The old editor is destroyed here, and the new factory runs the next time it is asked
            // for.
            registration.editor.reset();
            return;
        }
    }
    registrations().push_back({componentClass, std::move(factory), nullptr});
}

TIDEComponentEditor *componentEditorFor(Component *component)
{
    if (!component)
        return nullptr;
    for (const QMetaObject *meta = component->object()->metaObject(); meta;
         meta = meta->superClass()) {
        for (Registration &registration : registrations()) {
            if (registration.componentClass != meta)
                continue;
            // A match whose factory is empty, or whose factory returned nullptr, still ends the
            // search with nullptr; ancestor classes are not tried. An empty result is retried on
            // the next lookup.
            if (!registration.editor && registration.factory) {
                // The static initialiser runs once, on the first editor ever made, so dropEditors
                // is added to Qt's post routines only once; Qt runs post routines while
                // QCoreApplication is being destroyed.
                static const bool cleanup = (qAddPostRoutine(dropEditors), true);
                (void)cleanup;
                registration.editor = registration.factory();
            }
            return registration.editor.get();
        }
    }
    return nullptr;
}

} // namespace quenvaris::platform
