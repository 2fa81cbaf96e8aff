// Every event that the form and the palette's controls publish loads from a form file and binds
// in a run; each one that has a moment reaches its handler when the user causes it.
#include "runtime/controls/ControlEvents.h"
#include "runtime/controls/MyLed.h"

#include "platform/core/Component.h"

#include "support/TempDir.h"
#include "support/Waiting.h"

#include "EveryEventProject.h"
#include "RunningProject.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QGestureEvent>
#include <QMimeData>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

using namespace quenvaris::runtime;
using quenvaris::testing::TempDir;
namespace qtest = quenvaris::testing;

namespace {

class EveryEvent : public ::testing::TestWithParam<quenvaris::platform::TScriptLanguage>
{
protected:
    void SetUp() override
    {
        project = qtest::everyEventProject(GetParam());
        ASSERT_TRUE(running.run(qtest::writeEveryEventProject(dir, project)));
        form = running.form;
    }

    QWidget *control(const QString &name) const
    {
        auto *component = form->findComponent(name);
        return component ? qobject_cast<QWidget *>(component->object()) : nullptr;
    }

    // The run's form shown and active, and two widgets that take the focus away from the one
    // used: each other's "elsewhere".
    void activateForm()
    {
        ASSERT_FALSE(form.isNull()) << errors.join('\n').toStdString();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        edit = control(QStringLiteral("MyEdit1"));
        gear = control(QStringLiteral("MyGear1"));
        ASSERT_TRUE(edit && gear);
    }

    TempDir dir;
    qtest::EveryEventProject project;
    qtest::RunningProject running;
    QPointer<TZELScriptForm> form;
    const QStringList &seen = running.output;
    const QStringList &errors = running.errors;
    QWidget *edit = nullptr;
    QWidget *gear = nullptr;
};

// The widget that takes the user's input at the control's centre: the control itself or its
// inner part (the edit's line, the tree's viewport).
QWidget *inputTarget(QWidget *control, QPoint *at)
{
    *at = control->rect().center();
    QWidget *inner = control->childAt(*at);
    if (!inner || quenvaris::platform::Component::fromObject(inner))
        return control;
    *at = inner->mapFrom(control, *at);
    return inner;
}

// What a user does with a control: the mouse, the keyboard, the focus, a context menu, a
// gesture, a drag, a new size.
void useControl(QWidget *control, QWidget *elsewhere)
{
    QPoint at;
    QWidget *target = inputTarget(control, &at);
    const QPointF local(at);
    QEnterEvent enter(local, local, QPointF(target->mapToGlobal(at)));
    QApplication::sendEvent(control, &enter);
    QTest::mouseMove(target, at + QPoint(1, 1));
    QTest::mouseClick(target, Qt::LeftButton, {}, at);
    QTest::mouseDClick(target, Qt::LeftButton, {}, at);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(control, &leave);

    target->setFocus(Qt::TabFocusReason);
    QTest::keyClick(target, Qt::Key_Up);
    QTest::keyClick(target, Qt::Key_A);
    elsewhere->setFocus(Qt::TabFocusReason);

    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &menu);
    QTapGesture tap;
    QGestureEvent gesture({&tap});
    QApplication::sendEvent(control, &gesture);
    QMimeData data;
    data.setText(QStringLiteral("dropped"));
    QDragEnterEvent dragEnter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(control, &dragEnter);
    QDropEvent drop(local, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(control, &drop);
    control->resize(control->width() + 4, control->height() + 2);
}

} // namespace

TEST_P(EveryEvent, EachListedEventLoadsAndEachOneWithAMomentReachesItsHandler)
{
    ASSERT_NO_FATAL_FAILURE(activateForm());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    for (auto it = project.controls.begin(); it != project.controls.end(); ++it) {
        if (it.key() == QLatin1String("Form2"))
            continue;
        QWidget *widget = control(it.key());
        ASSERT_NE(widget, nullptr) << it.key().toStdString();
        useControl(widget, widget == edit ? gear : edit);
    }
    // The lamp's state changes when its item's value arrives.
    auto *led = qobject_cast<TMyLed *>(control(QStringLiteral("MyLed1")));
    ASSERT_NE(led, nullptr);
    led->setChecked(true);

    // The form: input where no control sits, size, paint, another window's activation, hiding.
    const QPoint free(form->width() - 20, form->height() - 10);
    ASSERT_EQ(form->childAt(free), nullptr);
    QTest::mouseMove(form, free);
    QTest::mouseClick(form, Qt::LeftButton, {}, free);
    QTest::mouseDClick(form, Qt::LeftButton, {}, free);
    // A form without KeyPreview hears the keys typed while none of its controls has the focus.
    if (QWidget *focus = form->focusWidget())
        focus->clearFocus();
    QTest::keyClick(form, Qt::Key_B);
    form->resize(form->width() + 10, form->height());
    form->repaint();
    QWidget other;
    other.show();
    other.activateWindow();
    EXPECT_TRUE(qtest::waitUntil([&] { return seen.contains("Form2.OnDeactivate"); }));
    form->hide();
    form->show();
    form->activateWindow();
    EXPECT_TRUE(qtest::waitUntil([&] { return seen.contains("Form2.OnActivate"); }));
    // Closing the form ends the run and frees the form.
    form->close();
    EXPECT_TRUE(qtest::waitUntil([&] { return form.isNull(); }));

    for (auto it = project.controls.begin(); it != project.controls.end(); ++it) {
        QStringList missed;
        for (const ControlEvent &event : publishedControlEvents(it.value())) {
            const QString line = it.key() + QLatin1Char('.') + event.name;
            if (event.moment != EventMoment::Kept && !seen.contains(line))
                missed << event.name;
            if (event.moment == EventMoment::Kept) {
                EXPECT_FALSE(seen.contains(line)) << line.toStdString() << " has no moment";
            }
        }
        EXPECT_TRUE(missed.isEmpty())
            << it.key().toStdString() << " never raised " << missed.join(' ').toStdString();
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// A control disabled by the run hears none of the user's mouse, keys or context menus, though
// every handler is bound; what is not the user's input (its size) still reaches it.
TEST_P(EveryEvent, ADisabledControlRaisesNoHandlerForTheUsersInput)
{
    ASSERT_NO_FATAL_FAILURE(activateForm());
    // The focus is left out: a disabled control never takes it, and disabling the one that has
    // it moves the focus on, which raises OnEnter and OnExit of others.
    const std::set<EventMoment> input{EventMoment::Click,         EventMoment::DblClick,
                                      EventMoment::MouseDown,     EventMoment::MouseUp,
                                      EventMoment::MouseMove,     EventMoment::MouseActivate,
                                      EventMoment::KeyDown,       EventMoment::KeyPress,
                                      EventMoment::KeyUp,         EventMoment::ContextPopup};
    for (auto it = project.controls.begin(); it != project.controls.end(); ++it) {
        if (it.key() == QLatin1String("Form2"))
            continue;
        QWidget *widget = control(it.key());
        ASSERT_NE(widget, nullptr) << it.key().toStdString();
        QWidget *elsewhere = widget == edit ? gear : edit;
        widget->setEnabled(false);
        useControl(widget, elsewhere);
        widget->setEnabled(true);
        bool hasResize = false;
        bool resized = false;
        for (const ControlEvent &event : publishedControlEvents(it.value())) {
            const QString line = it.key() + QLatin1Char('.') + event.name;
            if (input.count(event.moment)) {
                EXPECT_FALSE(seen.contains(line)) << line.toStdString();
            }
            if (event.moment == EventMoment::Resize) {
                hasResize = true;
                resized = seen.contains(line);
            }
        }
        EXPECT_EQ(resized, hasResize) << it.key().toStdString() << " was used at all";
    }
    form->close();
    EXPECT_TRUE(qtest::waitUntil([&] { return form.isNull(); }));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Dialects,
                         EveryEvent,
                         ::testing::Values(quenvaris::platform::slPascal,
                                           quenvaris::platform::slBasic),
                         qtest::dialectCaseName);
