#include "studio/FileTabs.h"
#include "studio/MainForm.h"
#include "studio/StudioCommands.h"

#include "runtime/controls/MyEdit.h"
#include "runtime/controls/MyLabel.h"
#include "runtime/controls/MyPanel.h"
#include "runtime/engine/MyEngine.h"
#include "runtime/engine/ScriptForm.h"

#include "platform/ide/designer/FormDesignControl.h"
#include "platform/ide/inspector/Inspector.h"
#include "platform/ide/project/ProjectFile.h"

#include "RunForm.h"
#include "StudioSession.h"
#include "support/Waiting.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

using namespace quenvaris;
using namespace quenvaris::studio;
using namespace quenvaris::runtime;

namespace {

using quenvaris::testing::runForm;
using quenvaris::testing::waitUntil;

constexpr int kPatience = quenvaris::testing::StudioSession::patience;

// A form with a label, an edit and a panel that serves as the button: a click on it writes
// into the label.
const char kForm[] = "object Form2: TZELScriptForm\r\n"
                     "  Caption = 'Input'\r\n"
                     "  ClientWidth = 320\r\n"
                     "  ClientHeight = 160\r\n"
                     "  object lblShown: TMyLabel\r\n"
                     "    Left = 16\r\n"
                     "    Top = 16\r\n"
                     "    Width = 288\r\n"
                     "    Height = 24\r\n"
                     "    AutoSize = False\r\n"
                     "    Caption = 'Waiting for a click'\r\n"
                     "  end\r\n"
                     "  object edtTyped: TMyEdit\r\n"
                     "    Left = 16\r\n"
                     "    Top = 56\r\n"
                     "    Width = 200\r\n"
                     "    Height = 24\r\n"
                     "  end\r\n"
                     "  object pnlPress: TMyPanel\r\n"
                     "    Left = 16\r\n"
                     "    Top = 96\r\n"
                     "    Width = 120\r\n"
                     "    Height = 40\r\n"
                     "    Caption = 'Press'\r\n"
                     "    OnClick = pnlPressClick\r\n"
                     "  end\r\n"
                     "end\r\n";

const char kMainUnit[] = "uses\r\n  Unit2;\r\n\r\nvar\r\n  MainForm: TForm2;\r\n"
                         "begin\r\n  MainForm := TForm2.Create(MyApplication);\r\n"
                         "  MainForm.Show;\r\nend;\r\n";

const char kFormUnit[] = "{$FORM TForm2, Unit2.form}\r\n\r\n"
                         "procedure pnlPressClick(Sender: TObject);\r\nbegin\r\n"
                         "  lblShown.Caption := 'Pressed: ' + edtTyped.Text;\r\nend;\r\n\r\n"
                         "begin\r\nend;\r\n";

const char kProject[] = "[Files]\r\nFile1=Unit1.pascal\r\nLanguage1=0\r\nFile2=Unit2.pascal\r\n"
                        "Language2=0\r\nFileCount=2\r\nMainUnit=Unit1\r\n";

template<class T>
T *runControl(const char *name)
{
    TZELScriptForm *form = runForm();
    return form ? form->findChild<T *>(QLatin1String(name)) : nullptr;
}

// The lightness of the darkest pixel: the text's, on a label's plain background.
int darkest(const QImage &image)
{
    int least = 255;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            least = std::min(least, image.pixelColor(x, y).lightness());
    }
    return least;
}

// The enabled states a widget went through.
class EnabledChanges : public QObject
{
public:
    explicit EnabledChanges(QWidget *widget)
        : m_widget(widget)
    {
        widget->installEventFilter(this);
    }
    QList<bool> states;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_widget && event->type() == QEvent::EnabledChange)
            states << m_widget->isEnabled();
        return false;
    }

private:
    QWidget *m_widget;
};

// The user opens a project in the studio and runs it there: the running form's controls are
// live, take the user's clicks and typing and look enabled, while the studio's designer stays
// locked for the run.
TEST(StudioRunForm, TheFormOfARunInTheStudioTakesClicksAndTypingAndLooksEnabled)
{
    quenvaris::testing::StudioSession studio;
    const quenvaris::testing::TempDir &dir = studio.dir;
    dir.write(QStringLiteral("Input/Input.IoT"), kProject);
    dir.write(QStringLiteral("Input/Unit1.pascal"), kMainUnit);
    dir.write(QStringLiteral("Input/Unit2.pascal"), kFormUnit);
    dir.write(QStringLiteral("Input/Unit2.form"), kForm);
    ASSERT_TRUE(studio.start(QSize(1280, 720)));
    TZELYORMainForm *window = studio.window;
    TMyIDEEngine *engine = studio.engine;

    studio.dialogs->fileNames = {dir.file(QStringLiteral("Input/Input.IoT"))};
    window->commands()->updateActions();
    window->commands()->acOpenProject->trigger();
    ASSERT_TRUE(engine->GetProjectFileName().endsWith(QLatin1String("Input.IoT")));
    // The user brings the form into the designer, as after designing it, and runs.
    FileTabs *tabs = window->fileTabs();
    ASSERT_EQ(tabs->count(), 2);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    ASSERT_EQ(engine->GetActiveFile()->UnitName, QStringLiteral("Unit2"));
    if (engine->GetActiveFile()->ViewMode != platform::vmForm) {
        window->commands()->updateActions();
        window->commands()->actToggleUnitForm->trigger();
    }
    ASSERT_EQ(engine->GetActiveFile()->ViewMode, platform::vmForm);
    ASSERT_TRUE(waitUntil([&] { return engine->GetDesigner() != nullptr; }, kPatience));
    studio.shoot("studio_run_form_0_designed.png");
    window->commands()->updateActions();
    ASSERT_TRUE(window->commands()->acRun->isEnabled());
    EnabledChanges surface(engine->GetDesignControl());
    EnabledChanges inspector(engine->GetInspector());
    window->commands()->acRun->trigger();
    ASSERT_TRUE(waitUntil([] { return runForm() != nullptr; }, kPatience));
    TZELScriptForm *form = runForm();
    auto *label = runControl<TMyLabel>("lblShown");
    auto *edit = runControl<TMyEdit>("edtTyped");
    auto *press = runControl<TMyPanel>("pnlPress");
    ASSERT_TRUE(label && edit && press);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    EXPECT_TRUE(engine->RunMode());
    // The designer and the inspector took no edits while the main unit ran, and only then.
    EXPECT_EQ(surface.states, QList<bool>({false, true}));
    EXPECT_EQ(inspector.states, QList<bool>({false, true}));

    EXPECT_TRUE(form->isEnabled());
    EXPECT_TRUE(label->isEnabled());
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_TRUE(press->isEnabled());
    studio.shoot("studio_run_form_1_running.png");

    // Typing into the edit, then a click on the panel: its handler shows what was typed.
    auto *line = edit->findChild<QLineEdit *>();
    ASSERT_NE(line, nullptr);
    form->activateWindow();
    QTest::mouseClick(line, Qt::LeftButton);
    QTest::keyClicks(line, QStringLiteral("hello"));
    EXPECT_EQ(edit->Text(), QStringLiteral("hello"));
    QTest::mouseClick(press, Qt::LeftButton);
    EXPECT_EQ(label->Caption(), QStringLiteral("Pressed: hello"));

    // The label paints as an enabled one: not as the same label disabled, whose text is grey.
    const QImage shown = label->grab().toImage();
    label->setEnabled(false);
    const QImage disabled = label->grab().toImage();
    label->setEnabled(true);
    EXPECT_NE(shown, disabled);
    EXPECT_LT(darkest(shown), darkest(disabled) - 40);
    studio.shoot("studio_run_form_2_pressed.png");

    form->close();
    ASSERT_TRUE(waitUntil([&] { return !engine->RunMode(); }, kPatience));
}

} // namespace
