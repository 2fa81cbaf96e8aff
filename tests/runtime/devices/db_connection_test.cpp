/*
 * Tests an SQLite-backed database connection component as it is read from a form and then switched
 * on and off. The load helper works like the form reader. It attaches counters to the connected
 * and disconnected events, then sets the file and, optionally, a stored Connected value between
 * beginLoading and loaded. The connection therefore acts only when loading ends. Run mode in the
 * fake run context decides whether that step opens anything, and texts collects the plain message
 * reports the connection makes on the way.
 */
#include "SqliteItemStore.h"

#include "support/FakeRunContext.h"
#include "support/TempDir.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace quenvaris::runtime;
namespace platform = quenvaris::platform;
namespace qtest = quenvaris::testing;

namespace {

class DBConnection : public ::testing::Test
{
protected:
    // Paths that tests build with temp.file live under this base path, which ends in a separator;
    // each test gets a fresh temporary directory.
    void SetUp() override { run.basePath = temp.path() + QLatin1Char('/'); }

    // Reads a connection as the form reader would, with a stored Connected value.
    qtest::SqliteItemStore *load(const QString &file,
                                 bool storedConnected = false,
                                 bool allowConnect = true)
    {
        // Created without an owner, so every test must free the connection itself.
        auto *db = platform::createComponent<qtest::SqliteItemStore>(nullptr);
        db->setName(QStringLiteral("DB1"));
        db->allowConnect = allowConnect;
        // The handlers are attached before loading so that events raised inside loaded() are
        // counted too.
        db->OnConnected().add([this](IZELCustomDBConnection *) { ++connectedEvents; });
        db->OnDisconnected().add([this](IZELCustomDBConnection *) { ++disconnectedEvents; });
        db->beginLoading();
        db->setFile(file);
        // Inside the loading bracket this only records the stored value; the design-time test
        // shows it opens no file by itself.
        if (storedConnected)
            db->SetConnected(true);
        // loaded() acts on the stored value and the run mode, so the outcome is settled by the
        // time load returns.
        db->loaded();
        return db;
    }
    std::vector<QString> texts() const
    {
        std::vector<QString> result;
        for (const auto &report : run.reports) {
            // Only ropMessage reports are kept, in the order made, so tests can compare the exact
            // sequence of progress texts.
            if (report.operation == ropMessage)
                result.push_back(report.text);
        }
        return result;
    }

    qtest::TempDir temp;
    qtest::FakeRunContext run;
    int connectedEvents = 0;
    int disconnectedEvents = 0;
};

TEST_F(DBConnection, AtDesignTimeAStoredConnectedOpensNothing)
{
    auto *db = load(temp.file(QStringLiteral("design.db")), true);
    EXPECT_FALSE(db->GetConnected());
    // Opening an SQLite file creates it, so its absence shows that no open was attempted.
    EXPECT_FALSE(QFileInfo::exists(temp.file(QStringLiteral("design.db"))));
    EXPECT_TRUE(texts().empty());
    EXPECT_EQ(connectedEvents, 0);
    // At design time loading still raises one disconnected event and no connected one.
    EXPECT_EQ(disconnectedEvents, 1);
    db->free();
}

TEST_F(DBConnection, InARunItConnectsAndReportsEachStep)
{
    run.runMode = true;
    auto *db = load(temp.file(QStringLiteral("run.db")));
    EXPECT_TRUE(db->GetConnected());
    EXPECT_EQ(texts(),
              (std::vector<QString>{"Trying to connect",
                                    "Connected to database",
                                    "Checking DB Structure"}));
    EXPECT_EQ(connectedEvents, 1);
    EXPECT_EQ(db->GetValue(QStringLiteral("DriverID")), QStringLiteral("SQLite"));
    // An unknown key yields a null QString rather than an error.
    EXPECT_EQ(db->GetValue(QStringLiteral("Missing")), QString());
    db->free();
}

TEST_F(DBConnection, APathThatCannotBeOpenedIsReportedAndLoadingGoesOn)
{
    run.runMode = true;
    // The folder does not exist, so the open fails; during loading the failure becomes a message
    // and load still returns the component.
    auto *db = load(temp.file(QStringLiteral("no/such/folder/x.db")));
    EXPECT_FALSE(db->GetConnected());
    const auto t = texts();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0], QStringLiteral("Trying to connect"));
    EXPECT_TRUE(t[1].startsWith(QStringLiteral("Error connecting to database EDatabaseError error "
                                               "raised, with message : ")))
        << t[1].toStdString();
    // The sum is checked so that neither event is raised in either direction.
    EXPECT_EQ(connectedEvents + disconnectedEvents, 0) << "a failed open raises neither event";
    db->free();
}

TEST_F(DBConnection, WhenCanConnectRefusesItDoesNotClaimToBeConnected)
{
    run.runMode = true;
    // allowConnect false makes the component refuse in its can-connect step, which is reported as
    // not connected and raises the disconnected event.
    auto *db = load(temp.file(QStringLiteral("refused.db")), false, false);
    EXPECT_FALSE(db->GetConnected());
    EXPECT_EQ(texts(), (std::vector<QString>{"Trying to connect", "Not connected to database"}));
    EXPECT_EQ(disconnectedEvents, 1);
    db->free();
}

TEST_F(DBConnection, SettingConnectedOutsideLoadingPassesTheFailureOn)
{
    auto *db = platform::createComponent<qtest::SqliteItemStore>(nullptr);
    db->setFile(temp.file(QStringLiteral("no/such/folder/x.db")));
    // Outside loading, the EDatabaseError from a failed open reaches the caller instead of a
    // report, and a later good path still connects.
    EXPECT_THROW(db->SetConnected(true), EDatabaseError);
    db->setFile(temp.file(QStringLiteral("ok.db")));
    db->SetConnected(true);
    EXPECT_TRUE(db->GetConnected());
    db->SetConnected(false);
    EXPECT_FALSE(db->GetConnected());
    db->free();
}

} // namespace
