#pragma once

#include <QObject>

#include <functional>

namespace quenvaris::platform {

class Component;

// What the form designer opens on a double-click on a component. One editor object serves
// every component of its registered class and lives as long as the program; the component is
// handed to it before each use.
class TIDEComponentEditor : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE TIDEComponentEditor() = default;

    Component *component() const { return m_component; }
    void setComponent(Component *component) { m_component = component; }

    // Opens the editor; the kit's own does nothing.
    virtual void Edit() {}
    // Whether Edit should be called instead of the designer's ordinary double-click.
    virtual bool HasEditor() { return false; }

private:
    Component *m_component = nullptr;
};

// Registers editorClass (a TIDEComponentEditor with a Q_INVOKABLE default constructor) for
// componentClass and its descendants; a class registered again gets the new editor.
void RegisterComponentEditor(const QMetaObject *componentClass, const QMetaObject *editorClass);
// The editor of the component's class or its nearest registered ancestor, with the component
// handed to it; none when no class on the way is registered.
TIDEComponentEditor *GetComponentEditor(Component *component);
// Forgets every registration and frees the editors (at program end, and between tests).
void ClearComponentEditors();

} // namespace quenvaris::platform
