// The studio on a real (virtual) X display, where windows stack: the run's form stays in
// sight of a user who turns back to the studio.
#include "InputProject.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

using namespace quenvaris;

namespace {

using quenvaris::testing::waitUntil;

// The top-level window the display shows at a point of the screen.
QWidget *shownAt(QPoint global)
{
    return QApplication::topLevelAt(global);
}

// A click on the studio, as a window manager answers it: the studio comes on top and takes
// the keyboard. The run's form, which the maximised studio would hide, goes back on top of it.
TEST(StudioStacking, AClickOnTheStudioDuringARunLeavesTheRunsFormOnTop)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X display (xvfb-run)";
    quenvaris::testing::StudioSession studio;
    ASSERT_TRUE(studio.start(QSize(1280, 1024)));
    studio.window->move(0, 0);
    ASSERT_TRUE(quenvaris::testing::openInputProject(studio));
    runtime::TZELScriptForm *form = quenvaris::testing::runInStudio(studio);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    const QPoint middle = form->mapToGlobal(form->rect().center());
    ASSERT_TRUE(waitUntil([&] { return shownAt(middle) == form; }));

    studio.window->raise();
    studio.window->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == studio.window; }));
    EXPECT_TRUE(waitUntil([&] { return shownAt(middle) == form; }))
        << "the studio covers the running form";
    EXPECT_EQ(QApplication::activeWindow(), studio.window) << "the studio keeps the keyboard";

    form->close();
    ASSERT_TRUE(waitUntil([&] { return !studio.engine->RunMode(); }, studio.patience));
}

} // namespace
