// "Tracker": the test device as a small position tracker, in the Pascal-like dialect.
#include "Demo.h"
#include "Theme.h"

#include "runtime/controls/LineSeries.h"
#include "runtime/controls/MyChart.h"
#include "runtime/controls/MyGear.h"
#include "runtime/controls/MyInstallationTree.h"
#include "runtime/controls/MyLed.h"
#include "runtime/devices/MySimpleInstallation.h"
#include "runtime/devices/MyTestDevice.h"

namespace quenvaris::demos {

using namespace runtime;

namespace {

// Builds the whole form through the DemoForm helpers in three steps. First come the installation
// and the test device, then the cards on the page panel with their labels, lamps, dial, chart and
// tree. The bindings come last, once every control they take exists. The names passed to drop,
// place, text, value and led are the component names that the routines of trackerDemo use, such as
// lblDialNote and LedBeacon.
void design(DemoForm &f)
{
    layout::header(f, QStringLiteral("Position tracker"),
                   QStringLiteral("A simulated test device reports its position and signals "
                                  "every second"),
                   rgb(0x0F2A4A), rgb(0x1E6091));
    // Every card below is created with this page panel as its parent.
    TMyPanel *page = layout::page(f);

    // In the header's free right part: on the designer's surface their pictures and names then
    // cover no text of the form.
    auto *installation = f.drop<TMySimpleInstallation>(QStringLiteral("Installation1"), 480, 12);
    auto *tracker = f.drop<TMyTestDevice>(QStringLiteral("Tracker1"), 564, 12);
    // The tree further down is given this same installation, so the device and the tree are linked
    // only through it.
    tracker->SetMyInstallation(installation);
    // 1000 goes with the subtitle's report every second.
    tracker->SetUpdateRate(1000);

    // Left column: position, signals, the counter.
    TMyPanel *position = layout::card(f, QStringLiteral("Position"), page, 16, 16, 280, 120,
                                      QStringLiteral("Position"));
    // Captions sit 6 below their values (48 against 42, 84 against 78), which offsets the value
    // font of 18 against the captions' 12.
    f.text(QStringLiteral("lblLatitudeCaption"), position, 16, 48, QStringLiteral("Latitude"),
           theme::captionSize, theme::caption);
    f.text(QStringLiteral("lblLongitudeCaption"), position, 16, 84, QStringLiteral("Longitude"),
           theme::captionSize, theme::caption);
    // Values start at x 110 and are 150 wide, so they end at 260 inside the 280-wide card.
    TMyLabel *latitude = f.value(QStringLiteral("lblLatitude"), position, 110, 42, 150,
                                 theme::valueSize, theme::value);
    TMyLabel *longitude = f.value(QStringLiteral("lblLongitude"), position, 110, 78, 150,
                                  theme::valueSize, theme::value);

    TMyPanel *lamps = layout::card(f, QStringLiteral("Signals"), page, 16, 148, 280, 176,
                                   QStringLiteral("Signals"));
    // Lamps are spaced 32 apart (42, 74, 106, 138), so the last one still fits within the card's
    // height of 176.
    TMyLed *fix = f.led(QStringLiteral("LedFix"), lamps, 16, 42, 240, QStringLiteral("GPS fix"),
                        theme::ledGreen, theme::ledGreenOff);
    TMyLed *power = f.led(QStringLiteral("LedPower"), lamps, 16, 74, 240,
                          QStringLiteral("Power"), theme::ledBlue, theme::ledBlueOff);
    TMyLed *alarm = f.led(QStringLiteral("LedAlarm"), lamps, 16, 106, 240,
                          QStringLiteral("Alarm"), theme::ledRed, theme::ledRedOff);
    TMyLed *beacon = f.led(QStringLiteral("LedBeacon"), lamps, 16, 138, 240,
                           QStringLiteral("Beacon (click to switch)"), theme::ledAmber,
                           theme::ledAmberOff);
    // Switch mode lets a click toggle the lamp, and LedBeaconClick reads the result through
    // LedBeacon.Checked.
    beacon->setMode(TMyLed::mSwitch);
    // The handler is given by name, so this string must equal the procedure name in the routines
    // text of trackerDemo.
    beacon->setEventHandler(QStringLiteral("OnClick"), QStringLiteral("LedBeaconClick"));

    // The beacon is switched here: the simulated device takes no writes, so nothing is sent.
    TMyPanel *write = layout::card(f, QStringLiteral("Counter"), page, 16, 336, 280, 222,
                                   QStringLiteral("Trip counter"));
    f.text(QStringLiteral("lblCounterCaption"), write, 16, 40,
           QStringLiteral("Counted by the device"), theme::captionSize, theme::caption);
    TMyLabel *counter = f.value(QStringLiteral("lblCounter"), write, 16, 62, 248,
                                theme::valueSize, theme::value);
    TMyLabel *beaconNote = f.text(QStringLiteral("lblBeaconNote"), write, 16, 120,
                                  QStringLiteral("The beacon has not been switched yet."),
                                  theme::captionSize, theme::caption);
    // Auto size is switched off first so the box set next keeps its width of 256 when the script
    // puts a longer caption in.
    beaconNote->setAutoSize(false);
    beaconNote->setBounds(16, 120, 256, 20);

    // Middle: the dial.
    TMyPanel *dial = layout::card(f, QStringLiteral("Dial"), page, 312, 16, 264, 308,
                                  QStringLiteral("Longitude dial"));
    // 22 + 220 + 22 = 264, so the 220 x 220 dial is centred across the card's width.
    auto *gear = f.place<TMyGear>(QStringLiteral("GearLongitude"), dial, 22, 38, 220, 220);
    // The dial's value range runs from -90 to 90, with degrees as its unit.
    gear->SignalSettings()->setValueFrom(-90);
    gear->SignalSettings()->setValueTo(90);
    gear->SignalSettings()->setDigitalTo(180);
    gear->SignalSettings()->setValueUnit(QStringLiteral("\u00b0"));
    // The same naming rule as for the beacon applies: GearLongitudeValueChange must exist in the
    // routines text, where it writes the dial's value into lblDialNote.
    gear->setEventHandler(QStringLiteral("OnValueChange"),
                          QStringLiteral("GearLongitudeValueChange"));
    TMyLabel *dialNote = f.text(QStringLiteral("lblDialNote"), dial, 16, 272,
                                QStringLiteral("Waiting for the first position..."),
                                theme::captionSize, theme::caption);
    // With auto size off and a box 232 wide at x 16 (16 + 232 + 16 = 264), centred text sits in
    // the middle of the card.
    dialNote->setAutoSize(false);
    dialNote->setAlignment(platform::TControl::taCenter);
    dialNote->setBounds(16, 272, 232, 20);

    // Right: the chart.
    TMyPanel *history = layout::chartCard(f, QStringLiteral("History"), page, 592, 16, 392, 308,
                                     QStringLiteral("Position over time"));
    // The chart fills the card below its top 32 pixels: 32 + 276 = 308 is the card's height, and
    // 392 is its full width.
    auto *chart = f.place<TMyChart>(QStringLiteral("ChartPosition"), history, 0, 32, 392, 276);
    // With one update a second, 120 points hold about two minutes of history if each update adds
    // one point.
    f.series(chart, QStringLiteral("LatitudeSeries"), QStringLiteral("Latitude"), rgb(0x2563EB))
        ->setMaxPoints(120);
    f.series(chart, QStringLiteral("LongitudeSeries"), QStringLiteral("Longitude"), rgb(0xF97316))
        ->setMaxPoints(120);

    // Bottom right: every value that reaches the installation.
    TMyPanel *live = layout::card(f, QStringLiteral("Live"), page, 312, 336, 672, 222,
                                  QStringLiteral("Live values of the installation"));
    // The tree is 8 + 656 + 8 = 672 wide, and 34 + 180 = 214 of the card's 222 high.
    auto *tree = f.place<TMyInstallationTree>(QStringLiteral("TreeLive"), live, 8, 34, 656, 180);
    tree->SetMyInstallation(installation);

    // Both coordinates get the degree sign as their unit before any binding uses them.
    DemoForm::useItem(tracker, QStringLiteral("Latitude"), QStringLiteral("\u00b0"));
    DemoForm::useItem(tracker, QStringLiteral("Longitude"), QStringLiteral("\u00b0"));
    DemoForm::bind(tracker, QStringLiteral("Latitude"), latitude);
    DemoForm::bind(tracker, QStringLiteral("Longitude"), longitude);
    // Longitude is bound twice, to its label and to the dial, so both follow the same item.
    DemoForm::bind(tracker, QStringLiteral("Longitude"), gear);
    // The last argument equals the caption given to f.series for that series, not its component
    // name LatitudeSeries.
    DemoForm::bindSeries(tracker, QStringLiteral("Latitude"), chart, QStringLiteral("Latitude"));
    DemoForm::bindSeries(tracker, QStringLiteral("Longitude"), chart, QStringLiteral("Longitude"));
    // Each lamp and the counter label take a device item by its name, written exactly as the
    // device names it.
    DemoForm::bind(tracker, QStringLiteral("Bool random"), fix);
    DemoForm::bind(tracker, QStringLiteral("Bool true"), power);
    DemoForm::bind(tracker, QStringLiteral("Bool false"), alarm);
    DemoForm::bind(tracker, QStringLiteral("Integer random"), counter);
}

} // namespace

// The Demo value carries the folder and project name, the script language, the form caption, the
// client size, the design function and the routines text that addRoutines in main.cpp puts into
// the form's unit.
Demo trackerDemo()
{
    // The routines use \r\n line ends, like the block "begin\r\nend;" that addRoutines searches
    // for. A width of 1000 leaves 16 to the right of the chart card, which ends at 592 + 392 =
    // 984.
    return {QStringLiteral("Tracker"), platform::slPascal, QStringLiteral("Position tracker"),
            QSize(1000, 646), design,
            QStringLiteral(
                "// The form's components are reached by their names. The dial calls this\r\n"
                "// routine each time its value changes, the beacon lamp when it is clicked.\r\n"
                "procedure GearLongitudeValueChange(Sender: TObject);\r\n"
                "begin\r\n"
                "  lblDialNote.Caption := 'The dial stands at ' +\r\n"
                "    FormatFloat('0', GearLongitude.Value) + ' degrees';\r\n"
                "end;\r\n"
                "\r\n"
                "procedure LedBeaconClick(Sender: TObject);\r\n"
                "begin\r\n"
                "  if LedBeacon.Checked then\r\n"
                "    lblBeaconNote.Caption := 'Beacon switched on at ' + TimeToStr(Time)\r\n"
                "  else\r\n"
                "    lblBeaconNote.Caption := 'Beacon switched off at ' + TimeToStr(Time);\r\n"
                "end;\r\n"
                "\r\n")};
}

} // namespace quenvaris::demos
