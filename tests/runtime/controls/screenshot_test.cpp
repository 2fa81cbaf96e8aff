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
    void initialize(platform::Component *owner) override
    {
        TZELIDEComponent::initialize(owner);
        server = platform::createComponent<TMyOPCServer>(this);
        group = server->OPCGroups()->Add(QStringLiteral("g"));
    }
    bool IsRealOPCClient() override { return false; }
    int GetGUIDSource() override { return TZELIDEComponent::GetGUIDSource(); }
    QString DeviceName() override { return name(); }

    TMyOPCServer *server = nullptr;
    TMyOPCGroup *group = nullptr;
};

} // namespace shots

namespace {

// Each picture is a panel of one control in a few states, saved under the build folder.
class Screenshots : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form = platform::createComponent<platform::TComponent>(nullptr);
        ASSERT_TRUE(QDir().mkpath(QStringLiteral(QUENVARIS_SCREENSHOT_DIR)));
    }
    void TearDown() override
    {
        form->free();
        delete sheet;
    }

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
    template<class T>
    T *place(int left, int top, int width, int height)
    {
        auto *control = platform::createComponent<T>(form);
        control->setParent(sheet);
        control->setBounds(left, top, width, height);
        return control;
    }
    void save(const char *name)
    {
        sheet->show();
        const QPixmap picture = sheet->grab();
        const QString path = QStringLiteral(QUENVARIS_SCREENSHOT_DIR "/%1.png").arg(name);
        EXPECT_TRUE(picture.save(path)) << qPrintable(path);
    }

    platform::TComponent *form = nullptr;
    QWidget *sheet = nullptr;
};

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
    for (const auto &lamp : lamps) {
        auto *led = place<TMyLed>(20 + (i % 3) * 135, 20 + (i / 3) * 60, 125, 40);
        led->setCaption(QLatin1String(lamp.caption));
        led->LED()->setColorOn(lamp.color);
        led->LED()->setColorOff(platform::fromQColor(platform::toQColor(lamp.color).darker(400)));
        led->LED()->setShape(lamp.round ? TLEDSettings::sRound : TLEDSettings::sRectangle);
        led->LED()->setSize(24);
        led->setChecked(lamp.on);
        ++i;
    }
    save("led");
}

TEST_F(Screenshots, GearDials)
{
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
}

// The pointer of a full-circle dial near the start of its scale passes the value's place.
TEST_F(Screenshots, GearDialsNearTheStartOfTheScale)
{
    newSheet(430, 230);
    auto *high = place<TMyGear>(10, 10, 200, 200);
    high->SignalSettings()->setValueTo(1000);
    high->setValue(969);
    auto *low = place<TMyGear>(220, 10, 200, 200);
    low->setValue(1);
    save("gear_near_start");
}

TEST_F(Screenshots, Gradients)
{
    newSheet(640, 130);
    const TGradSettings::TGradStyle styles[] = {TGradSettings::gsVertical1,
                                                TGradSettings::gsHorizontal2,
                                                TGradSettings::gsRadial};
    int i = 0;
    for (auto style : styles) {
        auto *gradient = place<TMyGradient>(10 + i * 210, 10, 200, 110);
        gradient->GradSettings()->setStyle(style);
        if (i == 1) {
            gradient->GradSettings()->setColorFrom(0x2E7D32);
            gradient->GradSettings()->setColorTo(0xC8E6C9);
        }
        ++i;
    }
    save("gradient");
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
}

TEST_F(Screenshots, Chart)
{
    newSheet(520, 300);
    auto *chart = place<TMyChart>(10, 10, 500, 280);
    for (const char *title : {"Temp", "Pressure"}) {
        auto *series = platform::createComponent<TLineSeries>(form);
        series->setTitle(QLatin1String(title));
        series->setParent(chart);
    }
    for (int i = 0; i < 60; ++i) {
        chart->series()[0]->add(20 + 5 * std::sin(i / 6.0));
        chart->series()[1]->add(12 + 3 * std::cos(i / 9.0));
    }
    save("chart");
}

TEST_F(Screenshots, InstallationTree)
{
    newSheet(710, 320);
    auto *installation = platform::createComponent<TMySimpleInstallation>(form);
    auto *tree = place<TMyInstallationTree>(10, 10, 690, 300);
    tree->SetMyInstallation(installation);
    for (const char *name : {"Boiler", "SystemInformation"}) {
        auto *device = platform::createComponent<shots::ShotDevice>(form);
        device->setName(QLatin1String(name));
        for (int i = 0; i < 3; ++i) {
            TMyOPCItem *item = device->group->OPCItems()->AddItem(
                QStringLiteral("%1.Value%2").arg(QLatin1String(name)).arg(i));
            item->SetTheUnit(i == 0 ? QStringLiteral("kBs") : QString());
            item->SetReading(platform::Variant(8388608 + i * 1024), i == 2 ? 0 : 192,
                             platform::oleNow());
            installation->OPCItemChanged(device, item);
        }
    }
    save("installation_tree");
}

} // namespace

#include "screenshot_test.moc"
