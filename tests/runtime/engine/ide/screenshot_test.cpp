/*
 * Renders IDE widgets to PNG files in a configured screenshot folder and checks that each image
 * carries drawn content. The helpers build file paths, pump the event loop until painting is done,
 * count pixels unlike a rectangle's most common colour, bound the pixels two images differ in, and
 * find an inspector row's value cell. The single test goes through the inspector, the completion
 * list, a marked Basic memo, the project tree and a code wizard in that order. Later steps use the
 * handler and files that earlier steps made.
 */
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

#include "platform/ide/memo/CompletionPopup.h"

#include <QApplication>
#include <QDir>
#include <QHash>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QTreeWidget>

using namespace quenvaris::runtime;
using namespace quenvaris::platform;

namespace {

QString shotPath(const QString &name)
{
    // QUENVARIS_SCREENSHOT_DIR must be a string literal, since it is joined to "/" at compile
    // time; the folder is created on every call.
    QDir().mkpath(QStringLiteral(QUENVARIS_SCREENSHOT_DIR));
    return QStringLiteral(QUENVARIS_SCREENSHOT_DIR "/") + name + QStringLiteral(".png");
}

void settle()
{
    // A fixed five rounds of event processing, so that queued layout and paint events run before a
    // grab.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// Pixels of the rectangle that differ from its most frequent colour: what is drawn on its
// background.
int inkIn(const QImage &image, const QRect &rect)
{
    QHash<QRgb, int> counts;
    const QRect area = rect.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    }
    int background = 0;
    for (const int count : std::as_const(counts))
        background = std::max(background, count);
    // Example: a 10x2 area with 15 pixels of one colour and 5 of others gives 20 - 15 = 5. An area
    // entirely outside the image gives 0.
    return area.width() * area.height() - background;
}

// The smallest rectangle holding every pixel where two pictures of one size differ.
QRect differenceBetween(const QImage &a, const QImage &b)
{
    QRect changed;
    // Only the overlap of the two sizes is compared; each differing pixel grows the rectangle,
    // which stays empty when the images match.
    for (int y = 0; y < std::min(a.height(), b.height()); ++y) {
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y))
                changed |= QRect(x, y, 1, 1);
        }
    }
    return changed;
}

// The value cell of an inspector row, in the inspector's coordinates.
QRect valueCell(TMyIDEInspector &inspector, const QString &row)
{
    QTreeWidget *tree = inspector.tree();
    QRect cell = tree->visualItemRect(inspector.rowItem(row));
    cell.setLeft(tree->columnViewportPosition(1));
    cell.setWidth(tree->columnWidth(1));
    // The row's rectangle comes from the tree; its horizontal extent is replaced by column 1, and
    // it is then moved from viewport coordinates into the inspector's.
    return cell.translated(tree->viewport()->mapTo(&inspector, QPoint(0, 0)));
}

class Screenshots : public IdeFixture
{};

} // namespace

// Renders the inspector, the memo with its completion list, the project tree and a code wizard into
// build/screenshots/ to be looked at, and checks each picture shows what it is taken for.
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
    inspector.show();
    settle();
    // The inspector with nothing selected, the baseline for the first difference check.
    const QImage empty = inspector.grab().toImage();
    inspector.setSelection({label});
    inspector.tree()->expandItem(inspector.rowItem("Font"));
    inspector.show();
    settle();
    inspector.tree()->setCurrentItem(inspector.rowItem("Color"), 1);
    // Opens the Color row's editor so that the shot shows an open edit.
    inspector.tree()->editItem(inspector.rowItem("Color"), 1);
    settle();
    const QImage labelShot = inspector.grab().toImage();
    EXPECT_TRUE(labelShot.save(shotPath("inspector_label")));
    EXPECT_FALSE(differenceBetween(empty, labelShot).isEmpty());
    EXPECT_GT(inkIn(labelShot, valueCell(inspector, "Caption")), 20) << "the caption is drawn";
    inspector.setSelection({device});
    settle();
    const QImage deviceShot = inspector.grab().toImage();
    EXPECT_TRUE(deviceShot.save(shotPath("inspector_device")));
    EXPECT_FALSE(differenceBetween(labelShot, deviceShot).isEmpty());
    EXPECT_GT(inkIn(deviceShot, valueCell(inspector, "Name")), 20) << "the device's name is drawn";
    inspector.ShowEvents();
    inspector.setSelection({led});
    settle();
    const QImage eventsShot = inspector.grab().toImage();
    EXPECT_TRUE(eventsShot.save(shotPath("inspector_events")));
    QRect onClickName = valueCell(inspector, "OnClick");
    // Moved to the left edge and given column 0's width, the cell becomes the OnClick row's name
    // cell.
    onClickName.moveLeft(0);
    onClickName.setWidth(inspector.tree()->columnWidth(0));
    EXPECT_GT(inkIn(eventsShot, onClickName), 20) << "the LED's events are listed";
    // Creates the MyLed1Click handler that the memo section below types into.
    inspector.activateEvent("OnClick");
    settle();

    TMemo memo;
    engine->SetMemo(&memo);
    memo.resize(620, 420);
    memo.show();
    // Counts the newlines before the heading, giving its 0-based line; heading + 2 is a line
    // inside the handler's body.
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
    const QImage plainMemo = shot.toImage();
    // The list is a window of its own: paint it where it stands over the memo.
    int lists = 0;
    // The completion list is a top-level window rather than a child of the memo, so it is painted
    // onto the memo's image at its position, mapped through global coordinates.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window != &memo && window->isVisible() && memo.isAncestorOf(window) == false
            && qobject_cast<CompletionPopup *>(window)) {
            QPainter painter(&shot);
            painter.drawPixmap(memo.mapFromGlobal(window->mapToGlobal(QPoint(0, 0))),
                               window->grab());
            ++lists;
        }
    }
    EXPECT_EQ(lists, 1) << "one completion list on screen";
    EXPECT_TRUE(shot.save(shotPath("memo_completion")));
    // Where the composite differs from the plain memo is taken as the list's area.
    const QRect list = differenceBetween(plainMemo, shot.toImage());
    EXPECT_GT(inkIn(shot.toImage(), list), 50) << "the list's names are drawn";

    TMemo basicMemo;
    // A standalone file outside the engine's project, shown directly in its own memo.
    TIDEProjectFile basicUnit;
    basicUnit.Language = slBasic;
    basicUnit.Script = "#FORM TForm2, Unit2.form\r\n\r\nDIM Count AS Integer\r\n\r\n"
                       "' Counts the clicks\r\nSUB MyLed1Click(Sender)\r\n"
                       "  IF Count > 3 THEN\r\n    Count = 0\r\n  END IF\r\n"
                       "  Count = Count + 1\r\n  Print \"clicked \" & Count\r\nEND SUB\r\n";
    basicMemo.showFile(&basicUnit);
    basicMemo.resize(520, 260);
    basicMemo.show();
    basicMemo.setCursorPosition(7, 0); // where the mark puts it: only the mark differs
    settle();
    const QImage unmarked = basicMemo.grab().toImage();
    // The mark counts lines from 1, so 8 is the line at index 7 where the cursor already stands.
    basicMemo.markErrorLine(8);
    settle();
    const QImage marked = basicMemo.grab().toImage();
    EXPECT_TRUE(marked.save(shotPath("memo_basic")));
    // The mark changes the eighth line and nothing else.
    const int top = int(basicMemo.SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION,
                                                0,
                                                basicMemo.positionFromLineIndex(7, 0)));
    const int height = basicMemo.textHeight(7);
    const QRect change = differenceBetween(unmarked, marked)
                             .translated(-basicMemo.viewport()->mapTo(&basicMemo, QPoint(0, 0)));
    EXPECT_FALSE(change.isEmpty());
    EXPECT_GE(change.top(), top - 1) << change.top() << " " << top;
    EXPECT_LE(change.bottom(), top + height) << change.bottom() << " " << top + height;

    TZELIDEProjectTree tree;
    // Added before the tree is attached, so the tree shows three files.
    engine->MyNewUnit(false);
    engine->SetIDEProjectTree(&tree);
    tree.resize(240, 200);
    tree.show();
    settle();
    const QImage treeShot = tree.grab().toImage();
    EXPECT_TRUE(treeShot.save(shotPath("project_tree")));
    // The project and each of its files is a drawn row (picture and name).
    const QPoint viewport = tree.viewport()->mapTo(&tree, QPoint(0, 0));
    EXPECT_GT(inkIn(treeShot, tree.visualRect(tree.projectNode()).translated(viewport)), 40);
    for (int i = 0; i < engine->GetFileCount(); ++i)
        EXPECT_GT(inkIn(treeShot, tree.visualRect(tree.fileNode(i)).translated(viewport)), 40)
            << "file " << i;

    // Opened from the first memo, which holds the Pascal form unit. It must differ from its
    // background in more than one fiftieth of its pixels.
    TCodeWizardForm *wizard = memo.ShowCodeWizard();
    settle();
    const QImage wizardShot = wizard->grab().toImage();
    EXPECT_TRUE(wizardShot.save(shotPath("code_wizard")));
    EXPECT_GT(inkIn(wizardShot, wizardShot.rect()), wizardShot.width() * wizardShot.height() / 50)
        << "the wizard draws its contents, not an empty window";
}
