/*
 * Checks code completion over a project in both script dialects. Each case in the table holds
 * script text with a "|" where the cursor stands. The parameterised test strips that mark, stores
 * the text as the unit's script and asks ProjectInsight for the names at that place. It then
 * checks which names must and must not be offered. Two Wizard tests drive a TMemo by key events
 * and by code wizard windows: completion follows typing, and each wizard window keeps the entries
 * of the moment it opened.
 */
#include "IdeFixture.h"

#include "runtime/controls/MyLed.h"
#include "runtime/engine/CodeWizard.h"
#include "runtime/engine/Memo.h"
#include "runtime/engine/ProjectInsight.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>

using namespace quenvaris::runtime;
using namespace quenvaris::platform;
using script::InsightEntry;

namespace {

// A 1-based line and column, as cursorIn produces them.
struct Place
{
    int line = 0;
    int column = 0;
};

// Takes the "|" out of the text and answers where it stood.
Place cursorIn(QString &text)
{
    // Each case text must hold a "|"; only the first one is taken.
    const qsizetype at = text.indexOf(u'|');
    const QString before = text.left(at);
    text.remove(at, 1);
    // Example: for "ab\ncd|e", at is 5 and before is "ab\ncd", which has one newline, so the line
    // is 2. The last newline is at 2, so the column is 5 - 2 = 3, the 1-based column the mark
    // stood in. On the first line lastIndexOf gives -1, so the column is at + 1. A "\r" before
    // each "\n" stays at the end of the previous line and does not shift the column.
    return {int(before.count(u'\n')) + 1, int(at - before.lastIndexOf(u'\n'))};
}

QStringList names(const QList<InsightEntry> &entries)
{
    // Keeps the entries' order and any duplicates.
    QStringList result;
    for (const InsightEntry &entry : entries)
        result << entry.name;
    return result;
}

struct Case
{
    // Shown in failure messages and, after the commas are dropped and spaces become underscores,
    // used as the test's name.
    const char *what;
    TScriptLanguage language;
    int unit; // 0 main unit, 1 form unit
    const char *text;
    // Names that must be offered; they are matched with exact case.
    QStringList present;
    // Names that must not be offered; they are matched ignoring case.
    QStringList absent;
};

class CodeInsight : public IdeFixture, public ::testing::WithParamInterface<Case>
{};

} // namespace

TEST_P(CodeInsight, ListsTheMembersOfWhatStandsBeforeTheDot)
{
    const Case &c = GetParam();
    startEngine(c.language);
    // The LED goes on the form before the script is set, so MyLed1 exists both as a member of the
    // form type TForm2 and as a component with its own members.
    drop<TMyLed>(formUnit(), "MyLed1");
    TIDEProjectFile *unit = file(c.unit);
    QString text = QString::fromUtf8(c.text);
    const Place place = cursorIn(text);
    // The text is written straight into the unit's script, which is where the insight reads it.
    unit->Script = text;
    const QStringList offered = names(
        ProjectInsight(engine).namesInScope(unit, place.line, place.column));
    for (const QString &name : c.present)
        EXPECT_TRUE(offered.contains(name)) << name.toStdString() << " in " << c.what;
    // Ignoring case here means a differently cased spelling also fails the test.
    for (const QString &name : c.absent)
        EXPECT_FALSE(offered.contains(name, Qt::CaseInsensitive))
            << name.toStdString() << " in " << c.what;
}

// After a dot only the members of what stands before it are expected: MyLed1 is absent after
// "MyLed1." but present after "MainForm.". Without a dot, the names in scope are expected and the
// LED's members are not.
INSTANTIATE_TEST_SUITE_P(
    BothDialects, CodeInsight,
    ::testing::Values(Case{"component, Pascal",
                           slPascal,
                           1,
                           "{$FORM TForm2, Unit2.form}\r\n\r\nprocedure A;\r\nbegin\r\n  "
                           "MyLed1.|\r\nend;\r\n\r\n"
                           "begin\r\nend;\r\n",
                           {"Flashing", "StatusInt", "Checked"},
                           {"MyLed1", "ClientWidth"}},
                      Case{"component, Basic",
                           slBasic,
                           1,
                           "#FORM TForm2, Unit2.form\r\n\r\nSUB A\r\n  MyLed1.|\r\nEND "
                           "SUB\r\n",
                           {"Flashing", "StatusInt"},
                           {"MyLed1"}},
                      Case{"form variable, Pascal",
                           slPascal,
                           0,
                           "uses Unit2;\r\nvar\r\n  MainForm: TForm2;\r\nbegin\r\n  "
                           "MainForm.|\r\nend;\r\n",
                           {"Caption", "ClientWidth", "MyLed1"},
                           {"Flashing"}},
                      Case{"form variable, Basic",
                           slBasic,
                           0,
                           "USES Unit2\r\nDIM MainForm AS TForm2\r\nMainForm.|\r\n",
                           {"Caption", "MyLed1"},
                           {"Flashing"}},
                      Case{"the form itself, Basic",
                           slBasic,
                           1,
                           "#FORM TForm2, Unit2.form\r\n\r\nSUB A\r\n  Me.|\r\nEND SUB\r\n",
                           {"Caption", "MyLed1"},
                           {}},
                      Case{"script variable, Pascal",
                           slPascal,
                           0,
                           "var\r\n  L: TMyLed;\r\nbegin\r\n  L.|\r\nend;\r\n",
                           {"Flashing", "Checked"},
                           {"L", "MainForm"}},
                      Case{"script variable, Basic",
                           slBasic,
                           0,
                           "DIM L AS TMyLed\r\nL.|\r\n",
                           {"Flashing", "Checked"},
                           {"L"}},
                      Case{"application object",
                           slPascal,
                           0,
                           "begin\r\n  MyApplication.|\r\nend;\r\n",
                           {"Name"},
                           {"MyApplication"}},
                      Case{"names in the form unit, Pascal",
                           slPascal,
                           1,
                           "{$FORM TForm2, Unit2.form}\r\n\r\nvar Count: "
                           "Integer;\r\n\r\nprocedure A;\r\n"
                           "begin\r\n  |\r\nend;\r\n\r\nbegin\r\nend;\r\n",
                           {"MyLed1", "Count", "A", "MyApplication", "ShowMessage"},
                           {"Flashing"}},
                      Case{"names in the form unit, Basic",
                           slBasic,
                           1,
                           "#FORM TForm2, Unit2.form\r\nDIM Count AS Integer\r\nSUB A\r\n  "
                           "|\r\nEND SUB\r\n",
                           {"MyLed1", "Count", "A", "MyApplication"},
                           {"Flashing"}}),
    [](const auto &info) {
        // For example, "the form itself, Basic" becomes "the_form_itself_Basic", because gtest
        // accepts only letters, digits and underscores in parameter names.
        QString name = QString::fromUtf8(info.param.what);
        name.remove(u',').replace(u' ', u'_');
        return name.toStdString();
    });

namespace {

// Sends only key presses, with no releases. The key code is the upper-case character's code and
// the event text is the character itself, so "." goes through with its own code.
void type(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, int(c.toUpper().unicode()), Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
    }
}

class Wizard : public IdeFixture
{};

} // namespace

// With the memo attached and the form unit active, typing "MyLed1." on the last line opens the
// list of the LED's members. Typing "Fla" afterwards narrows the list to the one matching member.
TEST_F(Wizard, TheMemoCompletesFromTheProject)
{
    startEngine(slPascal);
    drop<TMyLed>(formUnit(), "MyLed1");
    TMemo memo;
    engine->SetMemo(&memo);
    engine->SetActiveFile(formUnit());
    // Lines are counted from 0 here, so this is the memo's last line at its first column.
    memo.setCursorPosition(memo.lines() - 1, 0);
    type(&memo, "MyLed1.");
    EXPECT_TRUE(memo.lastCompletion().contains("Flashing"))
        << memo.lastCompletion().join(',').toStdString();
    type(&memo, "Fla");
    // The list is refreshed by an explicit call after the prefix has been typed.
    memo.showCompletion();
    EXPECT_EQ(memo.lastCompletion(), (QStringList{"Flashing"}));
}

// Each ShowCodeWizard call makes a new window filled from the script as it stands at that call.
// The first window keeps its entries after the script grows.
TEST_F(Wizard, EachWindowListsTheEntriesOfItsMoment)
{
    startEngine(slBasic);
    drop<TMyLed>(formUnit(), "MyLed1");
    TMemo memo;
    engine->SetMemo(&memo);
    engine->SetActiveFile(formUnit());
    formUnit()->Script += "SUB Blink(Times)\r\nEND SUB\r\n";
    // The script was changed on the file directly, so the memo has to reload it before the wizard
    // reads it.
    memo.reloadFile();
    TCodeWizardForm *first = memo.ShowCodeWizard();
    formUnit()->Script += "DIM Later AS Integer\r\n";
    memo.reloadFile();
    TCodeWizardForm *second = memo.ShowCodeWizard();
    ASSERT_NE(first, second);
    // Collects the texts of the wizard's list, in list order.
    auto items = [](TCodeWizardForm *wizard) {
        QStringList texts;
        for (int i = 0; i < wizard->ListBox1()->count(); ++i)
            texts << wizard->ListBox1()->item(i)->text();
        return texts;
    };
    EXPECT_TRUE(items(first).contains("SUB Blink(Times)")) << items(first).join('\n').toStdString();
    EXPECT_TRUE(items(first).contains("variable MyLed1: TMyLed"));
    EXPECT_FALSE(items(first).contains("variable Later: Integer"));
    EXPECT_TRUE(items(second).contains("variable Later: Integer"));
    EXPECT_EQ(first->windowTitle(), "CodeWizardForm");
    // Closing hides the window but leaves it in place, so the memo stays its parent and frees it.
    first->close();
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(first->parent(), &memo) << "the memo frees its windows";
}
