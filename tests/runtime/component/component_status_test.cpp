/*
 * Tests TIDEComponentStatus, which holds a component's current run operation and notify text and
 * reports each change. In tests that create a FakeRunContext, every report lands in its reports
 * list, carrying the operation and any text. The role-query test builds a real TZELIDEComponent to
 * show that interfaces asked of the status are answered by the object controlling it.
 */
#include "runtime/component/ComponentStatus.h"
#include "runtime/component/MyIDEComponent.h"

#include "support/FakeRunContext.h"

#include <gtest/gtest.h>

using namespace quenvaris::runtime;
using quenvaris::testing::FakeRunContext;

TEST(ComponentStatus, AFreshStatusHoldsClosedFormAndNoText)
{
    QObject controller;
    // The QObject passed in is the status's controller; the role-query test below shows that
    // queries on the status are routed to it.
    TIDEComponentStatus status(&controller);
    EXPECT_EQ(status.GetRunOperation(), ropClosedForm);
    EXPECT_EQ(status.GetCurrentOperation(), ropClosedForm);
    EXPECT_TRUE(status.GetNotifyInformation().isEmpty());
}

TEST(ComponentStatus, EverySetReportsEvenWhenTheValueIsUnchanged)
{
    FakeRunContext run;
    QObject controller;
    TIDEComponentStatus status(&controller);
    status.SetRunOperation(ropComponentCreated);
    status.SetRunOperation(ropComponentCreated);
    // Two reports arrive, so setting an unchanged operation is not filtered out.
    ASSERT_EQ(run.reports.size(), 2u);
    EXPECT_EQ(run.reports[1].operation, ropComponentCreated);
}

TEST(ComponentStatus, ATextReportsMessageAndReplacesTheOperation)
{
    FakeRunContext run;
    QObject controller;
    TIDEComponentStatus status(&controller);
    status.SetRunOperation(ropComponentCreated);
    status.SetNotifyInformation(QStringLiteral("Connected"));
    status.SetNotifyInformation(QStringLiteral("Connected"));
    // One operation and two identical texts give three reports, and the text turns the current
    // operation into ropMessage.
    ASSERT_EQ(run.reports.size(), 3u);
    EXPECT_EQ(run.reports[2].operation, ropMessage);
    EXPECT_EQ(run.reports[2].text, "Connected");
    EXPECT_EQ(status.GetRunOperation(), ropMessage);
}

TEST(ComponentStatus, RoleQueriesOnTheStatusAreAnsweredByItsController)
{
    FakeRunContext run;
    auto *component = quenvaris::platform::createComponent<TZELIDEComponent>(nullptr);
    IIDEComponentStatus *status = component->status();
    // The status itself answers nothing here; the component that owns it returns itself for these
    // roles.
    auto *expose = statusSupports<IExposeInternalComponent>(status);
    ASSERT_NE(expose, nullptr);
    EXPECT_EQ(expose->GetInternalComponent(), component);
    auto *uid = statusSupports<IZELDIDEComponentUID>(status);
    ASSERT_NE(uid, nullptr);
    EXPECT_EQ(uid->GetGUIDSource(), component->GetGUIDSource());
    // The component's own role delegates to the same status object.
    auto *own = quenvaris::platform::supports<IIDEComponentStatus>(component);
    ASSERT_NE(own, nullptr);
    own->SetNotifyInformation(QStringLiteral("x"));
    EXPECT_EQ(status->GetNotifyInformation(), "x");
    // Created with no owner, so it must be freed by hand.
    component->free();
}

TEST(ComponentStatus, NoEngineMeansReportsGoNowhere)
{
    QObject controller;
    TIDEComponentStatus status(&controller);
    status.SetNotifyInformation(QStringLiteral("alone"));
    // No FakeRunContext exists in this test, yet the state still changes to ropMessage.
    EXPECT_EQ(status.GetRunOperation(), ropMessage);
}
