#pragma once

#include "runtime/controls/GradSettings.h"

#include "platform/widgets/Control.h"

namespace quenvaris::runtime {

// A decorative colour gradient, often aligned to fill a form behind its controls.
class TMyGradient : public platform::TControl
{
    Q_OBJECT
    Q_PROPERTY(quenvaris::platform::TControl::TAlign Align READ Align WRITE setAlign)
    Q_CLASSINFO("Default.Align", "alNone")
    Q_PROPERTY(bool Visible READ Visible WRITE setVisibleFlag)
    Q_CLASSINFO("Default.Visible", "True")
    // Settings of the platform's control with no meaning here, kept as the form file says.
    Q_CLASSINFO("Kept", "AbInfo PopupMenu")
    // The events of the platform's control; a form file binds no other.
    Q_CLASSINFO("Events", "OnClick OnDblClick OnDragDrop OnDragOver OnEndDrag OnMouseDown")
    Q_CLASSINFO("Events", "OnMouseUp OnStartDrag OnContextPopup")
    Q_PROPERTY(quenvaris::runtime::TGradSettings *GradSettings READ GradSettings)

public:
    Q_INVOKABLE TMyGradient();

    TGradSettings *GradSettings() const { return m_settings; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TGradSettings *m_settings;
};

} // namespace quenvaris::runtime
