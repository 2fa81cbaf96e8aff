/*
 * Tests TMyGear, a dial bound to one item of a writable test device. A fixture builds a form
 * holding the device, its Setpoint item and the gear. It feeds readings through
 * WritableDevice::read followed by ReceiveOPCItem, then reads back what the device recorded as
 * written. A table of readings checks the value the gear shows after clamping and rounding, and
 * the values it wrote back. Separate tests cover the digital step range, key turns, losing the
 * item, the constructor's scale settings, and a form-file handler that takes the place of the
 * write.
 */
#include "runtime/controls/MyGear.h"

#include "support/CaseName.h"
#include "support/FakeRunContext.h"
#include "support/WritableDevice.h"

#include <QKeyEvent>

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace platform = quenvaris::platform;
namespace qtest = quenvaris::testing;
using namespace quenvaris::runtime;
using platform::Variant;

namespace {

// Only the form is freed in the destructor; the device and the gear were created with the form as
// their owner, and the item is added by the device.
class GearFixture
{
public:
    GearFixture()
    {
        form = platform::createComponent<platform::TComponent>(nullptr);
        device = platform::createComponent<qtest::WritableDevice>(form);
        item = device->addItem(QStringLiteral("Setpoint"));
        gear = platform::createComponent<TMyGear>(form);
    }
    ~GearFixture() { form->free(); }

    // Sets the item's value and quality as though the device had read them, then hands the item to
    // the gear; the table below shows that qualities 64 and 0 are not taken.
    void receive(const Variant &value, int quality = kQualityGood)
    {
        qtest::WritableDevice::read(item, value, quality);
        gear->ReceiveOPCItem(item);
    }
    // Collects the written values in order, checking along the way that each went to the fixture's
    // item as a double (vt::R8); any other target or type fails the calling test.
    std::vector<double> writes() const
    {
        std::vector<double> values;
        for (const auto &[target, value] : device->written) {
            EXPECT_EQ(target, item);
            EXPECT_EQ(value.type(), platform::vt::R8);
            values.push_back(value.realValue());
        }
        return values;
    }

    qtest::FakeRunContext run;
    platform::TComponent *form;
    qtest::WritableDevice *device;
    TMyOPCItem *item;
    TMyGear *gear;
};

struct Reading
{
    Variant value;
    int quality = kQualityGood;
};

struct GearCase
{
    const char *what;
    std::vector<Reading> received;
    float shown;
    std::vector<double> written;
};

class GearReceives : public ::testing::TestWithParam<GearCase>
{};

// Every reading of a case is received in order before the shown value and the write log are
// compared; the gear keeps the item as its write target even in cases where no value was taken.
TEST_P(GearReceives, ClampsStepsAndWritesEachNewStepBack)
{
    GearFixture f;
    for (const Reading &r : GetParam().received)
        f.receive(r.value, r.quality);
    EXPECT_FLOAT_EQ(f.gear->Value(), GetParam().shown) << GetParam().what;
    EXPECT_EQ(f.writes(), GetParam().written) << GetParam().what;
    EXPECT_EQ(f.gear->writeTarget(), f.item);
}

// Worked cases: 250 is clamped to 100 and written once; -5 leaves the value at the 0 it already
// had, so nothing is written; 42.04 is shown as 42 after rounding to a tenth and is written as
// that float widened to double; Boolean true counts as -1, so after 50 it clamps to 0 and the log
// reads 50, 0; 30 received twice is written once.
INSTANTIATE_TEST_SUITE_P(
    Table,
    GearReceives,
    ::testing::Values(
        GearCase{"empty", {{Variant()}}, 0, {}},
        GearCase{"0", {{Variant(0)}}, 0, {}},
        GearCase{"empty text", {{Variant("")}}, 0, {}},
        GearCase{"'TRUE' goes to ValueTo", {{Variant("TRUE")}}, 100, {100}},
        GearCase{"'true', then 'False'", {{Variant("true")}, {Variant("False")}}, 0, {100, 0}},
        GearCase{"250 is clamped", {{Variant(250)}}, 100, {100}},
        GearCase{"-5 is clamped to where it stands", {{Variant(-5)}}, 0, {}},
        GearCase{"42.04 rounds to a tenth", {{Variant(42.04)}}, 42.0f, {double(42.0f)}},
        GearCase{"a number as text", {{Variant("12.5")}}, 12.5f, {12.5}},
        GearCase{"True is -1, clamped", {{Variant(50)}, {Variant(true)}}, 0, {50, 0}},
        GearCase{"no number", {{Variant("abc")}}, 0, {}},
        GearCase{"uncertain quality", {{Variant(50), 64}}, 0, {}},
        GearCase{"bad quality", {{Variant(50), 0}}, 0, {}},
        GearCase{"the same value twice", {{Variant(30)}, {Variant(30)}}, 30, {30}}),
    quenvaris::testing::CaseNameOf());

// With DigitalTo at 10 the values snap to steps: 37 becomes 40, which is step 4. The following 41
// lands on that same step, so only the first receive writes.
TEST(MyGear, StepsFollowTheDigitalRange)
{
    GearFixture f;
    f.gear->SignalSettings()->setDigitalTo(10);
    f.receive(Variant(37));
    EXPECT_FLOAT_EQ(f.gear->Value(), 40);
    EXPECT_EQ(f.gear->Digit(), 4);
    f.receive(Variant(41));
    EXPECT_EQ(f.writes(), (std::vector<double>{40})) << "41 stays on the step of 40";
}

// The write of the received 10 is cleared first. Each Up then raises the value by a tenth and
// PageDown lowers it by one, giving 10.1, 10.2 and 9.2. These go out as floats, hence the
// tolerance rather than exact equality.
TEST(MyGear, TurningWritesOnceForEveryStep)
{
    GearFixture f;
    f.receive(Variant(10));
    f.device->written.clear();
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QKeyEvent pageDown(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QCoreApplication::sendEvent(f.gear, &up);
    QCoreApplication::sendEvent(f.gear, &up);
    QCoreApplication::sendEvent(f.gear, &pageDown);
    const std::vector<double> expected{double(10.1f), double(10.2f), double(9.2f)};
    ASSERT_EQ(f.writes().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(f.writes()[i], expected[i], 1e-5);
}

// setValue before any receive writes nothing because the gear has no item yet. Receiving 30 writes
// once. Clearing the group's items then makes the gear drop its target, so the change to 60 adds
// no second write.
TEST(MyGear, ADialWithoutItemWritesNothingAndAnItemGoneIsForgotten)
{
    GearFixture f;
    f.gear->setValue(20);
    EXPECT_TRUE(f.device->written.empty());
    f.receive(Variant(30));
    f.device->group->OPCItems()->clear();
    f.gear->setValue(60);
    EXPECT_EQ(f.gear->writeTarget(), nullptr);
    EXPECT_EQ(f.device->written.size(), 1u);
}

// A new gear starts with RotAngle 360, ChangeLarge 10 and ChangeSmall 1.
TEST(MyGear, TheConstructorTurnsTheScaleAllRound)
{
    GearFixture f;
    EXPECT_EQ(f.gear->RotAngle(), 360);
    EXPECT_EQ(f.gear->ChangeLarge(), 10);
    EXPECT_EQ(f.gear->ChangeSmall(), 1);
}

} // namespace

// With an OnValueChange handler named, neither the received 10 nor the Up turn reaches the device,
// yet valueChange is emitted for both, so heard ends at 2.
TEST(MyGear, AValueChangeHandlerOfTheFormFileReplacesTheWrite)
{
    GearFixture f;
    int heard = 0;
    QObject::connect(f.gear, &TMyGear::valueChange, [&] { ++heard; });
    f.gear->setEventHandler(QStringLiteral("OnValueChange"), QStringLiteral("Gear1Change"));
    f.receive(Variant(10));
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QCoreApplication::sendEvent(f.gear, &up);
    EXPECT_TRUE(f.writes().empty());
    EXPECT_EQ(heard, 2) << "the received value and the turn";
}
