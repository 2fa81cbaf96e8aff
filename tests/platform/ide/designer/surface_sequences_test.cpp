/*
 * Replays user edits on a design surface and checks each one through undo and redo. A sequence's
 * optional preparation runs first and stays outside the measured history, and its edit must then
 * raise the undo stack's index. Ctrl+Z is pressed until the index is back at its start, where the
 * form text and the surface picture must match what they were before, and Ctrl+Y until the index
 * reaches its end again. After each of the three stages every component must still be shown, and a
 * screenshot is saved.
 */
#include "DesignSurfaceFixture.h"

#include "platform/ide/designer/FormDesigner.h"

#include <QApplication>
#include <QClipboard>

#include <functional>

using namespace quenvaris;
using platform::Component;

namespace {

// What the user does, in two parts: a preparation that is no step of the form, and the edit
// whose steps are undone and redone.
struct Sequence
{
    const char *name;
    std::function<void(quenvaris::testing::DesignSurface &)> prepare;
    // Must add at least one undo step and may add several; the loops in the test step through
    // however many there are.
    std::function<void(quenvaris::testing::DesignSurface &)> edit;
};

// A panel holding a LED, a label and an edit beside it, and a device's picture: none covers
// another, so that each can be clicked at its centre.
class SurfaceSequences : public quenvaris::testing::DesignSurface,
                         public ::testing::WithParamInterface<Sequence>
{
protected:
    void SetUp() override
    {
        DesignSurface::SetUp();
        Component *panel = place("TMyPanel", {16, 16, 200, 120});
        // The LED's parent is the panel, so it goes with the panel when that is cut or copied.
        place("TMyLed", {16, 16, 33, 33}, panel);
        place("TMyLabel", {248, 24, 80, 17});
        place("TMyEdit", {248, 80, 120, 21});
        place("TMyTestDevice", {400, 24, 0, 0});
        // The placements are no step of any sequence, so the history starts empty and undoing back
        // to the start index leaves them in place.
        designer->undoStack()->clear();
    }

    // Uses the engine's current designer rather than the fixture's, so it follows whichever form
    // is shown.
    void click(const char *name)
    {
        QTest::mouseClick(layer,
                          Qt::LeftButton,
                          {},
                          engine->Designer()->boundsOnForm(named(name)).center());
    }

    void key(Qt::Key key, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(layer, key, mods); }

    void saveShot(const QString &name)
    {
        QDir().mkpath(QStringLiteral(QUENVARIS_SCREENSHOT_DIR));
        // Saves as sequence_<name>.png in the screenshot directory, which is made first if it is
        // absent.
        window.grab().save(QStringLiteral(QUENVARIS_SCREENSHOT_DIR "/sequence_%1.png").arg(name));
    }
};

TEST_P(SurfaceSequences, EveryControlStaysOnTheSurfaceThroughUndoAndRedo)
{
    const Sequence &sequence = GetParam();
    if (sequence.prepare)
        sequence.prepare(*this);
    // Read after the preparation, so a sequence that opens a new form is measured on that form's
    // designer and stack.
    platform::TIDEFormDesigner *shown = engine->Designer();
    QUndoStack *stack = shown->undoStack();
    // Steps made by the preparation lie below this index and are never undone here.
    const int start = stack->index();
    const QString textBefore = shown->formText();
    const QImage before = picture();

    sequence.edit(*this);
    const int end = stack->index();
    ASSERT_GT(end, start) << "the edit is a step";
    saveShot(QString::fromLatin1(sequence.name) + "_done");
    expectEveryComponentShown("done");

    // Each Ctrl+Z is expected to lower the index by one, so an edit of several steps is undone one
    // step at a time.
    while (stack->index() > start)
        key(Qt::Key_Z, Qt::ControlModifier);
    saveShot(QString::fromLatin1(sequence.name) + "_undone");
    // The form text must come back exactly, not just the set of components.
    EXPECT_EQ(shown->formText(), textBefore);
    EXPECT_TRUE(picture() == before) << "the surface looks as before the edit";
    expectEveryComponentShown("undone");

    // Redo stops at end, the index reached right after the edit.
    while (stack->index() < end)
        key(Qt::Key_Y, Qt::ControlModifier);
    expectEveryComponentShown("redone");
    saveShot(QString::fromLatin1(sequence.name) + "_redone");
}

using Fixture = quenvaris::testing::DesignSurface;

// The lambdas take the base fixture, as the function type in Sequence does.
INSTANTIATE_TEST_SUITE_P(
    Surface,
    SurfaceSequences,
    ::testing::Values(
        Sequence{"place",
                 nullptr,
                 [](Fixture &f) {
                     f.palette->showPage("Standard Visual Controls");
                     QTest::mouseClick(f.palette->button("Standard Visual Controls", "TMyLed"),
                                       Qt::LeftButton);
                     // By the bounds given in SetUp, (264, 160) lies below the edit and outside
                     // the panel, on empty form.
                     QTest::mouseClick(f.layer, Qt::LeftButton, {}, QPoint(264, 160));
                 }},
        Sequence{"move",
                 nullptr,
                 [](Fixture &f) {
                     const QPoint at = f.boundsOf("MyLabel1").center();
                     // Drags 24 right and 120 down, which puts the label's top at 144, below the
                     // edit.
                     f.drag(at, at + QPoint(24, 120));
                 }},
        Sequence{"resize",
                 nullptr,
                 [](Fixture &f) {
                     QTest::mouseClick(f.layer, Qt::LeftButton, {}, f.boundsOf("MyEdit1").center());
                     // Three Shift+Right presses; however many steps they make are undone and
                     // redone by the test's loops.
                     for (int i = 0; i < 3; ++i)
                         QTest::keyClick(f.layer, Qt::Key_Right, Qt::ShiftModifier);
                 }},
        Sequence{"delete",
                 nullptr,
                 [](Fixture &f) {
                     QTest::mouseClick(f.layer, Qt::LeftButton, {}, f.boundsOf("MyLabel1").center());
                     QTest::keyClick(f.layer, Qt::Key_Delete);
                 }},
        Sequence{"cut",
                 nullptr,
                 [](Fixture &f) {
                     QTest::mouseClick(f.layer, Qt::LeftButton, {}, f.boundsOf("MyPanel1").center());
                     // The panel is cut with the LED inside it, so undo must bring back both.
                     QTest::keyClick(f.layer, Qt::Key_X, Qt::ControlModifier);
                 }},
        Sequence{"paste",
                 nullptr,
                 [](Fixture &f) {
                     QTest::mouseClick(f.layer, Qt::LeftButton, {}, f.boundsOf("MyLabel1").center());
                     QTest::keyClick(f.layer, Qt::Key_C, Qt::ControlModifier);
                     QTest::keyClick(f.layer, Qt::Key_V, Qt::ControlModifier);
                     // Checked before any undo: the copy is named MyLabel2 and must sit apart from
                     // MyLabel1.
                     EXPECT_NE(f.boundsOf("MyLabel2").topLeft(), f.boundsOf("MyLabel1").topLeft())
                         << "the copy does not hide its original";
                 }},
        Sequence{"paste_into_another_form",
                 [](Fixture &f) {
                     QTest::mouseClick(f.layer, Qt::LeftButton, {}, f.boundsOf("MyPanel1").center());
                     QTest::keyClick(f.layer, Qt::Key_C, Qt::ControlModifier);
                     // The copy and the new form belong to the preparation, so only the paste is
                     // measured.
                     f.engine->NewFormUnit(platform::slPascal);
                 },
                 [](Fixture &f) {
                     QTest::keyClick(f.layer, Qt::Key_V, Qt::ControlModifier);
                     // The LED arrives on the new form inside the copied panel.
                     EXPECT_NE(f.engine->Designer()->form()->findComponent("MyLed1"), nullptr);
                 }},
        Sequence{"component_editor_step",
                 nullptr,
                 [](Fixture &f) {
                     // A device's editor changes components directly and reports the change
                     // when it closes, as the items form does.
                     f.designer->hooks.HasEditor = [](Component *c) { return c->isWindowless(); };
                     // Captures the fixture by reference; the fixture outlives the double-click
                     // that calls this hook.
                     f.designer->hooks.EditComponent = [&f](Component *) {
                         f.named("MyLabel1")->object()->setProperty("Caption", "Pressure");
                         // The caption is changed on the object directly, and this report is what
                         // the test relies on to make it an undo step.
                         f.engine->NotifyDesignChanged();
                     };
                     // Double-clicks the device, which HasEditor accepts when the component is
                     // windowless.
                     QTest::mouseDClick(f.layer,
                                        Qt::LeftButton,
                                        {},
                                        f.designer->boundsOnForm(f.named("MyTestDevice1")).center());
                 }},
        Sequence{"rename",
                 nullptr,
                 [](Fixture &f) {
                     // Renames through changeProperty, not the mouse, so the step comes from that
                     // call alone.
                     ASSERT_TRUE(f.designer->changeProperty({f.named("MyEdit1")},
                                                            "Name",
                                                            QStringLiteral("Setpoint")));
                 }},
        Sequence{"bring_to_front",
                 nullptr,
                 [](Fixture &f) {
                     QTest::mouseClick(f.layer, Qt::LeftButton, {}, f.boundsOf("MyPanel1").center());
                     // Acts on the selection made by the click above.
                     ASSERT_TRUE(f.designer->bringToFront());
                 }}),
    [](const ::testing::TestParamInfo<Sequence> &info) { return std::string(info.param.name); });

} // namespace
