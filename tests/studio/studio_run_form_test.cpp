#include "studio/FileTabs.h"
#include "studio/MainForm.h"
#include "studio/StudioCommands.h"

#include "runtime/controls/MyEdit.h"
#include "runtime/controls/MyLabel.h"
#include "runtime/controls/MyPanel.h"
#include "runtime/engine/MyEngine.h"
#include "runtime/engine/ScriptForm.h"

#include "platform/ide/designer/FormDesignControl.h"
#include "platform/ide/inspector/Inspector.h"
#include "platform/ide/project/ProjectFile.h"

#include "InputProject.h"
#include "RunForm.h"
#include "StudioSession.h"
#include "support/Waiting.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace quenvaris;
using namespace quenvaris::studio;
using namespace quenvaris::runtime;

namespace {

using quenvaris::testing::runForm;
using quenvaris::testing::waitUntil;

constexpr int kPatience = quenvaris::testing::StudioSession::patience;

template<class T>
T *runControl(const char *name)
{
    TZELScriptForm *form = runForm();
    return form ? form->findChild<T *>(QLatin1String(name)) : nullptr;
}

// The lightness of the darkest pixel: the text's, on a label's plain background.
int darkest(const QImage &image)
{
    int least = 255;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            least = std::min(least, image.pixelColor(x, y).lightness());
    }
    return least;
}

// The enabled states a widget went through.
class EnabledChanges : public QObject
{
public:
    explicit EnabledChanges(QWidget *widget)
        : m_widget(widget)
    {
        widget->installEventFilter(this);
    }
    QList<bool> states;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_widget && event->type() == QEvent::EnabledChange)
            states << m_widget->isEnabled();
        return false;
    }

private:
    QWidget *m_widget;
};

// The user opens a project in the studio and runs it there: the running form's controls are
// live, take the user's clicks and typing and look enabled, while the studio's designer stays
// locked for the run.
TEST(StudioRunForm, TheFormOfARunInTheStudioTakesClicksAndTypingAndLooksEnabled)
{
    quenvaris::testing::StudioSession studio;
    ASSERT_TRUE(studio.start(QSize(1280, 720)));
    TZELYORMainForm *window = studio.window;
    TMyIDEEngine *engine = studio.engine;
    ASSERT_TRUE(quenvaris::testing::openInputProject(studio));
    // The user brings the form into the designer, as after designing it, and runs.
    FileTabs *tabs = window->fileTabs();
    ASSERT_EQ(tabs->count(), 2);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    ASSERT_EQ(engine->GetActiveFile()->UnitName, QStringLiteral("Unit2"));
    if (engine->GetActiveFile()->ViewMode != platform::vmForm) {
        window->commands()->updateActions();
        window->commands()->actToggleUnitForm->trigger();
    }
    ASSERT_EQ(engine->GetActiveFile()->ViewMode, platform::vmForm);
    ASSERT_TRUE(waitUntil([&] { return engine->GetDesigner() != nullptr; }, kPatience));
    // The form as designed on the surface.
    EXPECT_EQ(quenvaris::testing::drawnAtItsPlace(studio.shoot("studio_run_form_0_designed.png"),
                                                  window->fZELIDEFormDesignComponent),
              "");
    window->commands()->updateActions();
    ASSERT_TRUE(window->commands()->acRun->isEnabled());
    EnabledChanges surface(engine->GetDesignControl());
    EnabledChanges inspector(engine->GetInspector());
    window->commands()->acRun->trigger();
    ASSERT_TRUE(waitUntil([] { return runForm() != nullptr; }, kPatience));
    TZELScriptForm *form = runForm();
    auto *label = runControl<TMyLabel>("lblShown");
    auto *edit = runControl<TMyEdit>("edtTyped");
    auto *press = runControl<TMyPanel>("pnlPress");
    ASSERT_TRUE(label && edit && press);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    EXPECT_TRUE(engine->RunMode());
    // The designer and the inspector took no edits while the main unit ran, and only then.
    EXPECT_EQ(surface.states, QList<bool>({false, true}));
    EXPECT_EQ(inspector.states, QList<bool>({false, true}));

    EXPECT_TRUE(form->isEnabled());
    EXPECT_TRUE(label->isEnabled());
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_TRUE(press->isEnabled());
    studio.shoot("studio_run_form_1_running.png");
    // The running form shows its three controls, each whole at its place.
    const QImage running = form->grab().toImage();
    for (const QWidget *control : {static_cast<QWidget *>(label),
                                   static_cast<QWidget *>(edit),
                                   static_cast<QWidget *>(press)})
        EXPECT_EQ(quenvaris::testing::drawnAtItsPlace(running, control), "");

    // Typing into the edit, then a click on the panel: its handler shows what was typed.
    auto *line = edit->findChild<QLineEdit *>();
    ASSERT_NE(line, nullptr);
    form->activateWindow();
    QTest::mouseClick(line, Qt::LeftButton);
    QTest::keyClicks(line, QStringLiteral("hello"));
    EXPECT_EQ(edit->Text(), QStringLiteral("hello"));
    QTest::mouseClick(press, Qt::LeftButton);
    EXPECT_EQ(label->Caption(), QStringLiteral("Pressed: hello"));

    // The label paints as an enabled one: not as the same label disabled, whose text is grey.
    const QImage shown = label->grab().toImage();
    label->setEnabled(false);
    const QImage disabled = label->grab().toImage();
    label->setEnabled(true);
    EXPECT_NE(shown, disabled);
    EXPECT_LT(darkest(shown), darkest(disabled) - 40);
    studio.shoot("studio_run_form_2_pressed.png");
    EXPECT_EQ(quenvaris::testing::drawnAtItsPlace(form->grab().toImage(), label), "");

    form->close();
    ASSERT_TRUE(waitUntil([&] { return !engine->RunMode(); }, kPatience));
}

// The user runs the project and then turns to the studio, a maximised window that would hide
// the run's form: closing the studio or File > Exit is refused and leads back to the form, even
// a minimised one, which then takes the keyboard.
TEST(StudioRunForm, ARefusedCloseOrExitDuringARunBringsTheRunsFormToTheFront)
{
    quenvaris::testing::StudioSession studio;
    ASSERT_TRUE(studio.start(QSize(1280, 720)));
    TZELYORMainForm *window = studio.window;
    TMyIDEEngine *engine = studio.engine;
    ASSERT_TRUE(quenvaris::testing::openInputProject(studio));
    TZELScriptForm *form = quenvaris::testing::runInStudio(studio);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));

    struct Way
    {
        const char *name;
        bool minimised;
        std::function<void()> take;
    };
    const Way ways[] = {
        {"closing the window", false, [&] { EXPECT_FALSE(window->close()); }},
        {"File > Exit with the form minimised",
         true,
         [&] {
             window->commands()->updateActions();
             window->commands()->actExit->trigger();
         }},
    };
    for (const Way &way : ways) {
        if (way.minimised)
            form->showMinimized();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window)) << way.name;
        way.take();
        EXPECT_TRUE(waitUntil([&] { return QApplication::activeWindow() == form; }))
            << way.name << ": the studio kept the keyboard";
        EXPECT_FALSE(form->isMinimized()) << way.name;
        EXPECT_TRUE(window->isVisible()) << way.name;
        EXPECT_TRUE(window->statusBar()->currentMessage().contains("close its window"))
            << qPrintable(window->statusBar()->currentMessage());
    }

    form->close();
    ASSERT_TRUE(waitUntil([&] { return !engine->RunMode(); }, kPatience));
}

} // namespace
