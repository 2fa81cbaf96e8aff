/*
 * Keeps a process-wide registry that maps a component class to the QMetaObject of its editor
 * class. GetComponentEditor walks the component's class chain from the exact class upward and
 * takes the first registered class. On first use it builds that registration's editor with
 * newInstance, keeps it, and hands it the component on each call.
 */
#include "ComponentEditor.h"

#include "platform/core/Component.h"


#include <memory>
#include <vector>

namespace quenvaris::platform {

namespace {

struct Registration
{
    const QMetaObject *componentClass;
    const QMetaObject *editorClass;
    std::unique_ptr<TIDEComponentEditor> editor; // made on first use
};

std::vector<Registration> &registrations()
{
    // The function-local static list is created on first call, so registration can happen during
    // static initialisation in any order.
    static std::vector<Registration> list;
    return list;
}

Registration *findRegistration(const QMetaObject *componentClass)
{
    for (Registration &r : registrations()) {
        if (r.componentClass == componentClass)
            return &r;
    }
    return nullptr;
}

} // namespace

void RegisterComponentEditor(const QMetaObject *componentClass, const QMetaObject *editorClass)
{
    if (Registration *existing = findRegistration(componentClass)) {
        existing->editorClass = editorClass;
        // The editor already built, if any, is dropped, so the next lookup builds one of the newly
        // registered class.
        existing->editor.reset();
        return;
    }
    registrations().push_back({componentClass, editorClass, nullptr});
}

TIDEComponentEditor *GetComponentEditor(Component *component)
{
    if (!component)
        return nullptr;
    for (const QMetaObject *meta = component->object()->metaObject(); meta;
         meta = meta->superClass()) {
        Registration *r = findRegistration(meta);
        if (!r)
            continue;
        if (!r->editor) {
            QObject *made = r->editorClass->newInstance();
            auto *editor = qobject_cast<TIDEComponentEditor *>(made);
            // When the class is not a TIDEComponentEditor, or newInstance cannot make one, the
            // lookup returns nullptr at once and does not try ancestor classes.
            if (!editor) {
                delete made;
                return nullptr;
            }
            r->editor.reset(editor);
        }
        // The shared editor is re-pointed on every call, so it always holds the component most
        // recently asked for.
        r->editor->setComponent(component);
        return r->editor.get();
    }
    return nullptr;
}

void ClearComponentEditors()
{
    registrations().clear();
}

} // namespace quenvaris::platform
