/*
 * Builds a demo's components with the script form as owner of every one of them. place gives
 * controls the form or a panel as parent, and card, text, value and led build styled controls on
 * top of it; series creates a line series inside a chart. useItem builds a device's item map on
 * first use and switches an item of its first group on, and bind and bindSeries register that item
 * with a control under the binding name the installation uses.
 */
#include "DemoForm.h"
#include "Theme.h"

#include "runtime/controls/LineSeries.h"
#include "runtime/controls/MyChart.h"
#include "runtime/controls/MyLed.h"
#include "runtime/engine/ScriptForm.h"
#include "runtime/opc/Group.h"
#include "runtime/opc/Groups.h"

#include <stdexcept>

namespace quenvaris::demos {

using namespace runtime;

DemoForm::DemoForm(TZELScriptForm *form)
    : m_form(form)
{}

platform::Component *DemoForm::componentOwner() const
{
    return m_form;
}

QWidget *DemoForm::formWidget() const
{
    return m_form;
}

TMyPanel *DemoForm::card(const QString &name, QWidget *parent, int left, int top, int width,
                         int height, TColor color)
{
    auto *panel = place<TMyPanel>(name, parent, left, top, width, height);
    panel->setBevelOuter(TMyPanel::bvNone);
    panel->setShowCaption(false);
    panel->setColor(color);
    return panel;
}

TMyLabel *DemoForm::text(const QString &name, QWidget *parent, int left, int top,
                         const QString &caption, int pixelHeight, TColor color, bool bold)
{
    // 10 by 10 is only a starting size; value() below replaces it with a fixed box.
    auto *label = place<TMyLabel>(name, parent, left, top, 10, 10);
    label->setParentFont(false);
    // Stored negated; every caller passes a positive pixel size.
    label->Font()->setHeight(-pixelHeight);
    label->Font()->setColor(color);
    if (bold)
        label->Font()->setStyle(platform::TFont::fsBold);
    label->setCaption(caption);
    return label;
}

TMyLabel *DemoForm::value(const QString &name, QWidget *parent, int left, int top, int width,
                          int pixelHeight, TColor color)
{
    // Starts with the placeholder caption "-" in bold until a value arrives.
    TMyLabel *label = text(name, parent, left, top, QStringLiteral("-"), pixelHeight, color, true);
    label->setAutoSize(false);
    label->setAlignment(platform::TControl::taRightJustify);
    // The box is one and a half times the pixel height, rounded down: 20 gives 30, 15 gives 22.
    label->setBounds(left, top, width, pixelHeight + pixelHeight / 2);
    return label;
}

TMyLed *DemoForm::led(const QString &name, QWidget *parent, int left, int top, int width,
                      const QString &caption, TColor on, TColor off)
{
    // Lamps have a fixed height of 26 with an 18-pixel LED and 10 pixels between LED and caption;
    // only the width varies.
    auto *lamp = place<TMyLed>(name, parent, left, top, width, 26);
    lamp->setCaption(caption);
    lamp->setParentFont(false);
    lamp->Font()->setHeight(-theme::captionSize);
    lamp->Font()->setColor(theme::heading);
    lamp->LED()->setColorOn(on);
    lamp->LED()->setColorOff(off);
    lamp->LED()->setSize(18);
    lamp->setSpacing(10);
    return lamp;
}

TLineSeries *DemoForm::series(TMyChart *chart, const QString &name, const QString &title,
                              TColor color)
{
    // The series is a component of the form like the controls, placed inside the chart; its title
    // is the name bindSeries uses to reach it.
    auto *line = platform::createComponent<TLineSeries>(componentOwner());
    line->setName(name);
    line->setParent(chart);
    line->setTitle(title);
    line->setSeriesColor(color);
    return line;
}

TMyOPCItem *DemoForm::useItem(TIDEComponentOPCServerCustom *device, const QString &itemId,
                              const QString &unit)
{
    // A device with no groups yet gets its item map built here; only the first group is searched
    // afterwards.
    if (device->GroupCount() == 0)
        device->WizardBuildOPCMap();
    TMyOPCItem *item = device->OPCGroups()->GetItem(0)->OPCItems()->FindOPCItem(itemId);
    // A missing id stops the design, e.g. "no item item0 on LoadGenerator1".
    if (!item)
        throw std::runtime_error(("no item " + itemId + " on " + device->name()).toStdString());
    item->SetActive(true);
    // An empty unit leaves the item's existing unit in place.
    if (!unit.isEmpty())
        item->SetTheUnit(unit);
    return item;
}

void DemoForm::bind(TIDEComponentOPCServerCustom *device, const QString &itemId, QObject *control)
{
    // The binding name is the control's objectName, so the control must be named before it is
    // bound.
    device->AddGUIItem(useItem(device, itemId), control, control->objectName());
}

void DemoForm::bindSeries(TIDEComponentOPCServerCustom *device, const QString &itemId,
                          TMyChart *chart, const QString &seriesTitle)
{
    // The binding name joins chart and series, e.g. ChartLoad with item1 gives "ChartLoad.item1".
    device->AddGUIItem(useItem(device, itemId), chart,
                       chart->objectName() + QLatin1Char('.') + seriesTitle);
}

} // namespace quenvaris::demos
