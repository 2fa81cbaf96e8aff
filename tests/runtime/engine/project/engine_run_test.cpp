/*
 * Tests running a project whose main unit is a C++ runner the fixture supplies instead of a
 * script. SetUp creates the engine and hooks its status, finish and runner callbacks. The runner
 * creates a form owned by the application, puts a RunDevice on it and shows it. Each test starts a
 * run with RunMyProject, closes a form and pumps the event loop, because the run ends only after
 * the close handling returns. TearDown frees the engine and expects GetMyEngine to answer nullptr
 * afterwards.
 */
#include "runtime/component/MyIDEComponent.h"
#include "runtime/engine/EngineInstance.h"
#include "runtime/engine/MyApplication.h"
#include "runtime/engine/MyEngine.h"
#include "runtime/engine/ScriptForm.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace quenvaris::runtime;
using quenvaris::platform::createComponent;

namespace {

// A bare component whose own Q_OBJECT meta-object makes it appear as "RunDevice" in the status
// log.
class RunDevice : public TZELIDEComponent
{
    Q_OBJECT
public:
    // Q_INVOKABLE lets Qt's meta-object system construct it as well as direct code.
    Q_INVOKABLE RunDevice() = default;
};

// Runs without a script: the main unit's work (a form owned by the application, shown) is done
// by the runner the test gives the engine.
class EngineRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine = static_cast<TMyIDEEngine *>(CreateMyEngine(nullptr));
        // Each status the engine reports becomes one log line of operation and class name, such as
        // "ropComponentCreated RunDevice".
        engine->SetOnRunningInformation([this](IIDEComponentStatus *s) {
            QObject *behind = statusController(s);
            log << QStringLiteral("%1 %2").arg(QLatin1String(runOperationName(s->GetRunOperation())),
                                               quenvaris::platform::Component::classNameOf(behind->metaObject()));
        });
        // Counts the runs that finished; each test expects exactly one increment per run.
        engine->SetOnAppFinished([this](QObject *) {
            ++finished;
            log << QStringLiteral("OnAppFinished");
        });
        // Brackets the form's creation in scripterRunningChanged(true/false). The form is parented
        // to the application, so closing it ends the run.
        engine->MainUnitRunner = [this](TMyIDEEngine *e, TMyApplication *app) {
            e->scripterRunningChanged(true);
            form = createComponent<TZELScriptForm>(app);
            form->makeRunTimeForm();
            createComponent<RunDevice>(form);
            form->Show();
            e->scripterRunningChanged(false);
        };
    }
    void TearDown() override
    {
        // Freeing the engine must also clear the global engine, which the next test's
        // CreateMyEngine relies on.
        engine->free();
        EXPECT_EQ(GetMyEngine(), nullptr);
    }

    TMyIDEEngine *engine = nullptr;
    TZELScriptForm *form = nullptr;
    QStringList log;
    int finished = 0;
};

} // namespace

TEST_F(EngineRun, ClosingTheMainFormEndsTheRunOnceAfterTheCloseHandling)
{
    EXPECT_FALSE(engine->RunMode());
    engine->RunMyProject(rmExternally);
    EXPECT_TRUE(engine->RunMode());
    form->close();
    // close() alone leaves the run going; the release waits for the event loop.
    EXPECT_EQ(finished, 0) << "released only after the close handling";
    QCoreApplication::processEvents();
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(engine->RunMode());
    // OnAppFinished comes after RunDevice is destroyed but before the application's
    // ropComponentDestroyed.
    const QStringList expected{
        "ropApplicationCreated TMyApplication", "ropAppStarting TMyIDEEngine",
        "ropComponentCreating RunDevice",       "ropComponentCreated RunDevice",
        "ropClosedForm TZELScriptForm",         "ropAppFinishing TMyApplication",
        "ropComponentDestroying TMyApplication", "ropComponentDestroying RunDevice",
        "ropComponentDestroyed RunDevice",      "OnAppFinished",
        "ropComponentDestroyed TMyApplication"};
    EXPECT_EQ(log, expected);
}

TEST_F(EngineRun, AFormOfAnotherOwnerDoesNotEndTheRunAndASecondRunStartsFresh)
{
    engine->RunMyProject(rmExternally);
    // A form with no owner is not the application's, so closing it must leave the run going.
    auto *other = createComponent<TZELScriptForm>(nullptr);
    other->makeRunTimeForm();
    other->Show();
    other->close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(engine->RunMode());
    EXPECT_EQ(finished, 0);
    other->free();
    form->close();
    // The first close already scheduled the release, so this second one has no application to
    // release and adds no extra finish.
    form->close(); // a second close finds no application to release
    QCoreApplication::processEvents();
    EXPECT_EQ(finished, 1);

    // The new run gets a new application and, through the runner, a new form, so this close raises
    // finished to 2.
    engine->RunMyProject(rmExternally);
    EXPECT_NE(engine->currentApplication(), nullptr);
    form->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(finished, 2);
}

TEST_F(EngineRun, ASecondFormOwnedByTheApplicationEndsTheRunToo)
{
    engine->RunMyProject(rmExternally);
    auto *second = createComponent<TZELScriptForm>(engine->currentApplication());
    second->makeRunTimeForm();
    second->Show();
    second->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(engine->RunMode());
}

TEST_F(EngineRun, ARefusingOnCloseStillEndsTheRun)
{
    engine->RunMyProject(rmExternally);
    // caNone refuses the close, yet the run still finishes once.
    form->OnClose = [](QObject *, int &action) { action = TZELScriptForm::caNone; };
    form->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(finished, 1);
}

TEST_F(EngineRun, AMainUnitThatFailsEndsTheRunCleanly)
{
    engine->MainUnitRunner = [](TMyIDEEngine *e, TMyApplication *) {
        e->scripterRunningChanged(true);
        throw std::runtime_error("Unit1, line 3: Undeclared identifier: Foo");
    };
    // The runner's exception escapes RunMyProject, but the run has still been finished and the
    // application cleared.
    EXPECT_THROW(engine->RunMyProject(rmExternally), std::runtime_error);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(engine->RunMode());
    EXPECT_EQ(engine->currentApplication(), nullptr);
    // After a failed run the engine can run again, or it has no main unit to run.
    EXPECT_TRUE(engine->CanRun() || engine->GetMainUnit() == nullptr);
}

TEST_F(EngineRun, CreateMyEngineAnswersTheFirstEngine)
{
    auto *owner = createComponent<quenvaris::platform::TComponent>(nullptr);
    // Another owner gets the engine that already exists, not a second one.
    EXPECT_EQ(CreateMyEngine(owner), static_cast<IMyEngine *>(engine));
    owner->free();
}

#include "engine_run_test.moc"
