#pragma once

// Designs a demo's form as a user would in the studio: components dropped on the design form,
// their properties set, device items switched on and bound to controls.
#include "runtime/controls/MyLabel.h"
#include "runtime/controls/MyPanel.h"
#include "runtime/devices/MyCustomIDEOPCServer.h"

#include "platform/widgets/Color.h"

#include <QColor>
#include <QString>

namespace quenvaris::runtime {
class TLineSeries;
class TMyChart;
class TMyLed;
class TMyOPCItem;
class TZELScriptForm;
} // namespace quenvaris::runtime

namespace quenvaris::demos {

using platform::TColor;

// A colour written as web colours are (#RRGGBB), as the TColor that form files keep.
constexpr TColor rgb(unsigned web)
{
    return TColor(((web & 0xFF) << 16) | (web & 0xFF00) | ((web >> 16) & 0xFF));
}

class DemoForm
{
public:
    explicit DemoForm(runtime::TZELScriptForm *form);

    runtime::TZELScriptForm *form() const { return m_form; }

    // A control dropped on the form, or on a panel of it.
    template<class T>
    T *place(const QString &name, QWidget *parent, int left, int top, int width, int height)
    {
        auto *control = platform::createComponent<T>(componentOwner());
        control->setName(name);
        control->setParent(parent ? parent : formWidget());
        control->setBounds(left, top, width, height);
        return control;
    }
    // A windowless component (device, installation) at its design position.
    template<class T>
    T *drop(const QString &name, int left, int top)
    {
        auto *component = platform::createComponent<T>(componentOwner());
        component->setName(name);
        component->setDesignPosition(QPoint(left, top));
        return component;
    }

    // A flat panel without caption or bevel.
    runtime::TMyPanel *card(const QString &name, QWidget *parent, int left, int top, int width,
                            int height, TColor color);
    runtime::TMyLabel *text(const QString &name, QWidget *parent, int left, int top,
                            const QString &caption, int pixelHeight, TColor color,
                            bool bold = false);
    // A value label: right-aligned in a fixed box, so the value does not jump as it changes.
    runtime::TMyLabel *value(const QString &name, QWidget *parent, int left, int top, int width,
                             int pixelHeight, TColor color);

    // A lamp with its caption, in the colours of its two states.
    runtime::TMyLed *led(const QString &name, QWidget *parent, int left, int top, int width,
                         const QString &caption, TColor on, TColor off);
    // A series of a chart, titled as bindings name it.
    runtime::TLineSeries *series(runtime::TMyChart *chart, const QString &name,
                                 const QString &title, TColor color);

    // Switches an item of a device on, as the device items form does, and gives it a unit.
    static runtime::TMyOPCItem *useItem(runtime::TIDEComponentOPCServerCustom *device,
                                        const QString &itemId, const QString &unit = QString());
    // Bindings as the installation's bind controls form makes them: a plain control by its own
    // name, a chart series as chart name, "." and series title.
    static void bind(runtime::TIDEComponentOPCServerCustom *device, const QString &itemId,
                     QObject *control);
    static void bindSeries(runtime::TIDEComponentOPCServerCustom *device, const QString &itemId,
                           runtime::TMyChart *chart, const QString &seriesTitle);

private:
    platform::Component *componentOwner() const;
    QWidget *formWidget() const;

    runtime::TZELScriptForm *m_form;
};

} // namespace quenvaris::demos
