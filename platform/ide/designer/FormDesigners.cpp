/*
 * Keeps one designer per form, keyed by the form's QObject, and gives them all a single shared
 * settings object, so one change reaches every designer. designerOf makes a designer on first
 * request and ties its life to the form's destroyed signal. forget then drops the designer and the
 * saved unit text. One designer is the front: it is pushed to the design control and used by undo,
 * redo and the dialogs. markSaved and isSavedState pair the undo stack's clean index with the unit
 * text that was saved. Settings changes emit settingsChanged, which repaints the control's input
 * layer through the connection that setDesignControl makes.
 */
#include "FormDesigners.h"

#include "DesignerDialogs.h"
#include "FormDesignControl.h"

#include "platform/core/Component.h"

namespace quenvaris::platform {

FormDesigners::FormDesigners(QObject *parent)
    : QObject(parent)
    , m_settings(std::make_shared<DesignerSettings>())
{}

FormDesigners::~FormDesigners()
{
    // Lets the surface drop the front designer and the settings connection before the designers in
    // m_designers are destroyed.
    setDesignControl(nullptr);
}

TIDEFormDesigner *FormDesigners::designerOf(Component *form)
{
    if (!form)
        return nullptr;
    if (TIDEFormDesigner *existing = existingDesigner(form))
        return existing;
    // The key is the form's QObject, so existingDesigner and forget, called from its destroyed
    // signal, find the entry by the same address.
    QObject *key = form->object();
    auto designer = std::make_unique<TIDEFormDesigner>(form, m_settings);
    TIDEFormDesigner *made = designer.get();
    m_designers.emplace(key, std::move(designer));
    // The form goes with its project file; its designer, which refers to it, goes with it.
    connect(key, &QObject::destroyed, this, [this, key] { forget(key); });
    return made;
}

TIDEFormDesigner *FormDesigners::existingDesigner(const Component *form) const
{
    if (!form)
        return nullptr;
    const auto found = m_designers.find(form->object());
    return found == m_designers.end() ? nullptr : found->second.get();
}

void FormDesigners::markSaved(const Component *form, const QString &unitText)
{
    TIDEFormDesigner *designer = existingDesigner(form);
    if (!designer)
        return;
    // The saved state needs both parts: after save, edit and undo the stack is clean again, but if
    // the unit's text changed in the meantime, isSavedState still answers false.
    designer->undoStack()->setClean();
    m_savedUnitTexts[form->object()] = unitText;
}

bool FormDesigners::isSavedState(const Component *form, const QString &unitText) const
{
    TIDEFormDesigner *designer = existingDesigner(form);
    if (!designer || !designer->undoStack()->isClean())
        return false;
    const auto saved = m_savedUnitTexts.find(form->object());
    return saved != m_savedUnitTexts.end() && saved->second == unitText;
}

void FormDesigners::forget(const QObject *form)
{
    // The saved text is erased even when no designer was made for the form.
    m_savedUnitTexts.erase(form);
    const auto found = m_designers.find(form);
    if (found == m_designers.end())
        return;
    // Holding the designer until the end of the call keeps m_front pointing at it, so the
    // comparison matches and the control and frontChanged hear of nullptr before it is deleted.
    std::unique_ptr<TIDEFormDesigner> gone = std::move(found->second);
    m_designers.erase(found);
    if (m_front == gone.get())
        setFront(nullptr);
}

void FormDesigners::setOptions(const DesignerOptions &options)
{
    m_settings->options = options;
    // Emits on every call, while setLockControls emits only on a change.
    emit settingsChanged();
}

void FormDesigners::setLockControls(bool locked)
{
    if (m_settings->lockControls == locked)
        return;
    m_settings->lockControls = locked;
    emit settingsChanged();
}

bool FormDesigners::showOptionsDialog()
{
    // The dialog edits a copy, so a cancel leaves the shared settings untouched; the accepted copy
    // is assigned into the object every designer points to.
    DesignerSettings edited = *m_settings;
    if (!showDesignerOptions(m_designControl, edited.options, edited.lockControls))
        return false;
    *m_settings = edited;
    emit settingsChanged();
    return true;
}

void FormDesigners::showAlignmentPalette()
{
    // The palette asks for the front on each use, so it follows later front changes; the QPointer
    // makes it answer null once this object is gone.
    QPointer<FormDesigners> self(this);
    platform::showAlignmentPalette(m_designControl,
                                   [self] { return self ? self->front() : nullptr; });
}

bool FormDesigners::showTabOrderDialog()
{
    return m_front && platform::showTabOrderDialog(m_designControl, m_front);
}

void FormDesigners::setDesignControl(TIDEFormDesignControl *control)
{
    if (m_designControl == control)
        return;
    if (m_designControl) {
        // Removes the settingsChanged connection made for the old control.
        disconnect(this, nullptr, m_designControl, nullptr);
        m_designControl->setDesigner(nullptr);
    }
    m_designControl = control;
    if (!control)
        return;
    // The control is the context object, so the connection goes when the control is destroyed.
    connect(this, &FormDesigners::settingsChanged, control, [control] {
        control->inputLayer()->update();
    });
    control->setDesigner(m_front);
}

void FormDesigners::setFront(TIDEFormDesigner *designer)
{
    // The control is told before the early return, so passing the current front again still sets
    // it on the surface; frontChanged is emitted only on a real change.
    if (m_designControl)
        m_designControl->setDesigner(designer);
    if (designer == m_front)
        return;
    m_front = designer;
    emit frontChanged(designer);
}

void FormDesigners::undo()
{
    if (m_front)
        m_front->undoStack()->undo();
}

void FormDesigners::redo()
{
    if (m_front)
        m_front->undoStack()->redo();
}

QString FormDesigners::nextUndoAction() const
{
    // An empty text when there is no front or nothing to undo.
    return m_front && m_front->undoStack()->canUndo() ? m_front->undoStack()->undoText()
                                                      : QString();
}

QString FormDesigners::nextRedoAction() const
{
    return m_front && m_front->undoStack()->canRedo() ? m_front->undoStack()->redoText()
                                                      : QString();
}

Component *FormDesigners::singleSelectedWindowless() const
{
    Component *single = m_front ? m_front->singleSelected() : nullptr;
    return single && single->isWindowless() ? single : nullptr;
}

} // namespace quenvaris::platform
