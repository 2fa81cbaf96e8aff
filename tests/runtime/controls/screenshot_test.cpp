/*
 * Builds sheets of runtime controls in several states, saves each sheet as a PNG in the screenshot
 * folder, and then checks the pictures pixel by pixel. The Screenshots fixture owns a root
 * component, form, that owns every control, and one sheet widget that parents them. place creates
 * and positions a control, and save grabs the whole sheet. emptyPicture grabs a hidden default
 * control of the same class and size, so a test can show that setting a state changed the drawing.
 * ink and hasColorNear measure pixels by summed RGB distance, and ShotDevice gives the
 * installation tree an OPC server and group to take items from.
 */
#include "runtime/controls/LineSeries.h"
#include "runtime/controls/MyChart.h"
#include "runtime/controls/MyEdit.h"
#include "runtime/controls/MyGear.h"
#include "runtime/controls/MyGradient.h"
#include "runtime/controls/MyInstallationTree.h"
#include "runtime/controls/MyLabel.h"
#include "runtime/controls/MyLed.h"
#include "runtime/controls/MyPanel.h"
#include "runtime/devices/MySimpleInstallation.h"
#include "runtime/opc/Group.h"
#include "runtime/opc/Groups.h"
#include "runtime/opc/Server.h"

#include "platform/variant/OleDate.h"

#include <QDir>
#include <QPixmap>

#include <gtest/gtest.h>

#include <cmath>

namespace platform = quenvaris::platform;
using namespace quenvaris::runtime;

namespace shots {

// A device of the screenshots: items and a name.
class ShotDevice : public TZELIDEComponent, public IOPCServerHost, public IZELCustomDevice
{
    Q_OBJECT
    Q_INTERFACES(quenvaris::runtime::IOPCServerHost quenvaris::runtime::IZELCustomDevice)

public:
    // Runs the base initialisation before creating a server owned by this device and its single
    // group "g", into which the installation-tree test adds its items.
    void initialize(platform::Component *owner) override
    {
        TZELIDEComponent::initialize(owner);
        server = platform::createComponent<TMyOPCServer>(this);
        group = server->OPCGroups()->Add(QStringLiteral("g"));
    }
    // The device reports that it is not a real OPC client, takes its GUID source straight from the
    // base component, and uses its component name, which the test sets, as the device name.
    bool IsRealOPCClient() override { return false; }
    int GetGUIDSource() override { return TZELIDEComponent::GetGUIDSource(); }
    QString DeviceName() override { return name(); }

    // Both stay null until initialize has run.
    TMyOPCServer *server = nullptr;
    TMyOPCGroup *group = nullptr;
};

} // namespace shots

namespace {

// Each picture is a panel of one control in a few states, saved under the build folder.
class Screenshots : public ::testing::Test
{
protected:
    // Each test gets a fresh ownerless root component that owns every control it places; the
    // screenshot folder, given by a build macro, is created first so that save can write into it.
    void SetUp() override
    {
        form = platform::createComponent<platform::TComponent>(nullptr);
        ASSERT_TRUE(QDir().mkpath(QStringLiteral(QUENVARIS_SCREENSHOT_DIR)));
    }
    // Frees the form, which owns every placed control, and then the sheet; sheet stays null when a
    // test made none, and deleting null does nothing.
    void TearDown() override
    {
        form->free();
        delete sheet;
    }

    // Call this before place or save, since both use sheet; the light grey window colour is
    // painted because autoFillBackground is on, which gives ink a plain ground to measure against.
    QWidget *newSheet(int width, int height)
    {
        sheet = new QWidget;
        sheet->resize(width, height);
        sheet->setAutoFillBackground(true);
        QPalette palette = sheet->palette();
        palette.setColor(QPalette::Window, QColor(240, 240, 240));
        sheet->setPalette(palette);
        return sheet;
    }
    // The control is owned by form, so TearDown frees it, but it is parented to sheet so that it
    // draws there; setBounds takes left, top, width and height in sheet coordinates.
    template<class T>
    T *place(int left, int top, int width, int height)
    {
        auto *control = platform::createComponent<T>(form);
        control->setParent(sheet);
        control->setBounds(left, top, width, height);
        return control;
    }
    // The sheet is shown before the grab; the file name is the folder plus name plus .png, so
    // "led" becomes led.png, and a failed write fails the test with the path but does not stop it.
    void save(const char *name)
    {
        sheet->show();
        const QPixmap picture = sheet->grab();
        const QString path = QStringLiteral(QUENVARIS_SCREENSHOT_DIR "/%1.png").arg(name);
        EXPECT_TRUE(picture.save(path)) << qPrintable(path);
    }

    // The picture of a control of the same class at the same size, in its default state.
    template<class T>
    QImage emptyPicture(const QWidget *control)
    {
        // The twin is created the same way as place does it but is hidden, so it never appears on
        // the sheet; it stays owned by form until TearDown.
        auto *empty = platform::createComponent<T>(form);
        empty->setParent(sheet);
        empty->setBounds(0, 0, control->width(), control->height());
        empty->hide();
        return empty->grab().toImage();
    }
    // Fails, naming what, when the control's current picture equals that of a default control of
    // the same size; this only shows that the state changed the drawing, not how it changed.
    template<class T>
    void expectDiffersFromEmpty(T *control, const char *what)
    {
        EXPECT_NE(control->grab().toImage(), emptyPicture<T>(control)) << what;
    }

    platform::TComponent *form = nullptr;
    QWidget *sheet = nullptr;
};

// How many pixels of the rectangle stand out from the colour at its first pixel: text or
// drawing on a plain ground.
int ink(const QImage &image, const QRect &rect)
{
    // The top-left pixel is taken as the ground, and a pixel counts when its summed red, green and
    // blue distance from it exceeds 120. For example, on a ground of 240,240,240 a pixel of
    // 180,180,180 gives 180 and counts, while 210,210,210 gives 90 and does not. The rectangle is
    // inclusive and must lie inside the image.
    const QColor ground = image.pixelColor(rect.topLeft());
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green())
                    + std::abs(c.blue() - ground.blue())
                > 120)
                ++count;
        }
    }
    return count;
}

// Returns true at the first pixel whose summed RGB distance from wanted is under 40, for example
// 30 for wanted 0,255,0 and pixel 10,240,5; an image with no pixels gives false.
bool hasColorNear(const QImage &image, const QColor &wanted)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - wanted.red()) + std::abs(c.green() - wanted.green())
                    + std::abs(c.blue() - wanted.blue())
                < 40)
                return true;
        }
    }
    return false;
}

TEST_F(Screenshots, Leds)
{
    newSheet(420, 150);
    const struct
    {
        const char *caption;
        platform::TColor color;
        bool on;
        bool round;
    } lamps[] = {{"Pump", platform::colors::clLime, true, true},
                 {"Heater", platform::colors::clRed, true, true},
                 {"Alarm", platform::colors::clRed, false, true},
                 {"Valve", 0x00A5FF, true, false},
                 {"Fan", platform::colors::clLime, false, false},
                 {"Light", 0x00D7FF, true, true}};
    int i = 0;
    std::vector<TMyLed *> leds;
    for (const auto &lamp : lamps) {
        // Three lamps per row: the column is i % 3 and the row is i / 3, so lamp 4, Fan, sits at
        // left 20 + 1*135 = 155 and top 20 + 1*60 = 80.
        auto *led = place<TMyLed>(20 + (i % 3) * 135, 20 + (i / 3) * 60, 125, 40);
        led->setCaption(QLatin1String(lamp.caption));
        led->LED()->setColorOn(lamp.color);
        // The off colour is the on colour at a quarter of its brightness, as darker(400) divides
        // it by four, so an unlit lamp should not come within distance 40 of its on colour.
        led->LED()->setColorOff(platform::fromQColor(platform::toQColor(lamp.color).darker(400)));
        led->LED()->setShape(lamp.round ? TLEDSettings::sRound : TLEDSettings::sRectangle);
        led->LED()->setSize(24);
        led->setChecked(lamp.on);
        leds.push_back(led);
        ++i;
    }
    save("led");
    // leds and lamps were filled in the same order, so index k pairs each control with its row.
    for (size_t k = 0; k < leds.size(); ++k) {
        const QImage picture = leds[k]->grab().toImage();
        const QColor on = platform::toQColor(lamps[k].color);
        // A lit lamp shows its colour; a dark one does not, and still differs from a bare LED.
        EXPECT_EQ(hasColorNear(picture, on), lamps[k].on) << lamps[k].caption;
        expectDiffersFromEmpty(leds[k], lamps[k].caption);
        // The caption stands right of the lamp.
        EXPECT_GT(ink(picture, QRect(40, 5, 80, 30)), 20) << lamps[k].caption;
    }
}

TEST_F(Screenshots, GearDials)
{
    // Three 200 by 200 dials: one on the default scale at 35, one whose scale is set to end at 10
    // with a unit and a name, and a disabled one with a line pointer on a scale from -20 to 60.
    // Each only has to differ from a default dial.
    newSheet(640, 230);
    auto *plain = place<TMyGear>(10, 10, 200, 200);
    plain->setValue(35);
    auto *pressure = place<TMyGear>(220, 10, 200, 200);
    pressure->setRotAngle(270);
    pressure->SignalSettings()->setValueTo(10);
    pressure->SignalSettings()->setDigitalTo(100);
    pressure->SignalSettings()->setValueUnit(QStringLiteral("bar"));
    pressure->SignalSettings()->setName1(QStringLiteral("Pressure"));
    pressure->setValue(6.4f);
    auto *line = place<TMyGear>(430, 10, 200, 200);
    line->setRotAngle(240);
    line->setPointerType(TMyGear::ptLine);
    line->SignalSettings()->setValueFrom(-20);
    line->SignalSettings()->setValueTo(60);
    line->SignalSettings()->setValueUnit(QStringLiteral("°C"));
    line->setValue(21.5f);
    line->setEnabled(false);
    save("gear");
    expectDiffersFromEmpty(plain, "at 35");
    expectDiffersFromEmpty(pressure, "pressure");
    expectDiffersFromEmpty(line, "line pointer");
}

// The pointer of a full-circle dial near the start of its scale passes the value's place.
TEST_F(Screenshots, GearDialsNearTheStartOfTheScale)
{
    // 969 on a scale set to end at 1000 lies near the point where the full circle meets its start
    // again, and 1 on the default scale is the other case; both must still draw something that
    // changes the picture.
    newSheet(430, 230);
    auto *high = place<TMyGear>(10, 10, 200, 200);
    high->SignalSettings()->setValueTo(1000);
    high->setValue(969);
    auto *low = place<TMyGear>(220, 10, 200, 200);
    low->setValue(1);
    save("gear_near_start");
    expectDiffersFromEmpty(high, "at 969 of 1000");
    expectDiffersFromEmpty(low, "at 1");
}

TEST_F(Screenshots, Gradients)
{
    newSheet(640, 130);
    const TGradSettings::TGradStyle styles[] = {TGradSettings::gsVertical1,
                                                TGradSettings::gsHorizontal2,
                                                TGradSettings::gsRadial};
    int i = 0;
    std::vector<TMyGradient *> gradients;
    for (auto style : styles) {
        // Three 200 by 110 gradients side by side at left 10, 220 and 430; only the second gets
        // its own colours, and the others keep the defaults.
        auto *gradient = place<TMyGradient>(10 + i * 210, 10, 200, 110);
        gradients.push_back(gradient);
        gradient->GradSettings()->setStyle(style);
        if (i == 1) {
            gradient->GradSettings()->setColorFrom(0x2E7D32);
            gradient->GradSettings()->setColorTo(0xC8E6C9);
        }
        ++i;
    }
    save("gradient");
    // Each runs from one colour to the other along its own direction.
    auto differ = [](const QImage &image, QPoint a, QPoint b) {
        return image.pixelColor(a) != image.pixelColor(b);
    };
    // Points are in control coordinates. The vertical gradient must change from row 2 to row 107
    // but not across row 55, the horizontal one from column 2 to the centre, and the radial one
    // from the centre 100,55 to the corner.
    const QImage vertical = gradients[0]->grab().toImage();
    EXPECT_TRUE(differ(vertical, {100, 2}, {100, 107}));
    EXPECT_FALSE(differ(vertical, {2, 55}, {197, 55}));
    const QImage horizontal = gradients[1]->grab().toImage();
    EXPECT_TRUE(differ(horizontal, {2, 55}, {100, 55}));
    const QImage radial = gradients[2]->grab().toImage();
    EXPECT_TRUE(differ(radial, {100, 55}, {2, 2}));
}

TEST_F(Screenshots, LabelPanelAndEdit)
{
    newSheet(420, 160);
    auto *panel = place<TMyPanel>(10, 10, 400, 60);
    panel->setCaption(QStringLiteral("Boiler room"));
    panel->Font()->setHeight(-14);
    panel->Font()->setStyle(platform::TFont::fsBold);
    auto *label = place<TMyLabel>(20, 90, 200, 20);
    label->setCaption(QStringLiteral("21.5 °C"));
    label->Font()->setHeight(-16);
    auto *edit = place<TMyEdit>(20, 120, 150, 24);
    edit->setText(QStringLiteral("42"));
    auto *hint = place<TMyEdit>(190, 120, 150, 24);
    hint->setTextHint(QStringLiteral("Set point"));
    save("label_panel_edit");
    expectDiffersFromEmpty(panel, "panel caption");
    expectDiffersFromEmpty(label, "label caption");
    expectDiffersFromEmpty(edit, "edit text");
    expectDiffersFromEmpty(hint, "edit hint");
    // The panel's caption stands in the middle, the edit's text at its left.
    const QImage panelPicture = panel->grab().toImage();
    // In the 400 by 60 panel, the box from x 140 to 259 must hold caption ink while x 10 to 109
    // holds none. The edit's "42" must ink its first 30 columns and leave columns 60 to 139 blank.
    EXPECT_GT(ink(panelPicture, QRect(140, 15, 120, 30)), 30);
    EXPECT_EQ(ink(panelPicture, QRect(10, 15, 100, 30)), 0);
    const QImage editPicture = edit->grab().toImage();
    EXPECT_GT(ink(editPicture, QRect(3, 4, 30, 16)), 10);
    EXPECT_EQ(ink(editPicture, QRect(60, 4, 80, 16)), 0);
}

TEST_F(Screenshots, Chart)
{
    newSheet(520, 300);
    auto *chart = place<TMyChart>(10, 10, 500, 280);
    for (const char *title : {"Temp", "Pressure"}) {
        // The series are owned by form and parented to the chart; the loop below reaches them as
        // series()[0] and series()[1], in the order they were made.
        auto *series = platform::createComponent<TLineSeries>(form);
        series->setTitle(QLatin1String(title));
        series->setParent(chart);
    }
    // Sixty points each: Temp swings from 15 to 25 around 20, and Pressure from 9 to 15 around 12.
    for (int i = 0; i < 60; ++i) {
        chart->series()[0]->add(20 + 5 * std::sin(i / 6.0));
        chart->series()[1]->add(12 + 3 * std::cos(i / 9.0));
    }
    save("chart");
    expectDiffersFromEmpty(chart, "two series");
}

TEST_F(Screenshots, InstallationTree)
{
    newSheet(710, 320);
    auto *installation = platform::createComponent<TMySimpleInstallation>(form);
    auto *tree = place<TMyInstallationTree>(10, 10, 690, 300);
    tree->SetMyInstallation(installation);
    // Two devices with three items each, named from the device and index, such as Boiler.Value0.
    // Only the first item has a unit, and the value is 8388608 plus 1024 per index, giving
    // 8388608, 8389632 and 8390656. The third item gets quality 0 and the others 192.
    for (const char *name : {"Boiler", "SystemInformation"}) {
        auto *device = platform::createComponent<shots::ShotDevice>(form);
        device->setName(QLatin1String(name));
        for (int i = 0; i < 3; ++i) {
            TMyOPCItem *item = device->group->OPCItems()->AddItem(
                QStringLiteral("%1.Value%2").arg(QLatin1String(name)).arg(i));
            item->SetTheUnit(i == 0 ? QStringLiteral("kBs") : QString());
            item->SetReading(platform::Variant(8388608 + i * 1024), i == 2 ? 0 : 192,
                             platform::oleNow());
            // Each reading is reported to the installation explicitly, together with the device it
            // came from.
            installation->OPCItemChanged(device, item);
        }
    }
    save("installation_tree");
    expectDiffersFromEmpty(tree, "two devices");
    // The values stand in their own column, under its header.
    const QRect valueColumn(355, 30, 180, 110);
    EXPECT_GT(ink(tree->grab().toImage(), valueColumn), 100);
    EXPECT_EQ(ink(emptyPicture<TMyInstallationTree>(tree), valueColumn), 0);
}

} // namespace

#include "screenshot_test.moc"

// A caption that fits beside the lamp is drawn whole; one that does not ends in an ellipsis
// inside the control instead of a letter cut at its edge. The control's size and caption stay.
TEST_F(Screenshots, LedCaptionsAreWholeOrEndInAnEllipsis)
{
    newSheet(520, 70);
    // The size of a default-constructed LED; the first case keeps it, and a too-narrow caption is
    // measured only in controls wider than this.
    const QSize defaultSize = TMyLed().size();
    const struct
    {
        QSize size;
        TMyLed::TLEDPosition position;
        const char *caption;
        bool fits;
    } cases[] = {{defaultSize, TMyLed::lpLeft, "MyLed1", false},
                 {{72, 32}, TMyLed::lpLeft, "MyLed1", false},
                 {{72, 32}, TMyLed::lpRight, "MyLed1", false},
                 {{125, 32}, TMyLed::lpLeft, "Heater", true},
                 {{125, 32}, TMyLed::lpRight, "Heater", true}};
    // Controls sit side by side, each starting 10 pixels after the previous one ends.
    int left = 10;
    std::vector<TMyLed *> leds;
    for (const auto &c : cases) {
        auto *led = place<TMyLed>(left, 20, c.size.width(), c.size.height());
        led->setLED_Position(c.position);
        led->setCaption(QLatin1String(c.caption));
        leds.push_back(led);
        left += c.size.width() + 10;
    }
    save("led_captions");
    for (size_t k = 0; k < leds.size(); ++k) {
        const auto &c = cases[k];
        TMyLed *led = leds[k];
        EXPECT_EQ(led->size(), c.size);
        EXPECT_EQ(led->Caption(), QLatin1String(c.caption));
        // The picture with a blank caption shows the lamp's columns; the caption's are beside.
        const QImage picture = led->grab().toImage();
        led->setCaption(QStringLiteral(" ")); // a lamp with no caption stands in the middle
        const QImage bare = led->grab().toImage();
        led->setCaption(QLatin1String(c.caption));
        auto inked = [](const QImage &image, int x) {
            return ink(image, QRect(x, 0, 1, image.height())) > 0;
        };
        // lampLeft and lampRight bound the inked columns of the bare picture. If none are inked,
        // they stay at the width and -1, so every column counts as outside the lamp.
        int lampLeft = bare.width();
        int lampRight = -1;
        for (int x = 0; x < bare.width(); ++x) {
            if (inked(bare, x)) {
                lampLeft = qMin(lampLeft, x);
                lampRight = x;
            }
        }
        QList<int> caption;
        // caption collects, in increasing order, the inked columns outside the lamp.
        for (int x = 0; x < picture.width(); ++x) {
            if ((x < lampLeft || x > lampRight) && inked(picture, x))
                caption.append(x);
        }
        // For lpLeft the column checked is the rightmost one, and for lpRight it is column 0; ink
        // there means a letter cut at the edge.
        const int edge = c.position == TMyLed::lpLeft ? picture.width() - 1 : 0;
        EXPECT_FALSE(caption.contains(edge)) << c.caption << " is cut at the edge, "
                                             << c.size.width() << " wide";
        const int advance = led->fontMetrics().horizontalAdvance(QLatin1String(c.caption));
        if (c.fits) {
            ASSERT_FALSE(caption.isEmpty());
            // A whole caption spans at least its advance width, less 3 pixels of slack, so an
            // advance of 40 needs a span of at least 37.
            EXPECT_GE(caption.last() - caption.first() + 3, advance) << c.caption;
        } else if (c.size.width() > defaultSize.width()) {
            ASSERT_FALSE(caption.isEmpty()) << c.caption;
            EXPECT_LT(caption.last() - caption.first(), advance)
                << c.caption << " from " << caption.first() << " to " << caption.last();
        }
    }
}
