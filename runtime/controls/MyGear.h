#pragma once

#include "runtime/component/MyIDEComponent.h"
#include "runtime/controls/GearSettings.h"
#include "runtime/controls/SignalSettings.h"
#include "runtime/opc/IReceiverItem.h"
#include "runtime/opc/Item.h"

#include "platform/variant/Variant.h"
#include "platform/widgets/Control.h"

#include <QPointer>

namespace quenvaris::runtime {

// A turnable dial with a scale and a pointer. It shows a numeric item of good quality and writes
// its value to the item's device whenever the value moves to another step, whether the user
// turned it or a received value moved it.
class TMyGear : public platform::TControl, public IZELOPCReceiver, public IZELIDEComponent
{
    Q_OBJECT
    Q_INTERFACES(quenvaris::runtime::IZELOPCReceiver quenvaris::runtime::IZELIDEComponent)
    Q_CLASSINFO("IDEHINT", "Simple gear indicator")

public:
    enum TPointerType { ptLine, ptTriangle, ptDot };
    Q_ENUM(TPointerType)

private:
    Q_PROPERTY(int RotAngle READ RotAngle WRITE setRotAngle)
    Q_PROPERTY(int StartAngle READ StartAngle WRITE setStartAngle)
    Q_CLASSINFO("Default.StartAngle", "0")
    Q_PROPERTY(TPointerType PointerType READ PointerType WRITE setPointerType)
    Q_CLASSINFO("Default.PointerType", "ptTriangle")
    Q_PROPERTY(int PointerSize READ PointerSize WRITE setPointerSize)
    Q_CLASSINFO("Default.PointerSize", "4")
    Q_PROPERTY(int Digit READ Digit WRITE setDigit STORED false)
    Q_PROPERTY(float Value READ Value WRITE setValue)
    Q_CLASSINFO("Default.Value", "0")
    Q_PROPERTY(int ChangeLarge READ ChangeLarge WRITE setChangeLarge)
    Q_CLASSINFO("Default.ChangeLarge", "10")
    Q_PROPERTY(int ChangeSmall READ ChangeSmall WRITE setChangeSmall)
    Q_CLASSINFO("Default.ChangeSmall", "1")
    Q_PROPERTY(quenvaris::runtime::TSignalSettings *SignalSettings READ SignalSettings)
    Q_PROPERTY(int ColorFocus READ ColorFocus WRITE setColorFocus)
    Q_CLASSINFO("Default.ColorFocus", "14120960")
    Q_CLASSINFO("Type.ColorFocus", "TColor")
    Q_PROPERTY(int ColorNonFocus READ ColorNonFocus WRITE setColorNonFocus)
    Q_CLASSINFO("Default.ColorNonFocus", "11829830")
    Q_CLASSINFO("Type.ColorNonFocus", "TColor")
    Q_PROPERTY(bool EnableKeyboard READ EnableKeyboard WRITE setEnableKeyboard)
    Q_CLASSINFO("Default.EnableKeyboard", "True")
    Q_PROPERTY(bool ParentFont READ ParentFont WRITE setParentFont)
    Q_CLASSINFO("Default.ParentFont", "True")
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabledFlag)
    Q_CLASSINFO("Default.Enabled", "True")
    Q_PROPERTY(bool TabStop READ TabStop WRITE setTabStop)
    Q_CLASSINFO("Default.TabStop", "True")
    Q_PROPERTY(bool Visible READ Visible WRITE setVisibleFlag)
    Q_CLASSINFO("Default.Visible", "True")
    Q_PROPERTY(bool ShowHint READ ShowHint WRITE setShowHint)
    Q_CLASSINFO("Default.ShowHint", "False")
    Q_PROPERTY(quenvaris::runtime::TBevelGearDialSettings *BevelGearDial READ BevelGearDial)
    Q_PROPERTY(quenvaris::runtime::TValueIndicatorSettings *ValueIndicator READ ValueIndicator)
    // The pointer shape while the user turns the dial with the mouse.
    Q_PROPERTY(int CursorSlide READ CursorSlide WRITE setCursorSlide)
    Q_CLASSINFO("Default.CursorSlide", "0")
    Q_CLASSINFO("Type.CursorSlide", "TCursor")
    // Settings of the platform's control with no meaning here, kept as the form file says;
    // of BevelGearDial and ValueIndicator the entries not published here. EnabledKeys is kept
    // as written and read for the keys it names (see enabledKeys()).
    Q_CLASSINFO("Kept", "BevelGearDial EnabledKeys ValueIndicator TabOrder AbInfo PopupMenu")
    // The events of the platform's control; a form file binds no other.
    Q_CLASSINFO("Events", "OnValueChange OnValueChanged OnClick OnDblClick OnDragDrop OnDragOver")
    Q_CLASSINFO("Events", "OnEndDrag OnMouseDown OnMouseUp OnStartDrag OnKeyDown OnKeyUp OnEnter")
    Q_CLASSINFO("Events", "OnExit OnMouseMove OnContextPopup")

public:
    Q_INVOKABLE TMyGear();

    int RotAngle() const { return m_rotAngle; }
    void setRotAngle(int value);
    int StartAngle() const { return m_startAngle; }
    void setStartAngle(int value);
    TPointerType PointerType() const { return m_pointerType; }
    void setPointerType(TPointerType value);
    int PointerSize() const { return m_pointerSize; }
    void setPointerSize(int value);
    // The step the dial stands on, from DigitalFrom.
    int Digit() const { return m_digit; }
    void setDigit(int value);
    float Value() const { return m_value; }
    // Clamps to the range and rounds to a step; a new step raises valueChange(), except while
    // the form is being loaded.
    void setValue(float value);
    int ChangeLarge() const { return m_changeLarge; }
    void setChangeLarge(int value) { m_changeLarge = value; }
    int ChangeSmall() const { return m_changeSmall; }
    void setChangeSmall(int value) { m_changeSmall = value; }
    TSignalSettings *SignalSettings() const { return m_signal; }
    platform::TColor ColorFocus() const { return m_colorFocus; }
    void setColorFocus(platform::TColor value);
    platform::TColor ColorNonFocus() const { return m_colorNonFocus; }
    void setColorNonFocus(platform::TColor value);
    bool EnableKeyboard() const { return m_enableKeyboard; }
    void setEnableKeyboard(bool value) { m_enableKeyboard = value; }
    TBevelGearDialSettings *BevelGearDial() const { return m_bevel; }
    TValueIndicatorSettings *ValueIndicator() const { return m_valueIndicator; }
    int CursorSlide() const { return m_cursorSlide; }
    void setCursorSlide(int value) { m_cursorSlide = value; }
    // The keys that turn the dial: those that the form file's EnabledKeys set names by their
    // key names (Left, Right, Up, Down, PgUp, PgDown, Home, End, with any prefix), all of them
    // when the file gives none.
    QList<int> enabledKeys() const;
    bool TabStop() const { return focusPolicy() != Qt::ClickFocus; }
    void setTabStop(bool value) { setFocusPolicy(value ? Qt::StrongFocus : Qt::ClickFocus); }

    void loaded() override;
    void ReceiveOPCItem(TMyOPCItem *item) override;
    QString ComponentHint() override
    {
        return QStringLiteral("Simple gear that can be attached to a device item");
    }

    TMyOPCItem *writeTarget() const { return fMyOPCItem.data(); }
    // The value text in the middle of the dial, with the unit.
    QString valueText() const;

signals:
    void valueChange();
    void valueChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void valueChangeReaction();
    // Moves the dial by a number of steps.
    void turnBy(int steps);
    void turnTo(QPointF position);
    // The fraction of the scale that a value stands at.
    double fractionOf(double value) const;
    double valueAtStep(int digit) const;
    int stepOf(double value) const;

    int m_rotAngle = 270;
    int m_startAngle = 0;
    TPointerType m_pointerType = ptTriangle;
    int m_pointerSize = 4;
    int m_digit = 0;
    float m_value = 0;
    int m_changeLarge = 10;
    int m_changeSmall = 1;
    TSignalSettings *m_signal;
    TBevelGearDialSettings *m_bevel;
    TValueIndicatorSettings *m_valueIndicator;
    int m_cursorSlide = 0;
    platform::TColor m_colorFocus = 0xD77800;
    platform::TColor m_colorNonFocus = 0xB48246;
    bool m_enableKeyboard = true;

    QPointer<TMyOPCItem> fMyOPCItem;
    platform::Variant fValue;
};

} // namespace quenvaris::runtime
