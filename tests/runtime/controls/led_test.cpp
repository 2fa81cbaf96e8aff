/*
 * Tests TMyLed, a lamp bound to one Switch item of a writable test device. LedFixture holds a form
 * with the device, the item and the lamp, and feeds readings through WritableDevice::read and
 * ReceiveOPCItem. It clicks by sending a left press and release at the lamp's centre. A table maps
 * received values to lit or dark. Further tests cover values equal to the empty one, receiving at
 * design time and at quality 0, clicks that write the opposite state, StatusInt with StatusBit, a
 * form-file click handler, and flashing checked by comparing grabbed images over time.
 */
#include "runtime/controls/MyLed.h"

#include "support/CaseName.h"
#include "support/FakeRunContext.h"
#include "support/Waiting.h"
#include "support/WritableDevice.h"

#include <QMouseEvent>

#include <QCoreApplication>
#include <QImage>

#include <gtest/gtest.h>

namespace platform = quenvaris::platform;
namespace qtest = quenvaris::testing;
using namespace quenvaris::runtime;
using platform::Variant;

namespace {

class LedFixture
{
public:
    LedFixture()
    {
        form = platform::createComponent<platform::TComponent>(nullptr);
        device = platform::createComponent<qtest::WritableDevice>(form);
        item = device->addItem(QStringLiteral("Switch"));
        led = platform::createComponent<TMyLed>(form);
    }
    // Only the form is freed; the device and the lamp were created with it as their owner.
    ~LedFixture() { form->free(); }

    void receive(const Variant &value, int quality = kQualityGood)
    {
        qtest::WritableDevice::read(item, value, quality);
        led->ReceiveOPCItem(item);
    }
    // Press and release are sent straight to the lamp at its centre, without a shown window; the
    // release reports no buttons held, as after a real release.
    void click()
    {
        const QPointF at(led->width() / 2.0, led->height() / 2.0);
        QMouseEvent press(QEvent::MouseButtonPress,
                          at,
                          at,
                          Qt::LeftButton,
                          Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease,
                            at,
                            at,
                            Qt::LeftButton,
                            Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(led, &press);
        QCoreApplication::sendEvent(led, &release);
    }

    qtest::FakeRunContext run;
    platform::TComponent *form;
    qtest::WritableDevice *device;
    TMyOPCItem *item;
    TMyLed *led;
};

struct LedCase
{
    const char *what;
    std::vector<Variant> received;
    bool lit;
};

class LedReceives : public ::testing::TestWithParam<LedCase>
{};

// Only a value that differs from the last one taken changes the lamp; in every case the lamp keeps
// the item as its write target.
TEST_P(LedReceives, ShowsTheBooleanOfTheLastValueThatDiffered)
{
    LedFixture f;
    for (const Variant &value : GetParam().received)
        f.receive(value);
    EXPECT_EQ(f.led->Checked(), GetParam().lit) << GetParam().what;
    EXPECT_EQ(f.led->writeTarget(), f.item);
}

// Text that is no Boolean leaves the lamp as it was: dark for 'abc' alone, still lit when 'abc'
// follows 'true'. Empty text, 0 and 'False' after an on value each differ from it and turn the
// lamp off.
INSTANTIATE_TEST_SUITE_P(
    Table,
    LedReceives,
    ::testing::Values(LedCase{"empty", {Variant()}, false},
                      LedCase{"0", {Variant(0)}, false},
                      LedCase{"'true'", {Variant("true")}, true},
                      LedCase{"'TRUE'", {Variant("TRUE")}, true},
                      LedCase{"'1'", {Variant("1")}, true},
                      LedCase{"5", {Variant(5)}, true},
                      LedCase{"True", {Variant(true)}, true},
                      LedCase{"no Boolean text", {Variant("abc")}, false},
                      LedCase{"on, then empty text", {Variant("true"), Variant("")}, false},
                      LedCase{"on, then 0", {Variant(1), Variant(0)}, false},
                      LedCase{"on, then 'False'", {Variant(1), Variant("False")}, false},
                      LedCase{"on, then no Boolean", {Variant("true"), Variant("abc")}, true}),
    quenvaris::testing::CaseNameOf());

// 0, false and empty text each equal the empty value the lamp starts with, so none is taken and
// the lamp that code switched on stays on.
TEST(MyLed, ValuesEqualToTheFirstEmptyOneKeepWhatTheLampShowedBefore)
{
    LedFixture f;
    f.led->setChecked(true);
    for (const Variant &same : {Variant(0), Variant(false), Variant(QString())}) {
        f.receive(same);
        EXPECT_TRUE(f.led->Checked());
    }
}

// The lamp takes a value at design time, and even at quality 0.
TEST(MyLed, ReceivesAtDesignTimeAndWithoutGoodQuality)
{
    LedFixture f;
    f.run.runMode = false;
    f.receive(Variant(true), 0);
    EXPECT_TRUE(f.led->Checked());
}

// A click before any receive writes nothing because there is no item yet. After false is received,
// a click writes Boolean true to the item, but the lamp stays dark until the device's true comes
// back.
TEST(MyLed, AClickWritesTheOppositeStateAndTheLampWaitsForTheDevice)
{
    LedFixture f;
    f.click();
    EXPECT_TRUE(f.device->written.empty()) << "no item received yet";
    f.receive(Variant(false));
    f.click();
    ASSERT_EQ(f.device->written.size(), 1u);
    EXPECT_EQ(f.device->written[0].first, f.item);
    EXPECT_EQ(f.device->written[0].second, Variant(true));
    EXPECT_FALSE(f.led->Checked());
    f.receive(Variant(true));
    EXPECT_TRUE(f.led->Checked());
}

TEST(MyLed, SettingCheckedFromCodeWritesNothing)
{
    LedFixture f;
    f.receive(Variant(false));
    f.led->setChecked(true);
    EXPECT_TRUE(f.device->written.empty());
}

// Clearing the group's items destroys the received item; the lamp drops it as its target, and the
// click then writes nothing.
TEST(MyLed, AClickAfterItsItemWasDestroyedWritesNothing)
{
    LedFixture f;
    f.receive(Variant(true));
    f.device->group->OPCItems()->clear();
    EXPECT_EQ(f.led->writeTarget(), nullptr);
    f.click();
    EXPECT_TRUE(f.device->written.empty());
}

// StatusBit 2 selects the bit worth 4 in StatusInt, so StatusInt 4 lights the lamp. Switching it
// off clears that bit, leaving StatusInt at 0.
TEST(MyLed, StatusIntCarriesTheLampInItsStatusBit)
{
    LedFixture f;
    f.led->setStatusBit(2);
    f.led->setStatusInt(4);
    EXPECT_TRUE(f.led->Checked());
    f.led->setChecked(false);
    EXPECT_EQ(f.led->StatusInt(), 0);
}

} // namespace

// With an OnClick handler named, the click still reaches the connected click signal once, but the
// device gets no write.
TEST(MyLed, AClickHandlerOfTheFormFileReplacesTheWrite)
{
    LedFixture f;
    int heard = 0;
    QObject::connect(f.led, &platform::TControl::click, [&] { ++heard; });
    f.led->setEventHandler(QStringLiteral("OnClick"), QStringLiteral("Led1Click"));
    f.receive(Variant(false));
    f.click();
    EXPECT_TRUE(f.device->written.empty());
    EXPECT_EQ(heard, 1) << "the project's handler still hears the click";
}

// A flashing lamp that is on alternates its look at its frequency and keeps the look of "off"
// once it is switched off.
TEST(LedFlashing, AnOnLampFlashesAndAnOffOneStaysDark)
{
    // A lamp with no fixture or owner. waitUntil polls its grabs for up to 3000 ms, first for the
    // look to change at 4 Hz and then for it to return to the lit image.
    TMyLed led;
    led.resize(32, 32);
    const QImage off = led.grab().toImage();
    led.setFrequency(TMyLed::ff4Hz);
    led.setFlashing(true);
    led.setChecked(true);
    const QImage on = led.grab().toImage();
    ASSERT_NE(on, off);
    EXPECT_TRUE(qtest::waitUntil([&] { return led.grab().toImage() != on; }, 3000))
        << "the lamp never went dark";
    EXPECT_TRUE(qtest::waitUntil([&] { return led.grab().toImage() == on; }, 3000))
        << "the lamp never lit again";
    // Switching off while flashing is still set gives the same image as before flashing was set.
    led.setChecked(false);
    EXPECT_EQ(led.grab().toImage(), off);
}
