// "SystemMonitor": the machine's memory beside a load generator, in the Basic-like dialect.
#include "Demo.h"
#include "Theme.h"

#include "runtime/controls/LineSeries.h"
#include "runtime/controls/MyChart.h"
#include "runtime/controls/MyGear.h"
#include "runtime/controls/MyInstallationTree.h"
#include "runtime/controls/MyLed.h"
#include "runtime/devices/MyBigDevice.h"
#include "runtime/devices/MySimpleInstallation.h"
#include "runtime/devices/MySystemInformation.h"
#include "runtime/devices/MyTestDevice.h"

namespace quenvaris::demos {

using namespace runtime;

namespace {

// Builds the whole form: header, page, the four windowless components, four cards of controls, and
// last the bindings of device items to them.
void design(DemoForm &f)
{
    // rgb swaps the outer bytes: 0x064E3B becomes the TColor 0x3B4E06.
    QWidget *header = layout::header(
        f, QStringLiteral("System monitor"),
        QStringLiteral("This machine's memory beside a large simulated load generator"),
        rgb(0x064E3B), rgb(0x0D9488));
    TMyLabel *status = f.text(QStringLiteral("lblStatus"), header, 780, 30,
                              QStringLiteral("Click the relay lamp to switch it"),
                              theme::captionSize, theme::headerSubText);
    // A fixed right-aligned box from 780 to 1020, 20 pixels inside the 1040-wide form, so text
    // that LedRelayClick writes grows to the left and keeps its right edge.
    status->setAutoSize(false);
    status->setAlignment(platform::TControl::taRightJustify);
    status->setBounds(780, 30, 240, 20);
    TMyPanel *page = layout::page(f);

    // Between the subtitle and the status text: on the designer's surface their pictures and
    // names then cover no text of the form.
    auto *installation = f.drop<TMySimpleInstallation>(QStringLiteral("Installation1"), 450, 12);
    // Dropped 84 pixels apart, at 450, 534, 618 and 702.
    auto *memory = f.drop<TMySystemInformation>(QStringLiteral("Memory1"), 534, 12);
    auto *load = f.drop<TMyBigDevice>(QStringLiteral("LoadGenerator1"), 618, 12);
    auto *heartbeat = f.drop<TMyTestDevice>(QStringLiteral("Heartbeat1"), 702, 12);
    // The three devices share the installation and an update rate of 1000; the installation itself
    // is not in the list.
    for (TIDEComponentOPCServerTimer *device :
         std::initializer_list<TIDEComponentOPCServerTimer *>{memory, load, heartbeat}) {
        device->SetMyInstallation(installation);
        device->SetUpdateRate(1000);
    }

    // Left column: memory figures and lamps.
    TMyPanel *figures = layout::card(f, QStringLiteral("Figures"), page, 16, 16, 300, 142,
                                     QStringLiteral("Physical memory"));
    f.text(QStringLiteral("lblTotalCaption"), figures, 16, 50, QStringLiteral("Total"),
           theme::captionSize, theme::caption);
    f.text(QStringLiteral("lblAvailableCaption"), figures, 16, 92, QStringLiteral("Available"),
           theme::captionSize, theme::caption);
    // The value boxes run from 96 to 284, leaving the same 16-pixel margin inside the 300-wide
    // card as the captions have on the left.
    TMyLabel *total = f.value(QStringLiteral("lblTotal"), figures, 96, 44, 188, theme::valueSize,
                              theme::value);
    TMyLabel *available = f.value(QStringLiteral("lblAvailable"), figures, 96, 86, 188,
                                  theme::valueSize, theme::value);

    // Placed at 170: the Figures card ends at 158, leaving a 12-pixel gap.
    TMyPanel *controls = layout::card(f, QStringLiteral("Controls"), page, 16, 170, 300, 146,
                                      QStringLiteral("Signals"));
    TMyLed *beat = f.led(QStringLiteral("LedHeartbeat"), controls, 16, 40, 130,
                         QStringLiteral("Heartbeat"), theme::ledGreen, theme::ledGreenOff);
    TMyLed *relay = f.led(QStringLiteral("LedRelay"), controls, 150, 40, 130,
                          QStringLiteral("Relay"), theme::ledAmber, theme::ledAmberOff);
    // Switch mode with an OnClick handler named LedRelayClick, the name of the SUB in the
    // routines; the two names must match.
    relay->setMode(TMyLed::mSwitch);
    relay->setEventHandler(QStringLiteral("OnClick"), QStringLiteral("LedRelayClick"));
    // The lamps show what happens: the heartbeat follows the device, the relay is switched
    // here (the simulated device takes no writes).
    f.text(QStringLiteral("lblRelayHelp"), controls, 16, 84,
           QStringLiteral("The relay lamp switches on a click;"), theme::captionSize,
           theme::caption);
    f.text(QStringLiteral("lblRelayHelp2"), controls, 16, 104,
           QStringLiteral("the simulated device takes no writes."), theme::captionSize,
           theme::caption);

    // Middle: the load dial.
    TMyPanel *dial = layout::card(f, QStringLiteral("Dial"), page, 332, 16, 264, 300,
                                  QStringLiteral("Load generator"));
    // The 220-pixel dial sits centred in the 264-wide card: (264 - 220) / 2 = 22.
    auto *gear = f.place<TMyGear>(QStringLiteral("GearLoad"), dial, 22, 36, 220, 220);
    gear->SignalSettings()->setValueTo(1000);
    // Name1 gets the same id that the dial is bound to at the end of the design.
    gear->SignalSettings()->setName1(QStringLiteral("item0"));
    // Must match the SUB GearLoadValueChange in the routines, which rewrites lblDialNote.
    gear->setEventHandler(QStringLiteral("OnValueChange"), QStringLiteral("GearLoadValueChange"));
    TMyLabel *dialNote = f.text(QStringLiteral("lblDialNote"), dial, 16, 266,
                                QStringLiteral("Waiting for the first round..."),
                                theme::captionSize, theme::caption);
    // A fixed centred box from 16 to 248 in the 264-wide card, so the note that the script writes
    // stays centred.
    dialNote->setAutoSize(false);
    dialNote->setAlignment(platform::TControl::taCenter);
    dialNote->setBounds(16, 266, 232, 20);

    // Right: the free memory over time.
    TMyPanel *freeCard = layout::chartCard(f, QStringLiteral("Free"), page, 612, 16, 412, 300,
                                           QStringLiteral("Available memory"));
    // The chart fills the card under its title: top 32 and height 268 make 300, the card's height.
    auto *freeChart =
        f.place<TMyChart>(QStringLiteral("ChartMemory"), freeCard, 0, 32, 412, 268);
    // The title "Available" is the name bindSeries uses below; the series keeps at most 60 points.
    f.series(freeChart, QStringLiteral("AvailableSeries"), QStringLiteral("Available"),
             rgb(0x2563EB))
        ->setMaxPoints(60);

    // Bottom: every value that reaches the installation, and two samples of the load generator.
    TMyPanel *live = layout::card(f, QStringLiteral("Live"), page, 16, 332, 672, 272,
                                  QStringLiteral("Live values of the installation"));
    auto *tree = f.place<TMyInstallationTree>(QStringLiteral("TreeLive"), live, 8, 34, 656, 230);
    // The tree shows the installation that all three devices were given.
    tree->SetMyInstallation(installation);
    TMyPanel *samples = layout::chartCard(f, QStringLiteral("Samples"), page, 704, 332, 320, 272,
                                          QStringLiteral("Load samples"));
    // As with the memory chart, 32 plus 240 fills the 272-high card.
    auto *chart = f.place<TMyChart>(QStringLiteral("ChartLoad"), samples, 0, 32, 320, 240);
    // The series titles equal the item ids, and bindSeries passes the same titles.
    f.series(chart, QStringLiteral("SampleASeries"), QStringLiteral("item1"), rgb(0x0D9488))
        ->setMaxPoints(60);
    f.series(chart, QStringLiteral("SampleBSeries"), QStringLiteral("item2"), rgb(0x8B5CF6))
        ->setMaxPoints(60);

    // Bindings come last, once every control exists; an id missing on a device throws from useItem
    // and ends the design.
    DemoForm::bind(memory, QStringLiteral("System Memory"), total);
    DemoForm::bind(memory, QStringLiteral("System Load"), available);
    DemoForm::bindSeries(memory, QStringLiteral("System Load"), freeChart,
                         QStringLiteral("Available"));
    DemoForm::bind(load, QStringLiteral("item0"), gear);
    DemoForm::bindSeries(load, QStringLiteral("item1"), chart, QStringLiteral("item1"));
    DemoForm::bindSeries(load, QStringLiteral("item2"), chart, QStringLiteral("item2"));
    DemoForm::bind(heartbeat, QStringLiteral("Bool random"), beat);
}

} // namespace

// Fields in Demo's order: folder and file name, the Basic dialect, caption, client size, design
// function and routines. The size follows the layout: 704 + 320 + 16 = 1040 wide and 72 + 332 +
// 272 + 16 = 692 high.
Demo systemMonitorDemo()
{
    // Every routine line ends in CR LF, and the text starts with a blank line, set apart from what
    // the form unit already holds.
    return {QStringLiteral("SystemMonitor"), platform::slBasic, QStringLiteral("System monitor"),
            QSize(1040, 692), design,
            QStringLiteral(
                "\r\n"
                "' The form's components are reached by their names. The dial calls this\r\n"
                "' routine each time its value changes, the relay lamp when it is clicked.\r\n"
                "SUB GearLoadValueChange(Sender)\r\n"
                "  lblDialNote.Caption = \"The dial stands at \" + FormatFloat(\"0\", "
                "GearLoad.Value)\r\n"
                "END SUB\r\n"
                "\r\n"
                "SUB LedRelayClick(Sender)\r\n"
                "  IF LedRelay.Checked THEN\r\n"
                "    lblStatus.Caption = \"Relay switched on at \" + TimeToStr(Time)\r\n"
                "  ELSE\r\n"
                "    lblStatus.Caption = \"Relay switched off at \" + TimeToStr(Time)\r\n"
                "  END IF\r\n"
                "END SUB\r\n")};
}

} // namespace quenvaris::demos
