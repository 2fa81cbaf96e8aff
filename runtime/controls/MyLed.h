#pragma once

#include "runtime/component/MyIDEComponent.h"
#include "runtime/controls/LedSettings.h"
#include "runtime/opc/IReceiverItem.h"
#include "runtime/opc/Item.h"

#include "platform/variant/Variant.h"
#include "platform/widgets/Control.h"

#include <QBasicTimer>
#include <QPointer>

namespace quenvaris::runtime {

// A lamp with an optional caption that shows a Boolean item; a click writes the opposite state
// to the item's device, and the lamp follows when the device's value comes back.
class TMyLed : public platform::TControl, public IZELOPCReceiver, public IZELIDEComponent
{
    Q_OBJECT
    Q_INTERFACES(quenvaris::runtime::IZELOPCReceiver quenvaris::runtime::IZELIDEComponent)
    Q_CLASSINFO("IDEHINT", "Simple led indicator")

public:
    // mIndicator: the lamp only shows; mPushButton: lit while pressed; mSwitch: a click toggles.
    enum TLEDMode { mIndicator, mPushButton, mSwitch };
    Q_ENUM(TLEDMode)
    enum TLEDPosition { lpLeft, lpRight, lpTop, lpBottom };
    Q_ENUM(TLEDPosition)
    enum TFlashFrequency { ff0_5Hz, ff1Hz, ff2Hz, ff4Hz };
    Q_ENUM(TFlashFrequency)

private:
    Q_PROPERTY(quenvaris::runtime::TLEDSettings *LED READ LED)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(quenvaris::platform::TFont *Font READ Font)
    Q_PROPERTY(bool ParentFont READ ParentFont WRITE setParentFont)
    Q_CLASSINFO("Default.ParentFont", "True")
    Q_PROPERTY(bool Checked READ Checked WRITE setChecked)
    Q_CLASSINFO("Default.Checked", "False")
    Q_PROPERTY(bool Flashing READ Flashing WRITE setFlashing)
    Q_CLASSINFO("Default.Flashing", "False")
    Q_PROPERTY(TFlashFrequency Frequency READ Frequency WRITE setFrequency)
    Q_CLASSINFO("Default.Frequency", "ff1Hz")
    Q_PROPERTY(int StatusInt READ StatusInt WRITE setStatusInt)
    Q_CLASSINFO("Default.StatusInt", "0")
    Q_PROPERTY(int StatusBit READ StatusBit WRITE setStatusBit)
    Q_CLASSINFO("Default.StatusBit", "0")
    Q_PROPERTY(int GroupIndex READ GroupIndex WRITE setGroupIndex)
    Q_CLASSINFO("Default.GroupIndex", "0")
    Q_PROPERTY(TLEDMode Mode READ Mode WRITE setMode)
    Q_CLASSINFO("Default.Mode", "mIndicator")
    Q_PROPERTY(TLEDPosition LED_Position READ LED_Position WRITE setLED_Position)
    Q_CLASSINFO("Default.LED_Position", "lpLeft")
    Q_PROPERTY(int Spacing READ Spacing WRITE setSpacing)
    Q_CLASSINFO("Default.Spacing", "5")
    Q_PROPERTY(bool Visible READ Visible WRITE setVisibleFlag)
    Q_CLASSINFO("Default.Visible", "True")
    Q_PROPERTY(bool ShowHint READ ShowHint WRITE setShowHint)
    Q_CLASSINFO("Default.ShowHint", "False")
    // Settings of the platform's control with no meaning here, kept as the form file says.
    Q_CLASSINFO("Kept", "AbInfo PopupMenu")
    // The events of the platform's control; a form file binds no other.
    Q_CLASSINFO("Events", "OnStatusChanged OnStatusIntChanged OnClick OnDblClick OnDragDrop")
    Q_CLASSINFO("Events", "OnDragOver OnEndDrag OnStartDrag OnMouseDown OnMouseMove OnMouseUp")
    // A click as the lamp's mode takes it: after a switch has changed its state.
    Q_CLASSINFO("Raise.OnClick", "clicked")

public:
    Q_INVOKABLE TMyLed();

    TLEDSettings *LED() const { return m_led; }
    QString Caption() const { return m_caption; }
    void setCaption(const QString &value);
    bool Checked() const { return m_checked; }
    // Never raises clicked().
    void setChecked(bool value);
    bool Flashing() const { return m_flashing; }
    void setFlashing(bool value);
    TFlashFrequency Frequency() const { return m_frequency; }
    void setFrequency(TFlashFrequency value);
    int StatusInt() const { return m_statusInt; }
    void setStatusInt(int value);
    int StatusBit() const { return m_statusBit; }
    void setStatusBit(int value);
    int GroupIndex() const { return m_groupIndex; }
    void setGroupIndex(int value) { m_groupIndex = value; }
    TLEDMode Mode() const { return m_mode; }
    void setMode(TLEDMode value) { m_mode = value; }
    TLEDPosition LED_Position() const { return m_position; }
    void setLED_Position(TLEDPosition value);
    int Spacing() const { return m_spacing; }
    void setSpacing(int value);

    void ReceiveOPCItem(TMyOPCItem *item) override;
    QString ComponentHint() override
    {
        return QStringLiteral("Simple Led that can be attached to a boolean device item");
    }

    // The item that the lamp's clicks write to, while it exists.
    TMyOPCItem *writeTarget() const { return fMyOPCItem.data(); }

signals:
    void clicked();
    void statusChanged();
    void statusIntChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void clickReaction();
    void updateFlashTimer();
    void releaseGroup();

    TLEDSettings *m_led;
    QString m_caption;
    bool m_checked = false;
    bool m_flashing = false;
    bool m_flashPhase = true;
    TFlashFrequency m_frequency = ff1Hz;
    int m_statusInt = 0;
    int m_statusBit = 0;
    int m_groupIndex = 0;
    TLEDMode m_mode = mIndicator;
    TLEDPosition m_position = lpLeft;
    int m_spacing = 5;
    // A timer of the widget itself: forms hold thousands of LEDs, few of them flashing.
    QBasicTimer m_flashTimer;

    QPointer<TMyOPCItem> fMyOPCItem;
    platform::Variant fValue;
};

} // namespace quenvaris::runtime
