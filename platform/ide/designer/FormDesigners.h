#pragma once

#include "FormDesignControl.h"
#include "FormDesigner.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <unordered_map>

namespace quenvaris::platform {

// The designers of a project's forms and what they share: the designer options and the lock,
// kept here alone so that every designer, the surface and the toolbar read one state. A form's
// designer is made when first asked for and goes when its form goes. One designer at a time is
// in front, shown on the design surface; undo, redo and the dialogs act on that one.
class FormDesigners : public QObject
{
    Q_OBJECT
public:
    explicit FormDesigners(QObject *parent = nullptr);
    ~FormDesigners() override;

    // The designer of the form, made when first asked for.
    TIDEFormDesigner *designerOf(Component *form);
    // The designer of the form when one was made, else none.
    TIDEFormDesigner *existingDesigner(const Component *form) const;

    // The form as saved now, with its unit's text: undoing back to here leaves the form
    // unmodified (isSavedState()).
    void markSaved(const Component *form, const QString &unitText);
    bool isSavedState(const Component *form, const QString &unitText) const;

    const DesignerSettings &settings() const { return *m_settings; }
    void setOptions(const DesignerOptions &options);
    void setLockControls(bool locked);
    // The options dialog over the surface; accepted options hold for every designer.
    bool showOptionsDialog();
    void showAlignmentPalette();
    // The tab order dialog of the designer in front.
    bool showTabOrderDialog();

    // The surface shows the designer in front.
    void setDesignControl(TIDEFormDesignControl *control);
    TIDEFormDesignControl *designControl() const { return m_designControl; }
    TIDEFormDesigner *front() const { return m_front; }
    void setFront(TIDEFormDesigner *designer);

    // The front designer's undo stack.
    void undo();
    void redo();
    QString nextUndoAction() const;
    QString nextRedoAction() const;
    // The windowless component selected alone in the front designer, else none.
    Component *singleSelectedWindowless() const;

signals:
    void frontChanged(quenvaris::platform::TIDEFormDesigner *designer);
    // The options or the lock changed.
    void settingsChanged();

private:
    void forget(const QObject *form);

    std::shared_ptr<DesignerSettings> m_settings;
    std::unordered_map<const QObject *, std::unique_ptr<TIDEFormDesigner>> m_designers;
    std::unordered_map<const QObject *, QString> m_savedUnitTexts;
    QPointer<TIDEFormDesignControl> m_designControl;
    QPointer<TIDEFormDesigner> m_front;
};

} // namespace quenvaris::platform
