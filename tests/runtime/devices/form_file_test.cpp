/*
 * Writes a form holding a test device to the platform's text format and reads it back, checking
 * what survives the trip. The reader creates components by class name, so every class named in the
 * text is registered before reading; FormRoot exists to serve as a registrable root. The first
 * test builds the form in code and compares the copy field by field. The second reads hand-written
 * text with and without values equal to their defaults and checks that the writer repeats those
 * lines exactly when the input had them.
 */
#include "TestReceiver.h"

#include "runtime/devices/MySimpleInstallation.h"
#include "runtime/devices/MyTestDevice.h"

#include "platform/core/ClassRegistry.h"
#include "platform/streaming/ComponentText.h"

#include "support/FakeRunContext.h"

#include <gtest/gtest.h>

using namespace quenvaris::runtime;
namespace platform = quenvaris::platform;
namespace qtest = quenvaris::testing;

namespace {

class FormRoot : public platform::TComponent
{
    Q_OBJECT
public:
    // The Q_INVOKABLE default constructor lets this root be built by class name when the text is
    // read.
    Q_INVOKABLE FormRoot() = default;
};

// A device with its groups, items, bindings and installation link goes through a form file.
TEST(FormFile, ADeviceKeepsItsItemsBindingsAndInstallationButNotThePinMode)
{
    qtest::FakeRunContext run;
    // Each class the written text will name must be registered before readComponentRoot can create
    // it.
    platform::registerClass<FormRoot>();
    platform::registerClass<TMyTestDevice>();
    platform::registerClass<TMySimpleInstallation>();
    platform::registerClass<qtest::PlainTestReceiver>();

    auto *form = platform::createComponent<FormRoot>(nullptr);
    form->setName(QStringLiteral("Form1"));
    auto *installation = platform::createComponent<TMySimpleInstallation>(form);
    installation->setName(QStringLiteral("Inst1"));
    auto *label = platform::createComponent<qtest::PlainTestReceiver>(form);
    label->setName(QStringLiteral("Label1"));
    auto *device = platform::createComponent<TMyTestDevice>(form);
    device->setName(QStringLiteral("Test1"));
    device->SetMyInstallation(installation);
    device->SetUpdateRate(250);
    // The map is built after naming and linking; its one group holds the ten catalogue items
    // checked below.
    device->WizardBuildOPCMap();
    TMyOPCItem *latitude = device->OPCGroups()->GetItem(0)->OPCItems()->FindOPCItem(
        QStringLiteral("Latitude"));
    latitude->SetActive(true);
    latitude->SetToDB(true);
    latitude->SetTheUnit(QStringLiteral("deg"));
    device->AddGUIItem(latitude, label, QStringLiteral("Label1"));
    // Set away from its default so the writer has a non-default group setting to store.
    device->OPCGroups()->GetItem(0)->DefaultItem()->SetIsActive(false);
    const QString text = platform::writeComponentText(form);
    EXPECT_TRUE(text.contains(QStringLiteral("DefaultItem.IsActive = False")))
        << text.toStdString();
    // The built form is freed before reading, so everything checked below comes from the text
    // alone.
    form->free();

    auto *copy = static_cast<FormRoot *>(platform::readComponentRoot(text, nullptr));
    ASSERT_NE(copy, nullptr) << text.toStdString();
    auto *readDevice = qobject_cast<TMyTestDevice *>(
        copy->findComponent(QStringLiteral("Test1"))->object());
    ASSERT_NE(readDevice, nullptr);
    // The update rate is unsigned, hence 250u.
    EXPECT_EQ(readDevice->GetUpdateRate(), 250u);
    ASSERT_NE(readDevice->GetMyInstallation(), nullptr);
    EXPECT_EQ(readDevice->GetMyInstallation()->name(), QStringLiteral("Inst1"));
    // The installation link is restored from the text, and the read device is linked to it again.
    EXPECT_EQ(readDevice->GetMyInstallation()->GetLinkedtome().size(), 1);
    ASSERT_EQ(readDevice->GroupCount(), 1);
    EXPECT_FALSE(readDevice->OPCGroups()->GetItem(0)->DefaultItem()->IsActive());
    TMyOPCItems *items = readDevice->OPCGroups()->GetItem(0)->OPCItems();
    ASSERT_EQ(items->Count(), 10);
    TMyOPCItem *item = items->FindOPCItem(QStringLiteral("Latitude"));
    ASSERT_NE(item, nullptr);
    // Active, ToDB and the unit were set only on Latitude, so Longitude is checked below to stay
    // inactive.
    EXPECT_TRUE(item->Active());
    EXPECT_TRUE(item->ToDB());
    // The type comes from the catalogue entry for Latitude, an eight-byte real.
    EXPECT_EQ(item->CanonicalDatatype(), platform::vt::R8);
    EXPECT_EQ(item->TheUnit(), QStringLiteral("deg"));
    // WizardBuildOPCMap set pmInput, but the pin mode is not written, so the read item has
    // pmUnknown.
    EXPECT_EQ(item->PinMode, pmUnknown);
    EXPECT_FALSE(items->FindOPCItem(QStringLiteral("Longitude"))->Active());
    ASSERT_EQ(readDevice->OPCGUI()->linkCount(), 1);
    TdGUIItem *link = readDevice->OPCGUI()->link(0);
    // The binding is resolved by group and item name to the same item object found above.
    EXPECT_EQ(link->Item(), item);
    ASSERT_NE(link->Control(), nullptr);
    EXPECT_EQ(link->Control()->objectName(), QStringLiteral("Label1"));
    EXPECT_EQ(link->CtrlPropName(), QStringLiteral("Label1"));
    // Reading the bindings leaves UseTags on.
    EXPECT_TRUE(readDevice->OPCGUI()->UseTags());
    copy->free();
}

} // namespace

#include "form_file_test.moc"

// The platform that wrote a file also wrote some values that equal their defaults: a group's
// DefaultItem.IsActive and a binding's ArrayPos come back as the file gave them, and only then.
TEST(FormFile, GroupAndBindingSettingsAtTheirDefaultsAreWrittenBackWhereTheFileGaveThem)
{
    qtest::FakeRunContext run;
    platform::registerClass<FormRoot>();
    platform::registerClass<TMyTestDevice>();
    platform::registerClass<qtest::PlainTestReceiver>();
    // Indented to the nesting of a group item in the text below, with the CRLF line ends the
    // format uses.
    const QString given = QStringLiteral("        DefaultItem.IsActive = True\r\n");
    const QString arrayPos = QStringLiteral("        ArrayPos = -1\r\n");
    // Each pass reads the same text, once with the default-valued lines and once without them.
    for (const bool withDefaults : {true, false}) {
        const QString text
            = QStringLiteral("object Form1: FormRoot\r\n"
                             "  object Label1: PlainTestReceiver\r\n  end\r\n"
                             "  object Test1: TMyTestDevice\r\n"
                             "    OPCServer.OPCGroups = <\r\n"
                             "      item\r\n"
                             "        Name = 'default'\r\n%1"
                             "      end>\r\n"
                             "    OPCGUI.Items = <\r\n"
                             "      item\r\n"
                             "        Control = Label1\r\n"
                             "        CtrlPropName = 'Label1'\r\n"
                             "        OPCGroup = 'default'\r\n"
                             "        OPCItem = 'Latitude'\r\n%2"
                             "      end>\r\n"
                             "  end\r\nend\r\n")
                  .arg(withDefaults ? given : QString(), withDefaults ? arrayPos : QString());
        // %1 and %2 above were filled with those lines or with nothing, depending on withDefaults.
        auto *form = static_cast<FormRoot *>(platform::readComponentRoot(text, nullptr));
        ASSERT_NE(form, nullptr);
        const QString written = platform::writeComponentText(form);
        // Trimmed, so the check does not depend on the writer's indentation.
        EXPECT_EQ(written.contains(given.trimmed()), withDefaults) << written.toStdString();
        EXPECT_EQ(written.contains(arrayPos.trimmed()), withDefaults) << written.toStdString();
        form->free();
    }
}
