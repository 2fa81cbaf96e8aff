/*
 * Tests the component model: ownership with two-phase destruction hooks, names checked and unique
 * within an owner regardless of case, and free notifications to referrers and listening siblings.
 * It also covers creation by class name through the registry, freeing put off while an event is
 * being delivered, and ordered event-handler bindings. LoggingComponent writes each life-cycle
 * step to the shared g_log so that tests can compare the exact order. ControlComponent joins
 * QWidget with Component so that owned widgets can be freed.
 */
#include "platform/core/ClassRegistry.h"
#include "platform/core/Component.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

#include <utility>

#include <gtest/gtest.h>

using namespace quenvaris::platform;

namespace {

// Shared by every test in this file; each test that reads it clears it first.
std::vector<QString> g_log;

class LoggingComponent : public TComponent
{
    Q_OBJECT
public:
    Q_INVOKABLE LoggingComponent() = default;
    // Logging both before and after the base call shows that className() already gives the most
    // derived class during initialization, "DerivedComponent" rather than a base.
    void initialize(Component *owner) override
    {
        g_log.push_back(QStringLiteral("creating ") + className());
        TComponent::initialize(owner);
        g_log.push_back(QStringLiteral("created ") + className());
    }
    // Set by notification on a Remove, letting tests see which component a referrer was told had
    // left.
    Component *lastRemoved = nullptr;

protected:
    void beforeDestruction() override
    {
        g_log.push_back(QStringLiteral("destroying ") + className());
    }
    void afterDestruction() override
    {
        g_log.push_back(QStringLiteral("destroyed ") + className());
    }
    void notification(Component *c, ComponentOperation op) override
    {
        if (op == ComponentOperation::Remove)
            lastRemoved = c;
        // The removal is recorded before the base class handles the notice.
        TComponent::notification(c, op);
    }
};

// Hears when its siblings join and leave, and frees one sibling while it is told.
class SiblingWatcher : public TComponent
{
    Q_OBJECT
public:
    // Listening is turned on in the constructor, so the watcher also hears its own join: 41
    // notices once forty siblings follow.
    Q_INVOKABLE SiblingWatcher() { hearSiblingNotices(); }
    std::vector<QString> heard;
    Component *freeOnRemove = nullptr;

protected:
    void notification(Component *c, ComponentOperation op) override
    {
        TComponent::notification(c, op);
        // Entries read like "+C0" for a join and "-C3" for a leave.
        heard.push_back((op == ComponentOperation::Insert ? "+" : "-") + c->name());
        // The sibling is freed while the owner is still walking the notice round. std::exchange
        // clears freeOnRemove first, so the victim's own removal notice does not free anything
        // again, and the component being removed is never freed here.
        if (op == ComponentOperation::Remove && freeOnRemove && freeOnRemove != c) {
            Component *victim = std::exchange(freeOnRemove, nullptr);
            victim->free();
        }
    }
};

class DerivedComponent : public LoggingComponent
{
    Q_OBJECT
public:
    Q_INVOKABLE DerivedComponent() = default;
};

class ControlComponent : public QWidget, public Component
{
    Q_OBJECT
public:
    // Returns the widget itself so that the component machinery works on the QWidget, which makes
    // these components not windowless.
    QObject *object() override { return this; }
};

} // namespace

TEST(Component, ReportsSeeTheRealClassDuringCreationAndDestruction)
{
    g_log.clear();
    auto *owner = createComponent<TComponent>(nullptr);
    auto *c = createComponent<DerivedComponent>(owner);
    EXPECT_EQ(c->owner(), owner);
    // Freeing the owner frees c, so its destroying and destroyed entries follow the creation
    // entries; the owner, a plain TComponent, logs nothing.
    owner->free();
    const std::vector<QString> expected{"creating DerivedComponent",
                                        "created DerivedComponent",
                                        "destroying DerivedComponent",
                                        "destroyed DerivedComponent"};
    EXPECT_EQ(g_log, expected);
}

TEST(Component, OwnerFreesOwnedComponentsLastFirstAndTheyLeaveIt)
{
    g_log.clear();
    auto *owner = createComponent<TComponent>(nullptr);
    auto *a = createComponent<LoggingComponent>(owner);
    a->setName("A");
    auto *b = createComponent<DerivedComponent>(owner);
    b->setName("B");
    ASSERT_EQ(owner->componentCount(), 2);
    // Freeing b alone takes it out of its owner, leaving one component, which findComponent finds
    // by the lower-case name "a".
    b->free();
    EXPECT_EQ(owner->componentCount(), 1);
    EXPECT_EQ(owner->findComponent("a"), a);
    owner->free();
    // Only A is left when the owner is freed, so its destruction is the last entry.
    EXPECT_EQ(g_log.back(), QString("destroyed LoggingComponent"));
}

TEST(Component, NamesAreValidatedAndUniqueWithinTheOwnerIgnoringCase)
{
    auto *owner = createComponent<TComponent>(nullptr);
    auto *a = createComponent<TComponent>(owner);
    auto *b = createComponent<TComponent>(owner);
    a->setName("Device1");
    // Each refused name is rejected for a different reason: "DEVICE1" clashes with Device1
    // ignoring case, "1abc" starts with a digit, and "a b" contains a space.
    EXPECT_THROW(b->setName("DEVICE1"), ComponentError);
    EXPECT_THROW(b->setName("1abc"), ComponentError);
    EXPECT_THROW(b->setName("a b"), ComponentError);
    b->setName("Device2");
    // A component's name is mirrored into its QObject's objectName.
    EXPECT_EQ(b->object()->objectName(), "Device2");
    owner->free();
}

TEST(Component, ARenameKeepsExactlyOneNameFindable)
{
    auto *owner = createComponent<TComponent>(nullptr);
    auto *a = createComponent<TComponent>(owner);
    auto *b = createComponent<TComponent>(owner);
    a->setName("Device1");
    b->setName("Device2");
    // Renaming to the same name in another case is not a clash with itself.
    a->setName("DEVICE1"); // only the letter case changes
    EXPECT_EQ(owner->findComponent("device1"), a);
    EXPECT_THROW(a->setName("device2"), ComponentError);
    EXPECT_EQ(a->name(), "DEVICE1") << "a refused name changes nothing";
    EXPECT_EQ(owner->findComponent("Device1"), a);
    EXPECT_EQ(owner->findComponent("Device2"), b);
    a->setName("Pump");
    EXPECT_EQ(owner->findComponent("Device1"), nullptr);
    EXPECT_EQ(owner->findComponent("PUMP"), a);
    // Device1 became free when a was renamed to Pump, so b may take it.
    b->setName("Device1"); // the freed name is free
    // An empty name takes a out of the owner's lookup entirely.
    a->setName(QString());
    EXPECT_EQ(owner->findComponent("Pump"), nullptr);
    EXPECT_EQ(owner->findComponent("device1"), b);
    owner->free();
}

TEST(Component, FreeNotificationTellsAReferrerOfAnotherOwner)
{
    auto *ownerA = createComponent<TComponent>(nullptr);
    auto *ownerB = createComponent<TComponent>(nullptr);
    auto *referrer = createComponent<LoggingComponent>(ownerA);
    auto *target = createComponent<TComponent>(ownerB);
    // The referrer and target belong to different owners, so the notice comes only through this
    // explicit request.
    referrer->freeNotification(target);
    target->free();
    EXPECT_EQ(referrer->lastRemoved, target);
    ownerA->free();
    ownerB->free();
}

TEST(Component, SiblingsThatListenHearJoinsAndLeavesAlsoWhenOneIsFreedMeanwhile)
{
    auto *owner = createComponent<TComponent>(nullptr);
    auto *watcher = createComponent<SiblingWatcher>(owner);
    watcher->setName("W");
    std::vector<Component *> plain;
    for (int i = 0; i < 40; ++i) {
        plain.push_back(createComponent<TComponent>(owner));
        plain.back()->setName(QStringLiteral("C%1").arg(i));
    }
    EXPECT_EQ(watcher->heard.size(), 41u) << "its own join and the forty others";
    // Leaving while told: the walk skips the hole; names and counts stay right.
    watcher->freeOnRemove = plain[5];
    // Freeing C3 notifies the watcher, which frees C5 during that same round. Both are gone and
    // the count drops from 41 to 39.
    plain[3]->free();
    EXPECT_EQ(owner->componentCount(), 39);
    EXPECT_EQ(owner->findComponent("c3"), nullptr);
    EXPECT_EQ(owner->findComponent("c5"), nullptr);
    EXPECT_EQ(owner->findComponent("C39"), plain[39]);
    // Twenty more, C10 to C29, are freed, leaving 39 - 20 = 19.
    for (int i = 10; i < 30; ++i)
        plain[size_t(i)]->free();
    ASSERT_EQ(owner->componentCount(), 19);
    EXPECT_EQ(owner->components().front(), watcher);
    EXPECT_EQ(owner->components().back(), plain[39]) << "order of joining kept";
    // A rename moves the name in the owner's index.
    plain[39]->setName("Renamed");
    EXPECT_EQ(owner->findComponent("C39"), nullptr);
    EXPECT_EQ(owner->findComponent("RENAMED"), plain[39]);
    // The name C39 was released by the rename, so another sibling can take it without a clash.
    EXPECT_NO_THROW(plain[0]->setName("C39"));
    owner->free();
}

TEST(Component, ALinkedSiblingDropsItsLinkWhenTheOtherLeaves)
{
    auto *owner = createComponent<TComponent>(nullptr);
    auto *referrer = createComponent<LoggingComponent>(owner);
    auto *target = createComponent<TComponent>(owner);
    // Here both share one owner, yet the explicit link still delivers the Remove notice.
    referrer->freeNotification(target);
    target->free();
    EXPECT_EQ(referrer->lastRemoved, target);
    owner->free();
}

TEST(Component, RegistryCreatesByClassNameIgnoringCase)
{
    registerClass<DerivedComponent>();
    auto *owner = createComponent<TComponent>(nullptr);
    // The registered class is found by its name in lower case and created under the given owner.
    Component *c = ClassRegistry::instance().create("derivedcomponent", owner);
    EXPECT_EQ(c->className(), "DerivedComponent");
    EXPECT_EQ(c->owner(), owner);
    EXPECT_THROW(ClassRegistry::instance().create("TNoSuchClass", owner), ComponentError);
    owner->free();
}

TEST(Component, FreeingAWidgetFreesItsChildComponentsThroughTheirLifeCycle)
{
    g_log.clear();
    // Ownership and the widget tree differ here: all three controls are owned by the form, but
    // inner is a widget child of panel, not of the form.
    auto *form = createComponent<ControlComponent>(nullptr);
    auto *panel = createComponent<ControlComponent>(form);
    panel->setParent(form);
    auto *inner = createComponent<ControlComponent>(form);
    inner->setParent(panel);
    auto *device = createComponent<LoggingComponent>(form);
    // The logging component has no widget and is windowless; the panel, being a QWidget, is not.
    EXPECT_TRUE(device->isWindowless());
    EXPECT_FALSE(panel->isWindowless());
    // Freeing the form also frees the windowless device, which runs its full life cycle.
    form->free();
    EXPECT_EQ(g_log.back(), QString("destroyed LoggingComponent"));
}

TEST(Component, DeletingAnOwnedWidgetDirectlyLeavesTheOwner)
{
    auto *form = createComponent<ControlComponent>(nullptr);
    auto *child = createComponent<ControlComponent>(form);
    // Deleting the widget with plain delete, without free, still takes it out of its owner.
    delete child;
    EXPECT_EQ(form->componentCount(), 0);
    form->free();
}

TEST(Component, AnOwnerDeletedOutrightStillFreesWhatItOwnsInTwoPhases)
{
    g_log.clear();
    auto *owner = createComponent<TComponent>(nullptr);
    createComponent<DerivedComponent>(owner);
    // Plain delete of the owner still runs the destroying and destroyed hooks of what it owns, in
    // that order.
    delete owner;
    const std::vector<QString> expected{"creating DerivedComponent",
                                        "created DerivedComponent",
                                        "destroying DerivedComponent",
                                        "destroyed DerivedComponent"};
    EXPECT_EQ(g_log, expected);
}

// Which component is freed while which one delivers an event of its own.
struct DeferredFree
{
    // Used as the suffix of the generated test name.
    const char *name;
    int delivering; // 0 form, 1 device on the form, 2 control placed on a panel of the form
    int freed;      // 0 form, 1 device, 2 control, 3 another form
    // Whether the free must wait until the delivery ends.
    bool putOff;
};

class FreeDuringDelivery : public ::testing::TestWithParam<DeferredFree>
{};

TEST_P(FreeDuringDelivery, WaitsForTheDeliveryOfItselfOrOfWhatItHolds)
{
    const DeferredFree &c = GetParam();
    auto *form = createComponent<ControlComponent>(nullptr);
    auto *device = createComponent<LoggingComponent>(form);
    auto *panel = createComponent<ControlComponent>(form);
    panel->setParent(form);
    auto *control = createComponent<ControlComponent>(form);
    control->setParent(panel);
    auto *other = createComponent<ControlComponent>(nullptr);
    // The indexes of the delivering and freed fields select from this array.
    Component *const all[] = {form, device, control, other};
    // QPointer becomes null when the object is deleted, which shows whether free acted at once.
    QPointer<QObject> freed(all[c.freed]->object());
    // Checked at the end, because in the cases that free the form it is already gone.
    QPointer<QObject> formAlive(form);
    {
        // The guard marks all[c.delivering] as delivering until the end of this scope.
        const DeliveryGuard delivering(all[c.delivering]);
        all[c.freed]->free();
        // When not put off, the free deletes at once; otherwise the object must still exist.
        EXPECT_EQ(!freed.isNull(), c.putOff);
        if (c.putOff) {
            EXPECT_TRUE(all[c.freed]->isFreePending());
            QCoreApplication::processEvents(); // not even a nested event loop frees it yet
            EXPECT_FALSE(freed.isNull());
        }
    }
    // Closing the guard's scope does not delete a put-off object; the deletion comes with later
    // event processing.
    EXPECT_EQ(!freed.isNull(), c.putOff) << "the delivery's caller still sees it on return";
    // This round of event processing deletes a put-off object, so every case ends with the object
    // gone.
    QCoreApplication::processEvents();
    EXPECT_TRUE(freed.isNull());
    if (formAlive)
        form->free();
    // In case 3 the other form was the freed object and no longer exists.
    if (c.freed != 3)
        other->free();
}

// A free is put off exactly when the freed component is the one delivering or the form that holds
// it, directly or through a panel. Freeing a sibling, a control beside the device, or an unrelated
// form happens at once.
const DeferredFree kDeferredFrees[] = {
    {"FormInItsOwnEvent", 0, 0, true},
    {"DeviceInItsOwnRound", 1, 1, true},
    {"FormInARoundOfItsDevice", 1, 0, true},
    {"FormInAnEventOfAControlOnItsPanel", 2, 0, true},
    {"DeviceInAnEventOfAControlBesideIt", 2, 1, false},
    {"ControlInARoundOfTheDevice", 1, 2, false},
    {"AnotherForm", 0, 3, false},
};

INSTANTIATE_TEST_SUITE_P(Cases,
                         FreeDuringDelivery,
                         ::testing::ValuesIn(kDeferredFrees),
                         [](const auto &info) { return std::string(info.param.name); });

namespace quenvaris::sample {

class TNamespacedDevice : public quenvaris::platform::TComponent
{
    Q_OBJECT

public:
    Q_INVOKABLE TNamespacedDevice() = default;
};

} // namespace quenvaris::sample

TEST(Component, ClassNamesAreThoseOfFormFilesWithoutTheNamespace)
{
    using quenvaris::sample::TNamespacedDevice;
    // The namespace is dropped, so a class name matches what form files use.
    EXPECT_EQ(Component::classNameOf(&TNamespacedDevice::staticMetaObject), "TNamespacedDevice");
    registerClass<TNamespacedDevice>();
    Component *c = ClassRegistry::instance().create("TNamespacedDevice", nullptr);
    EXPECT_EQ(c->className(), "TNamespacedDevice");
    c->free();
    // The registry also knows the class by its fully qualified name.
    EXPECT_TRUE(ClassRegistry::instance().contains("quenvaris::sample::TNamespacedDevice"));
}

TEST(Component, EventHandlersKeepTheOrderTheyWereBoundInAndUnbindWhenEmpty)
{
    auto *c = createComponent<TComponent>(nullptr);
    c->setEventHandler("OnClick", "Button1Click");
    c->setEventHandler("OnChange", "Edit1Change");
    // A binding under another spelling of the event name replaces the handler but keeps the first
    // spelling and position: OnClick stays first.
    c->setEventHandler("onclick", "OtherClick");
    EXPECT_EQ(c->eventHandler("ONCLICK"), "OtherClick");
    ASSERT_EQ(c->eventHandlers().size(), 2u);
    EXPECT_EQ(c->eventHandlers()[0].first, "OnClick");
    EXPECT_EQ(c->eventHandlers()[1].first, "OnChange");
    // Binding an empty handler name unbinds the event, leaving only OnChange.
    c->setEventHandler("OnClick", "");
    ASSERT_EQ(c->eventHandlers().size(), 1u);
    EXPECT_TRUE(c->eventHandler("OnClick").isEmpty());
    c->free();
}

#include "component_test.moc"
