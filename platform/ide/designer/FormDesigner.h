#pragma once

#include "FormSelection.h"
#include "RectRules.h"

#include "platform/ide/hooks/DesignHook.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QUndoStack>
#include <QVariant>

#include <functional>
#include <memory>

class QWidget;

namespace quenvaris::platform {

class CodeHook;
class Component;

// Settings of the design surface that the designer's options dialog edits.
struct DesignerOptions
{
    int gridSize = 8;
    bool showGrid = true;
    bool snapToGrid = true;
};

// What every designer of a project shares: the options and whether the controls are locked.
struct DesignerSettings
{
    DesignerOptions options;
    // Locked controls are not moved or sized by mouse or keys (deleting still works).
    bool lockControls = false;
};

// Where the designer's owner answers the designer's questions; each may be left empty.
struct DesignerHooks
{
    std::function<bool(Component *component, bool kitAnswer)> OnComponentEditable;
    std::function<bool(Component *component)> HasEditor;
    std::function<void(Component *component)> EditComponent;
    std::function<void(Component *component)> DefaultEvent;
    std::function<bool(Component *component)> AcceptsControls;
};


// The form designer of one design form: its selection and every edit of it as a named step on
// its undo stack. The inspector makes its changes through the same steps (as the DesignHook), so
// that one Undo command serves both. The design surface
// (TIDEFormDesignControl) shows the designer of the active form and turns mouse and keys into
// these operations; tests and the engine call them directly.
class TIDEFormDesigner : public QObject, public DesignHook
{
    Q_OBJECT
public:
    // The form must be in the design state; the designer does not own it. The settings are
    // those of the project's designers; without them the designer has defaults of its own.
    explicit TIDEFormDesigner(Component *form,
                              std::shared_ptr<const DesignerSettings> settings = {},
                              QObject *parent = nullptr);
    ~TIDEFormDesigner() override;

    Component *form() const { return m_form; }
    QWidget *formWidget() const;
    QUndoStack *undoStack() const { return m_undoStack; }

    // The component of that name on the form; the form itself for an empty name.
    Component *componentByName(const QString &name) const;
    QString nameOf(const Component *component) const;

    // Whether the component is shown on the surface and can be selected. The kit's answer: the
    // form's own components (not sub-components); hooks.OnComponentEditable may then refuse one.
    bool isEditable(Component *component) const;
    // A double-click: the component's editor when it has one (the registered component editor
    // unless hooks.HasEditor and hooks.EditComponent answer instead), else the handler of the
    // component's default event, made in the unit when it has none, and shown
    // (hooks.DefaultEvent answers instead when given). Changes the editor makes become one step
    // when it calls notifyChanged().
    void openEditor(Component *component);
    // Whether controls can be placed on the component; the kit's answer without
    // hooks.AcceptsControls: the form, and controls that hold controls already.
    bool acceptsControls(Component *component) const;
    DesignerHooks hooks;
    // The way into the form's unit: handlers made on a double-click, links checked on paste.
    void setCodeHook(CodeHook *hook) { m_codeHook = hook; }

    // Selection: the form itself when nothing else is selected.
    QList<Component *> selection() const;
    bool isSelected(const Component *component) const;
    Component *singleSelected() const;
    void select(Component *component, bool toggle = false);
    void setSelection(const QList<Component *> &components);
    void selectNames(const QStringList &names);
    QStringList selectedNames() const;
    void selectAll();
    void clearSelection();
    // The selected components without those inside another selected control.
    QList<Component *> topLevelSelection() const;

    const DesignerOptions &options() const { return m_settings->options; }
    bool lockControls() const { return m_settings->lockControls; }
    // The point on the grid when snapping is on; snappedToGrid() snaps in any case.
    QPoint snapped(QPoint point) const;
    QPoint snappedToGrid(QPoint point) const;

    // Edits. Each is one undo step; a failed edit leaves the form as it was and answers false,
    // with the reason in lastError().
    Component *insertComponent(const QMetaObject *componentClass, Component *parent, QRect bounds);
    bool moveSelection(QPoint delta);
    bool resizeSelection(QSize delta);
    bool setBounds(const QList<Component *> &components, const QList<QRect> &bounds,
                   const QString &stepName);
    bool deleteSelection();
    bool align(HorizontalAlign horizontal, VerticalAlign vertical);
    bool size(SizeRule width, SizeRule height, int fixedWidth = 0, int fixedHeight = 0);
    bool alignToGrid();
    bool bringToFront();
    bool sendToBack();
    // The windowed controls directly on the parent, in the order Tab walks them: by their
    // TabOrder, those without one after, in the order they stand.
    QList<Component *> tabOrder(Component *parent) const;
    // Gives the controls TabOrder 0, 1, ... in the order given, as one step.
    bool setTabOrder(const QList<Component *> &ordered);
    // Sets a property of every given component (see PropertySheet for paths). A name, and the
    // routine bound to an event, must be identifiers (an event may be unbound).
    bool changeProperty(const QList<Component *> &components, const QString &path,
                        const QVariant &value) override;
    bool recordEdit(const QString &stepName, const std::function<bool()> &edit) override;
    void beginStep(const QString &stepName) override;
    void endStep() override;
    // Records whatever changed since the last recorded state as one step (component editors
    // change components directly and then call this).
    void notifyChanged(const QString &stepName);
    // Remembers the form as it is now for the next notifyChanged().
    void markBaseline();

    // Clipboard: the selection as form text, "object ..." blocks one after the other.
    QString selectionText() const;
    void copy() const;
    bool cut();
    // Reads blocks into the parent (the form, or a selected container when none is given),
    // checked like a form file; clashing names are renamed and references follow.
    bool paste(const QString &text, Component *parent = nullptr);
    bool pasteFromClipboard();
    bool canPaste() const;
    // Whether Cut, Copy, Delete and the z-order commands have something to act on: a selection
    // other than the form itself.
    bool canCopy() const { return !topLevelSelection().isEmpty(); }

    QString formText() const;
    QString lastError() const { return m_lastError; }

    // The bounds of a component in form coordinates (windowless: its icon).
    QRect boundsOnForm(Component *component) const;
    static QRect bounds(Component *component);
    static constexpr int IconSize = 28;
    // The next free name for a new component of the class: "MyLed1", "MyLed2", ...
    QString uniqueName(const QString &className, const QStringList &alsoTaken = {}) const;

signals:
    void selectionChanged();
    // After any change of the form (a step done, undone or redone).
    void formChanged();
    void errorOccurred(const QString &message);

private:
    // The undo steps change the form through these, and only they.
    friend class DesignerCommand;
    friend class PropertyChangeCommand;
    friend class GeometryCommand;
    friend class ZOrderCommand;
    friend class InsertCommand;
    friend class FormTextCommand;
    void applyBounds(Component *component, QRect bounds);
    // Lets a control settle after an edit as it does after loading (a label that sizes itself
    // fits its text again), so that the form reads back from its text as it is.
    void settle(Component *component);
    void reportError(const QString &message);

    bool fail(const QString &message);
    bool removeSelection(const QString &stepName);
    // Reads form text into the form: the whole form when no parent is given (its components
    // are replaced), else blocks into the parent. Load, paste, undo and redo all come here, and
    // what is read is shown, selectable and stacked as the text orders it.
    QList<Component *> rebuild(const QString &text, Component *parent);
    static void showControls(Component *component);
    void moveOffOthers(const QList<Component *> &pasted);
    void openDefaultHandler(Component *component);
    // Unbinds the events of pasted components whose routines the unit lacks; answers the links
    // dropped ("MyGear1.OnValueChange = MyGear1ValueChange").
    QStringList dropMissingHandlers(const QList<Component *> &pasted);

    Component *m_form;
    std::shared_ptr<const DesignerSettings> m_settings;
    CodeHook *m_codeHook = nullptr;
    QUndoStack *m_undoStack;
    FormSelection m_selection;
    QString m_baseline;
    QString m_lastError;
};

} // namespace quenvaris::platform
