/*
 * Tests three lookups over class meta-objects: the palette hint built from a class's name and its
 * own IDEHINT class info, the property marks read by the inspector, and the registry that maps a
 * class and property name to a property editor class. The small Q_OBJECT classes declared here are
 * only inputs to these lookups, and the moc file included at the end supplies their meta-objects.
 * The editor test registers its entries before it looks anything up, so its cases depend on that
 * order.
 */
#include "runtime/component/Attributes.h"
#include "runtime/component/MyIDEComponent.h"
#include "runtime/component/PropertyEditors.h"

#include <gtest/gtest.h>

using namespace quenvaris::runtime;
using quenvaris::platform::PropertyMark;
using quenvaris::platform::propertyMark;

namespace {

// Carries its own hint through Q_CLASSINFO, so its palette hint has a second part after the class
// name line.
class THintedLabel : public quenvaris::platform::TComponent
{
    Q_OBJECT
    Q_CLASSINFO("IDEHINT", "Simple label")
public:
    Q_INVOKABLE THintedLabel() = default;
};

// Declares no class info of its own, and the test expects only its class name, so a base class's
// hint is not inherited.
class TDerivedLabel : public THintedLabel
{
    Q_OBJECT
public:
    Q_INVOKABLE TDerivedLabel() = default;
};

class TPlainChart : public quenvaris::platform::TComponent
{
    Q_OBJECT
public:
    Q_INVOKABLE TPlainChart() = default;
};

class TBroker : public quenvaris::platform::TComponent
{
    Q_OBJECT
public:
    Q_INVOKABLE TBroker() = default;
};
// Used to show that an editor registered for TBroker is not found for a subclass.
class TBrokerChild : public TBroker
{
    Q_OBJECT
public:
    Q_INVOKABLE TBrokerChild() = default;
};
// Plain QObjects that serve only as a registered property class and as the editor classes returned
// by lookups.
class TTopics : public QObject
{
    Q_OBJECT
};
class THostEditor : public QObject
{
    Q_OBJECT
};
class TTopicsEditor : public QObject
{
    Q_OBJECT
};

} // namespace

TEST(Attributes, PaletteHintIsTheClassNameThenItsOwnHints)
{
    EXPECT_EQ(GetPaletteHint(&TPlainChart::staticMetaObject), "Component: TPlainChart");
    // Two CRLF pairs separate the class name line from the class's own hint text.
    EXPECT_EQ(GetPaletteHint(&THintedLabel::staticMetaObject),
              "Component: THintedLabel\r\n\r\nSimple label");
    EXPECT_EQ(GetPaletteHint(&TDerivedLabel::staticMetaObject), "Component: TDerivedLabel");
}

TEST(Attributes, TheComponentBaseMarksNameForTheInspector)
{
    // Only Name is marked for the inspector; GUIDSource, although it is a property of the same
    // base, has no mark.
    EXPECT_EQ(propertyMark(&TZELIDEComponent::staticMetaObject, QStringLiteral("Name")),
              PropertyMark::ShowInInspector);
    EXPECT_EQ(propertyMark(&TZELIDEComponent::staticMetaObject, QStringLiteral("GUIDSource")),
              PropertyMark::None);
}

TEST(PropertyEditors, LookupsMatchTheExactClassAndTheNameWithCase)
{
    RegisterPropertyEditor(&THostEditor::staticMetaObject, &TBroker::staticMetaObject,
                           QStringLiteral("BrokerHostName"));
    // Registered with an empty name, so the entry is keyed by the class alone.
    RegisterPropertyEditor(&TTopicsEditor::staticMetaObject, &TTopics::staticMetaObject, QString());

    struct Case
    {
        const QMetaObject *cls;
        QString name;
        const QMetaObject *expected;
    };
    // The expected results show how matching works: a name must match exactly, letter case
    // included, and so must the class, with no walk up to base classes. An empty query on TBroker
    // still finds the entry registered for BrokerHostName, while a named query on TTopics does not
    // find the entry registered with an empty name.
    const Case cases[] = {
        {&TBroker::staticMetaObject, "BrokerHostName", &THostEditor::staticMetaObject},
        {&TBroker::staticMetaObject, "brokerhostname", nullptr},
        {&TBroker::staticMetaObject, "", &THostEditor::staticMetaObject},
        {&TTopics::staticMetaObject, "", &TTopicsEditor::staticMetaObject},
        {&TTopics::staticMetaObject, "Topics", nullptr},
        {&TBrokerChild::staticMetaObject, "BrokerHostName", nullptr},
        {&TPlainChart::staticMetaObject, "", nullptr},
    };
    // The class and property names are streamed into the failure message so that a failing row
    // identifies itself.
    for (const Case &c : cases)
        EXPECT_EQ(GetPropertyEditor(c.cls, c.name), c.expected)
            << c.cls->className() << " " << c.name.toStdString();
}

#include "attributes_test.moc"
