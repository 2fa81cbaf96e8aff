#pragma once

#include <QMetaObject>

#include <functional>
#include <memory>

namespace quenvaris::platform {

class Component;

// What the form designer opens on a double-click: a component editor answers whether it has an
// editor for the component, and opens it. Editors that are windows of their own belong to their
// component editor object.
class TIDEComponentEditor
{
public:
    virtual ~TIDEComponentEditor() = default;
    virtual bool HasEditor(Component *component) = 0;
    virtual void Edit(Component *component) = 0;
};

using ComponentEditorFactory = std::function<std::unique_ptr<TIDEComponentEditor>()>;

// Registers the editor of a component class and of its descendants; registering a class again
// replaces its editor.
void RegisterComponentEditor(const QMetaObject *componentClass, ComponentEditorFactory factory);

// The editor of the component's exact class, else of the nearest ancestor class that has one;
// made when first asked for and kept (one per registration) until the application ends.
TIDEComponentEditor *componentEditorFor(Component *component);

} // namespace quenvaris::platform
