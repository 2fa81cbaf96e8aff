/*
 * Drives the form designer through its on-screen surface as a user would. Palette buttons arm a
 * class, and clicks and drags on the layer over the form place, move, resize and band-select
 * components. Each of these snaps to an 8-pixel grid by rounding to the nearest point, and keys
 * nudge, cycle and delete. Modal dialogs for tab order and options are worked from zero-delay
 * timers that fire inside their own event loops. Several tests read pixels of grabbed images and
 * save screenshots, and the title bar helpers draw a bar through the style to measure how much of
 * a dialog's title shows.
 */
#include "DesignSurfaceFixture.h"

#include "runtime/engine/PaletteBitmaps.h"

#include "platform/ide/palette/PaletteToolbar.h"
#include "platform/ide/designer/DesignOverlay.h"
#include "platform/ide/designer/FormDesigners.h"
#include "platform/ide/designer/FormDesignControl.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTimer>
#include <QFileInfo>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace quenvaris;
using platform::Component;
using platform::TIDEFormDesigner;

namespace {

using quenvaris::testing::DesignSurface;

TEST_F(DesignSurface, ThePaletteShowsItsPagesWithPicturesAndHints)
{
    const QStringList pages = palette->pages();
    // Installation must be the first page, and comparing the list's size with that of its set
    // checks that no page name repeats.
    EXPECT_EQ(pages.front(), "Installation");
    EXPECT_EQ(pages.size(), QSet<QString>(pages.begin(), pages.end()).size());
    QToolButton *led = palette->button("Standard Visual Controls", "TMyLed");
    ASSERT_NE(led, nullptr);
    EXPECT_FALSE(led->icon().isNull());
    EXPECT_TRUE(led->toolTip().startsWith("Component: TMyLed"));
}

// Pages come in the order of their first entry; a class on two pages has a button on each.
TEST_F(DesignSurface, AClassOnTwoPagesHasAButtonOnEach)
{
    const QMetaObject *led = classNamed("TMyLed");
    const QMetaObject *gear = classNamed("TMyGear");
    // Four entries, two of them for a page that already exists: Lamps and lamps fall together
    // under the first spelling. Each page keeps its classes in entry order, so Lamps gets led then
    // gear and Dials gets gear then led.
    palette->rebuild({{"Lamps", led}, {"Dials", gear}, {"lamps", gear}, {"Dials", led}});
    EXPECT_EQ(palette->pages(), (QStringList{"Lamps", "Dials"}));
    EXPECT_EQ(palette->classesOn("Lamps"), (QList<const QMetaObject *>{led, gear}));
    EXPECT_EQ(palette->classesOn("Dials"), (QList<const QMetaObject *>{gear, led}));
    QToolButton *first = palette->button("Lamps", "TMyGear");
    QToolButton *second = palette->button("Dials", "TMyGear");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    // Clicking a palette button arms its class for the next click on the surface.
    QTest::mouseClick(palette->button("Lamps", "TMyLed"), Qt::LeftButton);
    EXPECT_EQ(palette->armedClass(), led);
    // A hint set by class name reaches the gear's button on the Dials page too, not only the first
    // one found.
    palette->setButtonHint("TMyGear", "a dial");
    EXPECT_EQ(second->toolTip(), "a dial");
}

TEST_F(DesignSurface, AClickAfterChoosingAPaletteButtonPlacesTheComponentOnTheGrid)
{
    clickPalette("Standard Visual Controls", "TMyLed");
    EXPECT_NE(palette->armedClass(), nullptr);
    // The click point snaps to the nearest multiple of 8 on each axis, so 37 becomes 40 and 45
    // becomes 48.
    QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(37, 45));
    Component *led = named("MyLed1");
    ASSERT_NE(led, nullptr);
    EXPECT_EQ(TIDEFormDesigner::bounds(led).topLeft(), QPoint(40, 48));
    EXPECT_EQ(palette->armedClass(), nullptr) << "the pointer is back";
    EXPECT_TRUE(designer->isSelected(led));

    // Drawn with the mouse, a control takes the drawn rectangle.
    clickPalette("Standard Visual Controls", "TMyPanel");
    // Both corners round to the grid: 100 to 104 on each axis, 260 to 264 and 180 to 184, so the
    // panel is 160 by 80.
    drag({100, 100}, {260, 180});
    EXPECT_EQ(boundsOf("MyPanel1"), QRect(104, 104, 160, 80)) << "both corners on the grid";

    // A windowless component lands where it was dropped, also on a control.
    clickPalette("Devices", "TMyTestDevice");
    // 150 rounds to 152 and 130 to 128. The device keeps that snapped drop point as its design
    // position even though the point lies on the panel drawn above.
    QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(150, 130));
    Component *device = named("MyTestDevice1");
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->designPosition(), QPoint(152, 128));
}

TEST_F(DesignSurface, ControlsPlacedOnAPanelBelongToIt)
{
    place("TMyPanel", {8, 8, 240, 160});
    clickPalette("Standard Visual Controls", "TMyLabel");
    // The click at 60,60 is 52,52 inside the panel at 8,8, and that snaps to 56,56 in the panel's
    // own coordinates.
    QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(60, 60));
    auto *label = qobject_cast<QWidget *>(named("MyLabel1")->object());
    EXPECT_EQ(label->parentWidget(), named("MyPanel1")->object());
    EXPECT_EQ(label->pos(), QPoint(56, 56)) << "on the panel's grid";
}

TEST_F(DesignSurface, DragMovesKeysMoveAndResizeDeleteRemoves)
{
    place("TMyPanel", {40, 40, 80, 16});
    place("TMyPanel", {40, 80, 80, 16});
    // Clearing the selection leaves the drag below to pick up only the panel under its start
    // point, MyPanel1.
    designer->clearSelection();
    // The drag moves by 23,13 and takes the panel to 63,53, which snaps to 64,56.
    drag({50, 45}, {73, 58});
    EXPECT_EQ(boundsOf("MyPanel1").topLeft(), QPoint(64, 56)) << "moved onto the grid";
    EXPECT_EQ(boundsOf("MyPanel2").topLeft(), QPoint(40, 80)) << "the other stays";

    // A plain arrow key moves by one pixel without snapping (64 to 65). Shift with an arrow grows
    // the size by one instead (16 to 17).
    QTest::keyClick(layer, Qt::Key_Right);
    EXPECT_EQ(boundsOf("MyPanel1").topLeft(), QPoint(65, 56));
    QTest::keyClick(layer, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(boundsOf("MyPanel1").size(), QSize(80, 17));

    // Shift-click adds to the selection; a drag then moves both.
    QTest::mouseClick(layer, Qt::LeftButton, Qt::ShiftModifier, QPoint(50, 85));
    // The shift-click at 50,85 hits MyPanel2, which spans 40,80 to 119,95, and keeps MyPanel1
    // selected.
    EXPECT_EQ(designer->selectedNames(), (QStringList{"MyPanel1", "MyPanel2"}));
    // The drag starts on MyPanel1, now at 65,56. Its 0,16 move gives 65,72, which snaps to 64,72.
    // MyPanel2 is shifted by the same -1,16 that the grabbed panel really moved, from 40,80 to
    // 39,96.
    drag({70, 60}, {70, 76});
    EXPECT_EQ(boundsOf("MyPanel1").topLeft(), QPoint(64, 72)) << "the grabbed one on the grid";
    EXPECT_EQ(boundsOf("MyPanel2").topLeft(), QPoint(39, 96)) << "the other keeps its distance";

    // With two selected, Tab picks the first in order, and Shift-Tab from there wraps round to the
    // last.
    QTest::keyClick(layer, Qt::Key_Tab);
    EXPECT_EQ(designer->selectedNames(), QStringList{"MyPanel1"}) << "Tab starts at the first";
    QTest::keyClick(layer, Qt::Key_Backtab);
    EXPECT_EQ(designer->selectedNames(), QStringList{"MyPanel2"}) << "and goes round";
    designer->selectNames({"MyPanel1", "MyPanel2"});
    QTest::keyClick(layer, Qt::Key_Delete);
    EXPECT_EQ(named("MyPanel1"), nullptr);
    EXPECT_EQ(named("MyPanel2"), nullptr);
    // Undo through the engine must restore the deleted panels.
    engine->UndoDesigner();
    EXPECT_NE(named("MyPanel1"), nullptr);
}

TEST_F(DesignSurface, AGrabHandleResizesAndABandSelects)
{
    place("TMyPanel", {40, 40, 100, 60});
    const QRect before = boundsOf("MyPanel1");
    // The bottom right handle.
    drag(before.bottomRight() + QPoint(1, 1), before.bottomRight() + QPoint(41, 21));
    EXPECT_EQ(boundsOf("MyPanel1").size(), QSize(144, 80)) << "the dragged edge on the grid";
    EXPECT_EQ(boundsOf("MyPanel1").topLeft(), before.topLeft());

    place("TMyLabel", {200, 40, 60, 16});
    place("TMyLabel", {200, 200, 60, 16});
    // This band, 190 to 300 by 30 to 100, covers MyLabel1 and stops short of the panel, whose
    // right edge is now at 183.
    drag({190, 30}, {300, 100});
    EXPECT_EQ(designer->selectedNames(), QStringList{"MyLabel1"});
    // The wider band reaches only the top of the panel, which runs down to 119, yet selects it: a
    // band selects what it touches, not only what it encloses.
    drag({20, 20}, {300, 100});
    EXPECT_EQ(designer->selectedNames(), (QStringList{"MyPanel1", "MyLabel1"}));
}

TEST_F(DesignSurface, InputNeverReachesTheFormsControls)
{
    Component *edit = place("TMyEdit", {40, 40, 120, 21});
    auto *widget = qobject_cast<QWidget *>(edit->object());
    // The click and the keys go to the layer over the form. The edit gets neither focus nor text,
    // and its Text keeps the name it was given when placed.
    QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(60, 50));
    QTest::keyClicks(layer, "abc");
    EXPECT_FALSE(widget->hasFocus());
    EXPECT_EQ(edit->object()->property("Text").toString(), "MyEdit1") << "its name, as placed";
}

TEST_F(DesignSurface, DoubleClickOpensTheEditorOrTheDefaultEvent)
{
    place("TMyLabel", {40, 40, 80, 16});
    place("TMyTestDevice", {200, 40, 0, 0});
    QStringList calls;
    // These hooks replace the designer's own decisions. Only windowless components report an
    // editor, so the label gets its default event and the device its editor.
    designer->hooks.HasEditor = [](Component *c) { return c->isWindowless(); };
    designer->hooks.EditComponent = [&](Component *c) { calls << "edit " + c->name(); };
    designer->hooks.DefaultEvent = [&](Component *c) { calls << "event " + c->name(); };
    QTest::mouseDClick(layer, Qt::LeftButton, {}, QPoint(50, 45));
    QTest::mouseDClick(layer, Qt::LeftButton, {}, QPoint(210, 50));
    EXPECT_EQ(calls, (QStringList{"event MyLabel1", "edit MyTestDevice1"}));
}

// The tab order dialog lists the windowed controls beside the selected one in Tab's order; a
// move down and OK write TabOrder as one step, which Undo takes back.
TEST_F(DesignSurface, TheTabOrderDialogReordersTheControlsAsOneStep)
{
    place("TMyEdit", {16, 16, 100, 21});
    place("TMyEdit", {16, 48, 100, 21});
    place("TMyGear", {160, 16, 100, 100});
    place("TMyLabel", {16, 96, 60, 17}); // no tab stop: not listed
    designer->selectNames({"MyEdit1"});
    const QString before = designer->formText();
    QStringList listed;
    // The dialog runs modally inside showTabOrderDialog, so the checks and clicks are queued on a
    // zero-delay timer that fires once the dialog's event loop is running.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto *list = dialog->findChild<QListWidget *>("controls");
        for (int i = 0; i < list->count(); ++i)
            listed << list->item(i)->text();
        // Row 0 is MyEdit1, and moving it down swaps it with MyEdit2.
        list->setCurrentRow(0);
        QTest::mouseClick(dialog->findChild<QToolButton *>("down"), Qt::LeftButton);
        QDir().mkpath(QStringLiteral(QUENVARIS_SCREENSHOT_DIR));
        dialog->grab().save(QStringLiteral(QUENVARIS_SCREENSHOT_DIR "/designer_tab_order.png"));
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    // The call returns true because the timer clicks OK.
    ASSERT_TRUE(engine->designers().showTabOrderDialog());
    EXPECT_EQ(listed, (QStringList{"MyEdit1: TMyEdit", "MyEdit2: TMyEdit", "MyGear1: TMyGear"}));
    EXPECT_EQ(designer->tabOrder(form),
              (QList<Component *>{named("MyEdit2"), named("MyEdit1"), named("MyGear1")}));
    EXPECT_EQ(designer->undoStack()->undoText(), "Tab order");
    const QString after = designer->formText();
    // MyEdit2 keeps its own position in the text. Each of the three listed controls writes one
    // TabOrder value, and the label writes none.
    EXPECT_TRUE(after.contains("object MyEdit2: TMyEdit\r\n    Left = 16\r\n    Top = 48\r\n"))
        << qPrintable(after);
    EXPECT_EQ(after.count("TabOrder = "), 3);
    // Undo and redo must restore the form text byte for byte, which shows that the whole reorder
    // was a single step.
    engine->UndoDesigner();
    EXPECT_EQ(designer->formText(), before);
    engine->RedoDesigner();
    EXPECT_EQ(designer->formText(), after);
}

// The pictures are saved for a person to look at; what they must show is checked here: the
// controls drawn, the band of a placement under way, and grab handles in the colour that tells
// a single selection (blue) from a multiple one (grey).
TEST_F(DesignSurface, ScreenshotsOfTheDesigner)
{
    // A new form: the grid, a few controls, a device's picture, a selection being drawn.
    Component *panel = place("TMyPanel", {16, 16, 256, 144});
    place("TMyLabel", {16, 16, 0, 0}, panel);
    place("TMyLed", {16, 48, 0, 0}, panel);
    place("TMyGear", {296, 16, 200, 200});
    place("TMyTestDevice", {520, 24, 0, 0});
    designer->selectNames({"MyGear1"});
    // The reference image is grabbed with nothing selected and no band, so its pixels show the
    // bare form.
    const QImage empty = [&] {
        designer->clearSelection();
        return window.grab().toImage();
    }();
    designer->selectNames({"MyGear1"});
    clickPalette("Standard Visual Controls", "TMyLed");
    // The press and move without a release leave the placement band on screen for the picture. The
    // release afterwards places the LED.
    QTest::mousePress(layer, Qt::LeftButton, {}, QPoint(40, 200));
    QTest::mouseMove(layer, QPoint(140, 260));
    const QImage placing = save("designer_new_form");
    QTest::mouseRelease(layer, Qt::LeftButton, {}, QPoint(140, 260));
    // 91,231 lies inside the band from 40,200 to 140,260, and the band must tint it bluer than the
    // same point in the reference image.
    const QColor band = placing.pixelColor(onWindow({91, 231}));
    const QColor bare = empty.pixelColor(onWindow({91, 231}));
    EXPECT_GT(band.blue() - band.red(), bare.blue() - bare.red()) << "the band is drawn";
    for (const char *name : {"MyPanel1", "MyGear1"}) {
        const QPoint centre = onWindow(designer->boundsOnForm(named(name)).center());
        // Each control's centre must differ from the empty form at 600,400, which is used as plain
        // background.
        EXPECT_NE(placing.pixelColor(centre), empty.pixelColor(onWindow({600, 400})))
            << name << " is drawn";
    }

    // The second half opens a demo project and checks handle colours on its first form; the
    // component names selected below belong to that project.
    const QString demo = QStringLiteral(QUENVARIS_SOURCE_DIR
                                        "/projects/demos/SystemMonitor/SystemMonitor.IoT");
    ASSERT_TRUE(engine->OpenProject(demo));
    engine->SetActiveFirstForm();
    ASSERT_NE(engine->Designer(), nullptr);
    window.resize(1180, 860);
    TIDEFormDesigner *shown = engine->Designer();
    palette->showPage("Standard Visual Controls");
    // Samples the colour at the centre of each grab handle the overlay lays around a component's
    // bounds, mapped into window coordinates.
    auto handleColours = [&](const QImage &shot, Component *component) {
        QList<QColor> colours;
        for (const QRect &grip : platform::DesignOverlay::handles(shown->boundsOnForm(component)))
            colours << shot.pixelColor(onWindow(grip.center()));
        return colours;
    };
    shown->selectNames({"Figures"});
    // Lets pending paints of the new selection run before the window is saved.
    QApplication::processEvents();
    const QImage single = save("designer_single_selection");
    for (const QColor &colour : handleColours(single, shown->componentByName("Figures")))
        EXPECT_EQ(colour, QColor(0, 90, 200)) << "single selection handles";
    shown->selectNames({"lblTitle", "lblSubtitle", "Heartbeat1"});
    QApplication::processEvents();
    const QImage multi = save("designer_multi_selection");
    for (const char *name : {"lblTitle", "lblSubtitle"}) {
        for (const QColor &colour : handleColours(multi, shown->componentByName(name)))
            EXPECT_EQ(colour, QColor(128, 128, 128)) << name << ": multiple selection handles";
    }
}

} // namespace

namespace {

// The buttons a window manager (openbox, as under Xvfb) puts on a dialog's title bar.
constexpr Qt::WindowFlags managerButtons = Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                                           | Qt::WindowCloseButtonHint;

// The title bar as the style draws it for the window at the given width, with the manager's
// buttons and its bold title font, a size larger than the window's.
QImage titleBarOf(QWidget *window, int width)
{
    QStyleOptionTitleBar bar;
    bar.initFrom(window);
    bar.text = window->windowTitle();
    // The manager's buttons are added to the window's own flags, so the label area is narrowed by
    // the same buttons the window manager shows.
    bar.titleBarFlags = window->windowFlags() | managerButtons;
    bar.titleBarState = 0;
    // The height is the style's title bar height for this option, so only the width differs
    // between calls.
    bar.rect = QRect(0, 0, width,
                     window->style()->pixelMetric(QStyle::PM_TitleBarHeight, &bar, window));
    QImage image(bar.rect.size(), QImage::Format_RGB32);
    // A white ground makes the title's dark pixels easy to tell apart in inkedColumns.
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont title = window->font();
    title.setBold(true);
    // Scaling by 1.2 gives the larger bold title font; for example, 9 points become 10.8.
    title.setPointSizeF(title.pointSizeF() * 1.2);
    painter.setFont(title);
    window->style()->drawComplexControl(QStyle::CC_TitleBar, &bar, &painter, window);
    return image;
}

// The columns of the title bar's label area in which the title left dark ink.
int inkedColumns(QWidget *window, const QImage &bar)
{
    QStyleOptionTitleBar option;
    option.initFrom(window);
    option.titleBarFlags = window->windowFlags() | managerButtons;
    option.rect = bar.rect();
    // The label sub-rectangle is computed for the same bar size, so only columns where the title
    // can be drawn are counted.
    const QRect label = window->style()->subControlRect(QStyle::CC_TitleBar, &option,
                                                        QStyle::SC_TitleBarLabel, window);
    int inked = 0;
    for (int x = label.left(); x <= label.right(); ++x) {
        // Rows within 2 pixels of the top or bottom edge are not examined. A column counts once,
        // as soon as one pixel in it is darker than 110.
        for (int y = 2; y < bar.height() - 2; ++y) {
            if (bar.pixelColor(x, y).lightness() < 110) {
                ++inked;
                break;
            }
        }
    }
    return inked;
}

} // namespace

// The options dialog is wide enough for its whole title in a title bar and shows every
// control whole; the user can make it no narrower.
TEST_F(DesignSurface, TheOptionsDialogShowsItsTitleAndEveryControlWhole)
{
    // Queued in the same way as the tab order check, to run inside the modal dialog's loop.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        QDir().mkpath(QStringLiteral(QUENVARIS_SCREENSHOT_DIR));
        dialog->grab().save(QStringLiteral(QUENVARIS_SCREENSHOT_DIR "/designer_options.png"));
        const QRect frame = dialog->frameGeometry();
        // The framed shot is taken from the screen because the widget's own grab leaves out the
        // window manager's frame.
        dialog->screen()
            ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
            .save(QStringLiteral(QUENVARIS_SCREENSHOT_DIR "/designer_options_framed.png"));
        const QImage shown = titleBarOf(dialog, dialog->width());
        shown.save(QStringLiteral(QUENVARIS_SCREENSHOT_DIR "/designer_options_title.png"));
        // At 2000 pixels the whole title fits. Equal ink counts at the dialog's own width
        // therefore mean that none of the title was cut.
        EXPECT_EQ(inkedColumns(dialog, shown), inkedColumns(dialog, titleBarOf(dialog, 2000)))
            << "the title is cut at width " << dialog->width();
        const QList<QWidget *> controls = dialog->findChildren<QWidget *>();
        int checked = 0;
        for (QWidget *control : controls) {
            // Only labels, buttons and spin boxes are checked; other child widgets are skipped.
            if (!qobject_cast<QLabel *>(control) && !qobject_cast<QAbstractButton *>(control)
                && !qobject_cast<QSpinBox *>(control))
                continue;
            ++checked;
            const QRect place(control->mapTo(dialog, QPoint(0, 0)), control->size());
            EXPECT_TRUE(control->isVisible());
            EXPECT_TRUE(dialog->rect().contains(place)) << qPrintable(control->objectName());
            // A control narrower than its size hint would draw its contents cut.
            EXPECT_GE(control->width(), control->sizeHint().width())
                << qPrintable(control->metaObject()->className());
        }
        // The count keeps the loop honest: a control of these kinds added to or taken from the
        // dialog changes it.
        EXPECT_EQ(checked, 7) << "a label, a spin box, three boxes and two buttons";
        // Asking for 60 by 60 tests the minimum: the dialog must stay at least its minimum size
        // hint wide and still show the whole title.
        dialog->resize(60, 60);
        EXPECT_GE(dialog->width(), dialog->minimumSizeHint().width());
        EXPECT_EQ(inkedColumns(dialog, titleBarOf(dialog, dialog->width())),
                  inkedColumns(dialog, titleBarOf(dialog, 2000)));
        // Rejecting makes showOptionsDialog return false, as the last line expects.
        dialog->reject();
    });
    EXPECT_FALSE(engine->designers().showOptionsDialog());
}

TEST_F(DesignSurface, AWindowlessComponentsNameIsShownWholeUnderItsPicture)
{
    clickPalette("Devices", "TMyTestDevice");
    QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(200, 200));
    Component *device = named("MyTestDevice1");
    ASSERT_NE(device, nullptr);
    // A long name, so a caption clipped to a narrow width would show as a short dark span.
    const QString name = QStringLiteral("GreenhouseVentilation1");
    device->setName(name);
    const QImage shot = picture();
    // The name's row under the picture: its dark pixels span the whole name.
    const QRect icon = engine->Designer()->boundsOnForm(device);
    // A default font at 10 pixels is the measure: its height bounds the rows scanned and its
    // advance gives the name's expected width.
    QFont font;
    font.setPixelSize(10);
    const QFontMetrics metrics(font);
    // The row just below the picture is mapped from layer to viewport coordinates, which is how
    // the picture's pixels are indexed here.
    const QPoint rowStart = layer->mapTo(surface->viewport(), QPoint(0, icon.bottom() + 2));
    int left = shot.width();
    int right = -1;
    for (int y = rowStart.y(); y < rowStart.y() + metrics.height() && y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            // Pixels darker than 100 count as text, and the leftmost and rightmost of them give
            // the span of the name.
            if (shot.pixelColor(x, y).lightness() < 100) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    ASSERT_GE(right, left) << "no name under the picture";
    // The span may fall short of the advance by a fifth; for a name 150 pixels wide it must reach
    // 120.
    EXPECT_GE(right - left, metrics.horizontalAdvance(name) * 8 / 10)
        << "the name is cut: " << right - left << " of " << metrics.horizontalAdvance(name);
}
