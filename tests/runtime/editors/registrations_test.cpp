/*
 * Checks how GetComponentEditor resolves design-time editors for components created on the
 * fixture's form. Device, installation and chart classes each get their editor class through their
 * ancestors, and a label gets none. One editor object is shared between components and points at
 * whichever component it was last fetched for.
 */
#include "EditorFixture.h"

#include "runtime/controls/MyChart.h"
#include "runtime/controls/MyLabel.h"
#include "runtime/devices/MyBigDevice.h"
#include "runtime/devices/MySimpleInstallation.h"
#include "runtime/devices/MySystemInformation.h"
#include "runtime/devices/MyTestDevice.h"
#include "runtime/editors/ChartComponentEditor.h"
#include "runtime/editors/DeviceComponentEditor.h"
#include "runtime/editors/InstallationComponentEditor.h"

using namespace quenvaris::runtime;
namespace platform = quenvaris::platform;

namespace {

class EditorRegistrations : public quenvaris::testing::EditorFixture
{};

// Creates the component, owned by the form, and returns the class name of the editor found for it,
// or "none". The name comes from a static meta-object, so it stays valid after the call.
template<class Component>
const char *editorClassOf(platform::Component *form)
{
    auto *component = platform::createComponent<Component>(form);
    platform::TIDEComponentEditor *editor = platform::GetComponentEditor(component);
    return editor ? editor->metaObject()->className() : "none";
}

TEST_F(EditorRegistrations, EveryDeviceInstallationAndChartFindsItsEditorThroughItsAncestors)
{
    // All three device classes are expected to share one editor class.
    const char *device = TIDEComponentOPCServerCustomEditor::staticMetaObject.className();
    EXPECT_STREQ(editorClassOf<TMyTestDevice>(form), device);
    EXPECT_STREQ(editorClassOf<TMyBigDevice>(form), device);
    EXPECT_STREQ(editorClassOf<TMySystemInformation>(form), device);
    EXPECT_STREQ(editorClassOf<TMySimpleInstallation>(form),
                 TIDECustomInstallationComponentEditor::staticMetaObject.className());
    EXPECT_STREQ(editorClassOf<TMyChart>(form),
                 TIDEComponentChartCustomEditor::staticMetaObject.className());
    EXPECT_STREQ(editorClassOf<TMyLabel>(form), "none");
}

TEST_F(EditorRegistrations, OneEditorObjectServesEveryComponentOfItsClass)
{
    auto *a = platform::createComponent<TMyTestDevice>(form);
    auto *b = platform::createComponent<TMyBigDevice>(form);
    platform::TIDEComponentEditor *forA = platform::GetComponentEditor(a);
    // This is checked before b's lookup, because fetching the editor for b retargets the same
    // object, which then reports b.
    EXPECT_EQ(forA->component(), a);
    platform::TIDEComponentEditor *forB = platform::GetComponentEditor(b);
    EXPECT_EQ(forA, forB);
    EXPECT_EQ(forB->component(), b);
}

} // namespace
