/*
 * Tests that the runtime controls survive the text form format. A form built with every control
 * moved off its defaults is written, read into a fresh form and written again, and the two texts
 * must be identical. Other tests check that default values are not stored, that a control loads
 * only the events it publishes, that Enabled is stored per control, that loaded text takes an
 * edit's letter case, and that gear entries change its painting and input and are written back.
 * registerClasses runs once per suite so that reading can create controls by class name, and every
 * test gets its own FakeRunContext.
 */
#include "runtime/controls/LineSeries.h"
#include "runtime/controls/MyChart.h"
#include "runtime/controls/MyEdit.h"
#include "runtime/controls/MyGear.h"
#include "runtime/controls/MyGradient.h"
#include "runtime/controls/MyInstallationTree.h"
#include "runtime/controls/MyLabel.h"
#include "runtime/controls/MyLed.h"
#include "runtime/controls/MyPanel.h"
#include "runtime/devices/MySimpleInstallation.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/PublishedProperties.h"
#include "platform/streaming/ComponentText.h"

#include "support/FakeRunContext.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace platform = quenvaris::platform;
namespace qtest = quenvaris::testing;
using namespace quenvaris::runtime;

namespace roundtrip {

// A widget that is also a platform::Component, so it can be the root of a form text. Name is not
// stored as a property, because the "object Form1: TControlsForm" line carries it.
class TControlsForm : public QWidget, public platform::Component
{
    Q_OBJECT
    Q_PROPERTY(QString Name READ name WRITE setName STORED false)

public:
    // The fixed size gives aligned controls an area to fill; the Panel1 check compares its width
    // with the form's.
    Q_INVOKABLE TControlsForm() { resize(800, 600); }
    QObject *object() override { return this; }
};

} // namespace roundtrip

namespace {

using roundtrip::TControlsForm;

// Registering lets readComponentText create each control from the class name in the text.
void registerClasses()
{
    platform::registerClass<TMyLabel>();
    platform::registerClass<TMyPanel>();
    platform::registerClass<TMyLed>();
    platform::registerClass<TMyGear>();
    platform::registerClass<TMyEdit>();
    platform::registerClass<TMyGradient>();
    platform::registerClass<TMyChart>();
    platform::registerClass<TLineSeries>();
    platform::registerClass<TMyInstallationTree>();
    platform::registerClass<TMySimpleInstallation>();
}

// The owner and the parent may differ: the form owns every control, for lookup by name and for
// freeing, while the parent is the widget the control sits on, such as Panel1 for Label1.
template<class T>
T *place(platform::Component *form, QWidget *parent, const QString &name)
{
    auto *control = platform::createComponent<T>(form);
    control->setName(name);
    control->setParent(parent);
    return control;
}

// A form with each control set away from its defaults.
TControlsForm *buildForm()
{
    auto *form = platform::createComponent<TControlsForm>(nullptr);
    form->setName(QStringLiteral("Form1"));
    auto *installation = platform::createComponent<TMySimpleInstallation>(form);
    installation->setName(QStringLiteral("Installation1"));

    auto *panel = place<TMyPanel>(form, form, QStringLiteral("Panel1"));
    panel->setAlign(platform::TControl::alTop);
    panel->setCaption(QStringLiteral("Boiler"));
    panel->setBevelOuter(TMyPanel::bvLowered);
    panel->setColor(0xF0CAA6);
    panel->setShowCaption(false);

    auto *label = place<TMyLabel>(form, panel, QStringLiteral("Label1"));
    label->setBounds(8, 8, 120, 20);
    label->setAutoSize(false);
    // The single quotes in the caption test escaping inside the format's quoted strings.
    label->setCaption(QStringLiteral("Temperature 'inside'"));
    label->Font()->setName(QStringLiteral("Arial"));
    label->Font()->setStyle(platform::TFont::fsBold | platform::TFont::fsItalic);
    label->Font()->setColor(platform::colors::clRed);
    label->setLayout(TMyLabel::tlCenter);

    auto *led = place<TMyLed>(form, form, QStringLiteral("Led1"));
    led->setBounds(10, 60, 90, 30);
    led->setCaption(QStringLiteral("Pump"));
    led->LED()->setColorOn(platform::colors::clRed);
    led->LED()->setShape(TLEDSettings::sRectangle);
    led->setMode(TMyLed::mSwitch);
    led->setChecked(true);

    auto *gear = place<TMyGear>(form, form, QStringLiteral("Gear1"));
    gear->setBounds(10, 100, 150, 150);
    gear->SignalSettings()->setValueTo(50);
    gear->SignalSettings()->setDigitalTo(100);
    gear->SignalSettings()->setValueUnit(QStringLiteral("bar"));
    // 12.5 lies inside the range set just above; on reading, Value comes before that range, yet it
    // must still come back as 12.5.
    gear->setValue(12.5f);
    gear->setChangeLarge(5);

    auto *edit = place<TMyEdit>(form, form, QStringLiteral("Edit1"));
    edit->setBounds(200, 60, 100, 23);
    edit->setText(QStringLiteral("42"));
    edit->setCharCase(TMyEdit::ecUpperCase);
    edit->setAnchors(platform::TControl::akLeft | platform::TControl::akRight);

    auto *gradient = place<TMyGradient>(form, form, QStringLiteral("Gradient1"));
    gradient->setBounds(400, 60, 100, 100);
    gradient->GradSettings()->setStyle(TGradSettings::gsRadial);
    gradient->GradSettings()->setColorTo(platform::colors::clWhite);

    auto *chart = place<TMyChart>(form, form, QStringLiteral("Chart1"));
    chart->setBounds(200, 200, 300, 200);
    // Names come from the running series count, giving Series1 and Series2.
    for (const char *title : {"Temp", "Pressure"}) {
        auto *series
            = place<TLineSeries>(form,
                                 chart,
                                 QStringLiteral("Series%1").arg(chart->series().size() + 1));
        series->setTitle(QLatin1String(title));
    }
    chart->series().back()->setMaxPoints(500);

    auto *tree = place<TMyInstallationTree>(form, form, QStringLiteral("Tree1"));
    tree->setAlign(platform::TControl::alBottom);
    // The tree refers to a non-visual component, so reading must resolve the reference by name.
    tree->SetMyInstallation(installation);
    return form;
}

class FormRoundTrip : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { registerClasses(); }

    qtest::FakeRunContext run;
};

TEST_F(FormRoundTrip, EveryControlReadsBackAsItWasWritten)
{
    TControlsForm *original = buildForm();
    // The original is freed before reading, so the copy cannot borrow any of its objects; equal
    // text after a second write is the main check, and the spot checks follow.
    const QString text = platform::writeComponentText(original);
    original->free();

    auto *copy = platform::createComponent<TControlsForm>(nullptr);
    platform::readComponentText(text, copy);
    EXPECT_EQ(platform::writeComponentText(copy), text);

    auto *label = qobject_cast<TMyLabel *>(copy->findComponent(QStringLiteral("Label1"))->object());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->parentWidget()->objectName(), QStringLiteral("Panel1"));
    EXPECT_EQ(label->Caption(), QStringLiteral("Temperature 'inside'"));
    EXPECT_EQ(label->Font()->Style(), platform::TFont::fsBold | platform::TFont::fsItalic);
    // The font was set by hand, so the copy must not fall back to the parent's font.
    EXPECT_FALSE(label->ParentFont());
    auto *gear = qobject_cast<TMyGear *>(copy->findComponent(QStringLiteral("Gear1"))->object());
    EXPECT_FLOAT_EQ(gear->Value(), 12.5f) << "the value is fitted to the range read after it";
    EXPECT_EQ(gear->SignalSettings()->ValueTo(), 50);
    auto *chart = qobject_cast<TMyChart *>(copy->findComponent(QStringLiteral("Chart1"))->object());
    ASSERT_EQ(chart->series().size(), 2);
    EXPECT_EQ(chart->series()[1]->Title(), QStringLiteral("Pressure"));
    EXPECT_EQ(chart->series()[1]->MaxPoints(), 500);
    auto *tree = qobject_cast<TMyInstallationTree *>(
        copy->findComponent(QStringLiteral("Tree1"))->object());
    EXPECT_EQ(tree->GetMyInstallation(),
              copy->findComponent(QStringLiteral("Installation1"))->object());
    auto *panel = qobject_cast<TMyPanel *>(copy->findComponent(QStringLiteral("Panel1"))->object());
    EXPECT_EQ(panel->width(), copy->width()) << "aligned to the top of the form";
    copy->free();
}

TEST_F(FormRoundTrip, ControlsAtTheirDefaultsStoreOnlyTheirBounds)
{
    auto *form = platform::createComponent<TControlsForm>(nullptr);
    form->setName(QStringLiteral("Form1"));
    place<TMyLed>(form, form, QStringLiteral("Led1"))->setBounds(1, 2, 30, 40);
    const QString text = platform::writeComponentText(form);
    // A control left at its defaults stores only its bounds: each object line is indented two
    // spaces per level and ended with CRLF.
    EXPECT_EQ(text,
              QStringLiteral("object Form1: TControlsForm\r\n"
                             "  object Led1: TMyLed\r\n"
                             "    Left = 1\r\n"
                             "    Top = 2\r\n"
                             "    Width = 30\r\n"
                             "    Height = 40\r\n"
                             "  end\r\n"
                             "end\r\n"));
    form->free();
}

// Each control binds the events its platform control publishes, and no other.
TEST_F(FormRoundTrip, AControlTakesOnlyItsOwnEvents)
{
    struct Case
    {
        const char *className;
        const char *event;
        bool loads;
    };
    // The rows check events one by one: the label takes OnClick and OnMouseEnter but not OnChange,
    // the gear takes OnValueChange but not OnChange, and the chart and gradient take none of those
    // tried.
    const Case cases[] = {
        {"TMyLabel", "OnClick", true},       {"TMyLabel", "OnMouseEnter", true},
        {"TMyLabel", "OnChange", false},     {"TMyEdit", "OnKeyPress", true},
        {"TMyGear", "OnValueChange", true},  {"TMyGear", "OnChange", false},
        {"TMyLed", "OnStatusChanged", true}, {"TMyPanel", "OnResize", true},
        {"TMyChart", "OnClick", false},      {"TMyGradient", "OnKeyDown", false},
    };
    for (const Case &c : cases) {
        const QString text = QStringLiteral("object Form1: TControlsForm\r\n"
                                            "  object C1: %1\r\n    %2 = C1Handler\r\n  end\r\n"
                                            "end\r\n")
                                 .arg(QLatin1String(c.className), QLatin1String(c.event));
        auto *form = platform::createComponent<TControlsForm>(nullptr);
        bool loaded = true;
        // A rejected event shows up as a thrown std::exception, which is caught so that the row is
        // counted as not loaded.
        try {
            platform::readComponentText(text, form);
        } catch (const std::exception &e) {
            loaded = false;
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("ine 3: Property")))
                << e.what();
        }
        EXPECT_EQ(loaded, c.loads) << c.className << "." << c.event;
        form->free();
    }
}

// A control stores its own Enabled: the controls of a disabled form or panel (a designer locked
// while script code runs) are written enabled, so that the form read back takes input.
TEST_F(FormRoundTrip, AControlStoresItsOwnEnabledNotItsParentsState)
{
    auto *form = platform::createComponent<TControlsForm>(nullptr);
    form->setName(QStringLiteral("Form1"));
    auto *panel = place<TMyPanel>(form, form, QStringLiteral("Panel1"));
    auto *onPanel = place<TMyEdit>(form, panel, QStringLiteral("Edit1"));
    auto *off = place<TMyEdit>(form, form, QStringLiteral("Edit2"));
    off->setEnabled(false);
    form->setEnabled(false);
    // isEnabled follows the disabled form, while Enabled() keeps the control's own flag, and that
    // flag is what gets written.
    EXPECT_FALSE(onPanel->isEnabled());
    EXPECT_TRUE(onPanel->Enabled());
    const QString text = platform::writeComponentText(form);
    // Only Edit2 is stored as disabled, even though the whole form is disabled at this point.
    EXPECT_EQ(text.count(QStringLiteral("Enabled = False")), 1) << qPrintable(text);
    panel->setEnabled(false);
    // Disabling the panel itself adds its own entry, making two.
    EXPECT_EQ(platform::writeComponentText(form).count(QStringLiteral("Enabled = False")), 2);
    form->free();

    auto *copy = platform::createComponent<TControlsForm>(nullptr);
    // The text written before the panel was disabled is read, so only Edit2 comes back disabled.
    platform::readComponentText(text, copy);
    const auto control = [&](const char *name) {
        return qobject_cast<platform::TControl *>(
            copy->findComponent(QLatin1String(name))->object());
    };
    EXPECT_TRUE(control("Panel1")->isEnabled());
    EXPECT_TRUE(control("Edit1")->isEnabled());
    EXPECT_FALSE(control("Edit2")->isEnabled());
    copy->free();
}

TEST(ControlMarks, PanelAndTreeMarkTheirPropertiesAndEachControlItsPaletteHint)
{
    using platform::PropertyMark;
    // The panel marks Align, Caption and ShowCaption; the label has Align unmarked, and the chart
    // and gradient carry no hints of their own.
    for (const char *name : {"Align", "Caption", "ShowCaption"})
        EXPECT_EQ(platform::propertyMark(&TMyPanel::staticMetaObject, QLatin1String(name)),
                  PropertyMark::ShowInInspector)
            << name;
    for (const char *name : {"Align", "MyInstallation"})
        EXPECT_EQ(platform::propertyMark(&TMyInstallationTree::staticMetaObject,
                                         QLatin1String(name)),
                  PropertyMark::ShowInInspector)
            << name;
    EXPECT_EQ(platform::propertyMark(&TMyLabel::staticMetaObject, QStringLiteral("Align")),
              PropertyMark::None);
    EXPECT_EQ(platform::ownIdeHints(&TMyLabel::staticMetaObject), QStringList{"Simple label"});
    EXPECT_EQ(platform::ownIdeHints(&TMyLed::staticMetaObject), QStringList{"Simple led indicator"});
    EXPECT_EQ(platform::ownIdeHints(&TMyGear::staticMetaObject),
              QStringList{"Simple gear indicator"});
    EXPECT_EQ(platform::ownIdeHints(&TMyEdit::staticMetaObject), QStringList{"Simple edit"});
    EXPECT_EQ(platform::ownIdeHints(&TMyPanel::staticMetaObject), QStringList{"Simple panel"});
    EXPECT_TRUE(platform::ownIdeHints(&TMyChart::staticMetaObject).isEmpty());
    EXPECT_TRUE(platform::ownIdeHints(&TMyGradient::staticMetaObject).isEmpty());
}

} // namespace

#include "form_round_trip_test.moc"

// The form file stores CharCase before Text: the loaded text is in the edit's case at once,
// and so is what a script sets later.
TEST_F(FormRoundTrip, AnEditShowsItsLoadedTextInItsCharCase)
{
    struct Case
    {
        const char *charCase;
        const char *shown;
    };
    // The text joins a character given by its code between quoted parts; case conversion must
    // change that character too, as the expected strings show.
    const Case cases[] = {{"ecUpperCase", "MIXED ÄB"}, {"ecLowerCase", "mixed äb"},
                          {"ecNormal", "Mixed äB"}};
    for (const Case &c : cases) {
        const QString text = QStringLiteral("object Form1: TControlsForm\r\n"
                                            "  object Edit1: TMyEdit\r\n"
                                            "    CharCase = %1\r\n"
                                            "    Text = 'Mixed '#228'B'\r\n"
                                            "  end\r\nend\r\n")
                                 .arg(QLatin1String(c.charCase));
        auto *form = platform::createComponent<TControlsForm>(nullptr);
        platform::readComponentText(text, form);
        auto *edit = qobject_cast<TMyEdit *>(form->findComponent("Edit1")->object());
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->Text(), QString::fromUtf8(c.shown)) << c.charCase;
        // Text set after loading is converted in the same way as the loaded text.
        edit->setText(QStringLiteral("Mixed äB"));
        EXPECT_EQ(edit->Text(), QString::fromUtf8(c.shown)) << c.charCase;
        form->free();
    }
}

namespace {

// A gear read from a form file with the given entries, shown on its form.
TMyGear *loadGear(TControlsForm *form, const QString &entries)
{
    // The gear's size and value are fixed, and the caller's entries are inserted just before its
    // "end".
    platform::readComponentText(QStringLiteral("object Form1: TControlsForm\r\n"
                                               "  object Gear1: TMyGear\r\n"
                                               "    Width = 160\r\n    Height = 160\r\n"
                                               "    Value = 40\r\n%1"
                                               "  end\r\nend\r\n")
                                    .arg(entries),
                                form);
    // The form is shown so that grab paints the gear.
    form->show();
    return qobject_cast<TMyGear *>(form->findComponent("Gear1")->object());
}

} // namespace

// The dial's bevel, value plate, slide cursor and keys follow what the form file gives; entries
// and values of them that the dial does not know are kept and written back.
TEST_F(FormRoundTrip, TheGearsBevelPlateCursorAndKeysTakeEffect)
{
    // Each picture comes from a fresh form, which is freed once the gear has been grabbed.
    auto picture = [](const QString &entries, QImage *image) {
        auto *form = platform::createComponent<TControlsForm>(nullptr);
        *image = loadGear(form, entries)->grab().toImage();
        form->free();
    };
    QImage plain, lowered, flat, noPlate, wideBevel;
    picture({}, &plain);
    picture("    BevelGearDial.Style = bvLowered\r\n", &lowered);
    picture("    BevelGearDial.Style = bvNone\r\n", &flat);
    picture("    BevelGearDial.Width = 20\r\n", &wideBevel);
    picture("    ValueIndicator.Visible = False\r\n", &noPlate);
    // The ring's top left: lit when raised, in shade when lowered, face colour without a ring.
    const QPoint ringTopLeft(27, 27);
    // The raised ring's corner must be more than 40 lightness steps brighter than the lowered one.
    EXPECT_GT(plain.pixelColor(ringTopLeft).lightness(),
              lowered.pixelColor(ringTopLeft).lightness() + 40);
    EXPECT_NE(flat.pixelColor(ringTopLeft), plain.pixelColor(ringTopLeft));
    // A wider ring reaches further into the dial.
    EXPECT_NE(wideBevel.pixelColor(QPoint(80, 12)), plain.pixelColor(QPoint(80, 12)));
    // The plate with the value sits under the knob.
    const QRect plateArea(50, 95, 60, 20);
    EXPECT_NE(noPlate.copy(plateArea), plain.copy(plateArea));
    // Removing the plate leaves the top 40 rows untouched, so only the area under the knob
    // changes.
    EXPECT_EQ(noPlate.copy(0, 0, 160, 40), plain.copy(0, 0, 160, 40));

    auto *form = platform::createComponent<TControlsForm>(nullptr);
    TMyGear *gear = loadGear(form,
                             "    CursorSlide = crHandPoint\r\n"
                             "    EnabledKeys = [_Left, _PgDown]\r\n"
                             "    ValueIndicator.Font.Name = 'Arial'\r\n"
                             "    BevelGearDial.Style = bsRaisedTwice\r\n");
    ASSERT_NE(gear, nullptr);
    EXPECT_EQ(gear->CursorSlide(), -21);
    const QPoint centre = gear->rect().center();
    // A press 40 pixels above the centre starts a slide, which shows the slide cursor until the
    // release restores the arrow.
    QMouseEvent press(QEvent::MouseButtonPress, centre + QPoint(0, -40),
                      gear->mapToGlobal(centre + QPoint(0, -40)), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(gear, &press);
    EXPECT_EQ(gear->cursor().shape(), Qt::PointingHandCursor);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, gear->mapToGlobal(centre),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(gear, &release);
    EXPECT_EQ(gear->cursor().shape(), Qt::ArrowCursor);

    struct Key
    {
        Qt::Key key;
        double change;
    };
    // Only the keys in EnabledKeys move the value, Left by -0.1 and PageDown by -1; Up, PageUp and
    // End change nothing.
    for (const Key k : {Key{Qt::Key_Up, 0}, Key{Qt::Key_Left, -0.1}, Key{Qt::Key_PageUp, 0},
                        Key{Qt::Key_PageDown, -1}, Key{Qt::Key_End, 0}}) {
        const float before = gear->Value();
        QKeyEvent key(QEvent::KeyPress, k.key, Qt::NoModifier);
        QCoreApplication::sendEvent(gear, &key);
        EXPECT_NEAR(gear->Value() - before, k.change, 1e-4) << k.key;
    }
    const QString written = platform::writeComponentText(form);
    // All four entries, including values the dial does not know, must appear in the written text
    // as they were read.
    for (const char *line : {"CursorSlide = crHandPoint", "EnabledKeys = [_Left, _PgDown]",
                             "ValueIndicator.Font.Name = 'Arial'",
                             "BevelGearDial.Style = bsRaisedTwice"})
        EXPECT_TRUE(written.contains(QLatin1String(line))) << written.toStdString();
    form->free();
}
