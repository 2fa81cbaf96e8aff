/*
 * Tests the recent-projects list and the demo-projects menu against a scratch settings file and a
 * real QMenu. The fixture sends each opened file through Add and then SaveToIni, as the studio
 * does, and reads stored entries back by the key File<n> in section MRU. The captions helper reads
 * the menu's action texts from top to bottom. The tests check entry order and numbering, the
 * nine-entry cap, loading up to the first missing key, lowering the limit, ampersand escaping, and
 * the demo menu's listing of .IoT files found below a folder.
 */
#include "studio/MRUfiles.h"

#include "platform/ini/IniFile.h"

#include "support/TempDir.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>

#include <gtest/gtest.h>

using namespace quenvaris::studio;
using quenvaris::platform::IniFile;
using quenvaris::testing::TempDir;

namespace {

// Action texts in menu order, top first, so one comparison checks both the order and the
// accelerator prefix.
QStringList captions(const QMenu &menu)
{
    QStringList list;
    for (const QAction *a : menu.actions())
        list << a->text();
    return list;
}

class RecentProjects : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ini = temp.file(QStringLiteral("QuenvarisStudio.ini"));
        // Captions then carry the bare file name, as the expected "&3 A.IoT" shows, not the whole
        // path.
        recent.SetFullPath(false);
        recent.SetMenuItem(&menu);
        // Records the path each menu entry hands back when clicked, so a test can tell which file
        // an entry stands for.
        recent.OnMenuItem = [this](QObject *, const QString &file) { chosen << file; };
    }
    // What the studio does after each opening.
    void opened(const QString &file)
    {
        recent.Add(file);
        recent.SaveToIni(ini, QStringLiteral("MRU"));
    }
    QString stored(int n) const
    {
        return IniFile::load(ini).readString(QStringLiteral("MRU"), QStringLiteral("File%1").arg(n));
    }

    TempDir temp;
    QString ini;
    QMenu menu;
    TMRUFiles recent;
    QStringList chosen;
};

TEST_F(RecentProjects, NewestIsFile1AndTheBottomEntryNumberedOne)
{
    opened("/p/A/A.IoT");
    opened("/p/B/B.IoT");
    opened("/p/C/C.IoT");
    EXPECT_EQ(stored(1), "/p/C/C.IoT");
    EXPECT_EQ(stored(2), "/p/B/B.IoT");
    EXPECT_EQ(stored(3), "/p/A/A.IoT");
    // The oldest entry is on top with &3 and the newest at the bottom with &1, the reverse of the
    // stored File1..File3 order.
    EXPECT_EQ(captions(menu), QStringList({"&3 A.IoT", "&2 B.IoT", "&1 C.IoT"}));
    menu.actions().front()->trigger();
    EXPECT_EQ(chosen, QStringList({"/p/A/A.IoT"}));

    // This differs from /p/B/B.IoT only in letter case, so the old entry is dropped and this
    // spelling goes first; the count stays three.
    opened("/P/b/b.iot"); // the same file, written otherwise
    EXPECT_EQ(recent.Files(), QStringList({"/P/b/b.iot", "/p/C/C.IoT", "/p/A/A.IoT"}));
}

TEST_F(RecentProjects, KeepsNineAndLoadsUpToTheFirstGap)
{
    for (int i = 1; i <= 10; ++i)
        opened(QStringLiteral("/p/%1.IoT").arg(i));
    EXPECT_EQ(stored(1), "/p/10.IoT");
    EXPECT_EQ(stored(9), "/p/2.IoT");
    EXPECT_FALSE(IniFile::load(ini).valueExists(QStringLiteral("MRU"), QStringLiteral("File10")));

    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // File3 is missing, so loading stops after File2 and y is never read; X differs from x only in
    // case, so it counts as the same file, leaving one entry.
    file.write("[MRU]\r\nFile1=x\r\nFile2=X\r\nFile4=y\r\n");
    file.close();
    recent.LoadFromIni(ini, QStringLiteral("MRU"));
    EXPECT_EQ(recent.Files(), QStringList({"x"}));

    // A missing settings file empties the list instead of keeping the entries loaded before.
    recent.LoadFromIni(temp.file(QStringLiteral("missing.ini")), QStringLiteral("MRU"));
    EXPECT_TRUE(recent.Files().isEmpty());
}

TEST_F(RecentProjects, LoweringTheLimitKeepsTheNewestAndAmpersandsShowAsThemselves)
{
    for (int i = 1; i <= 9; ++i)
        opened(QStringLiteral("/p/%1.IoT").arg(i));
    // Nine entries cut to five keep the newest, 9 down to 5; 1 to 4 go.
    recent.SetMaxEntries(5);
    EXPECT_EQ(recent.Files().size(), 5);
    EXPECT_EQ(recent.Files().front(), "/p/9.IoT");
    EXPECT_EQ(recent.Files().back(), "/p/5.IoT");

    // A literal & is doubled in the caption so the menu shows it instead of taking it as an
    // accelerator mark.
    opened("/p/R&D.IoT");
    EXPECT_EQ(captions(menu).back(), "&1 R&&D.IoT");
}

TEST(DemoProjects, EveryProjectBelowTheFolderInAStableOrderShownUpsideDown)
{
    TempDir temp;
    const QString demos = temp.file(QStringLiteral("demos"));
    // Nested folders and a non-.IoT file: only the three .IoT files, at any depth, become entries.
    for (const char *path : {"b/b.IoT", "a.IoT", "c/notes.txt", "c/C.IoT"}) {
        const QString full = demos + QLatin1Char('/') + QLatin1String(path);
        QDir().mkpath(QFileInfo(full).absolutePath());
        QFile f(full);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QMenu menu;
    TDemoFilesMenu menuBuilder;
    menuBuilder.SetFullPath(false);
    menuBuilder.SetMenuItem(&menu);
    menuBuilder.LoadFromDir(demos);
    // The paths a.IoT, b/b.IoT and c/C.IoT appear in reverse of that order.
    EXPECT_EQ(captions(menu), QStringList({"C.IoT", "b.IoT", "a.IoT"}));
    // A folder that does not exist clears the entries the menu held before.
    menuBuilder.LoadFromDir(temp.file(QStringLiteral("none")));
    EXPECT_TRUE(menu.actions().isEmpty());
}

} // namespace
