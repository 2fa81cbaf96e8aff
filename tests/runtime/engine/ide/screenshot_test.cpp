#include "IdeFixture.h"

#include "runtime/controls/MyLabel.h"
#include "runtime/controls/MyLed.h"
#include "runtime/devices/MySimpleInstallation.h"
#include "runtime/devices/MyTestDevice.h"
#include "runtime/engine/CodeWizard.h"
#include "runtime/engine/EventTable.h"
#include "runtime/engine/Memo.h"
#include "runtime/engine/MyInspector.h"
#include "runtime/engine/ProjectTree.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QTreeWidget>

using namespace quenvaris::runtime;
using namespace quenvaris::platform;

namespace {

QString shotPath(const QString &name)
{
    QDir().mkpath(QStringLiteral(QUENVARIS_SCREENSHOT_DIR));
    return QStringLiteral(QUENVARIS_SCREENSHOT_DIR "/") + name + QStringLiteral(".png");
}

void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

class Screenshots : public IdeFixture
{};

} // namespace

// Renders the inspector, the memo with its completion list, the project tree and a code wizard into
// build/screenshots/ to be looked at.
TEST_F(Screenshots, InspectorMemoAndProjectTree)
{
    startEngine(slPascal);
    registerEventTable();
    auto *device = drop<TMyTestDevice>(formUnit(), "MyTestDevice1");
    auto *plant = drop<TMySimpleInstallation>(formUnit(), "Plant");
    device->SetMyInstallation(plant);
    auto *led = drop<TMyLed>(formUnit(), "MyLed1");
    auto *label = drop<TMyLabel>(formUnit(), "MyLabel1");
    label->setCaption("Temperature");

    TMyIDEInspector inspector;
    engine->SetInspector(&inspector);
    inspector.resize(300, 620);
    inspector.setSelection({label});
    inspector.tree()->expandItem(inspector.rowItem("Font"));
    inspector.show();
    settle();
    inspector.tree()->setCurrentItem(inspector.rowItem("Color"), 1);
    inspector.tree()->editItem(inspector.rowItem("Color"), 1);
    settle();
    EXPECT_TRUE(inspector.grab().save(shotPath("inspector_label")));
    inspector.setSelection({device});
    settle();
    EXPECT_TRUE(inspector.grab().save(shotPath("inspector_device")));
    inspector.ShowEvents();
    inspector.setSelection({led});
    settle();
    EXPECT_TRUE(inspector.grab().save(shotPath("inspector_events")));
    inspector.activateEvent("OnClick");
    settle();

    TMemo memo;
    engine->SetMemo(&memo);
    memo.resize(620, 420);
    memo.show();
    const int heading = int(
        memo.text().left(memo.text().indexOf("procedure MyLed1Click")).count(u'\n'));
    memo.setCursorPosition(heading + 2, 0);
    memo.insert("  ");
    memo.setCursorPosition(heading + 2, 2);
    for (const QChar c : QStringLiteral("MyLed1.")) {
        QKeyEvent press(QEvent::KeyPress, int(c.toUpper().unicode()), Qt::NoModifier, QString(c));
        QApplication::sendEvent(&memo, &press);
    }
    settle();
    ASSERT_FALSE(memo.lastCompletion().isEmpty());
    QPixmap shot = memo.grab();
    // The list is a window of its own: paint it where it stands over the memo.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window != &memo && window->isVisible() && memo.isAncestorOf(window) == false
            && window->inherits("QListWidget")) {
            QPainter painter(&shot);
            painter.drawPixmap(memo.mapFromGlobal(window->mapToGlobal(QPoint(0, 0))),
                               window->grab());
        }
    }
    EXPECT_TRUE(shot.save(shotPath("memo_completion")));

    TMemo basicMemo;
    TIDEProjectFile basicUnit;
    basicUnit.Language = slBasic;
    basicUnit.Script = "#FORM TForm2, Unit2.form\r\n\r\nDIM Count AS Integer\r\n\r\n"
                       "' Counts the clicks\r\nSUB MyLed1Click(Sender)\r\n"
                       "  IF Count > 3 THEN\r\n    Count = 0\r\n  END IF\r\n"
                       "  Count = Count + 1\r\n  Print \"clicked \" & Count\r\nEND SUB\r\n";
    basicMemo.showFile(&basicUnit);
    basicMemo.resize(520, 260);
    basicMemo.markErrorLine(8);
    basicMemo.show();
    settle();
    EXPECT_TRUE(basicMemo.grab().save(shotPath("memo_basic")));

    TZELIDEProjectTree tree;
    engine->MyNewUnit(false);
    engine->SetIDEProjectTree(&tree);
    tree.resize(240, 200);
    tree.show();
    settle();
    EXPECT_TRUE(tree.grab().save(shotPath("project_tree")));

    TCodeWizardForm *wizard = memo.ShowCodeWizard();
    settle();
    EXPECT_TRUE(wizard->grab().save(shotPath("code_wizard")));
}
