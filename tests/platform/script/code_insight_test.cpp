/*
 * Tests code insight on ScriptEngine: namesInScope(unit, line, column) answers the names a script
 * can use at a place, with their kind, type text and, for objects, their class's meta-object. The
 * fixture registers a TTestControl as Host and TTestForm as TForm2, and sets a Pascal Main unit
 * that uses a Basic Tools unit. Tests ask inside a routine, in the main block and after a dot,
 * then check form units, broken units, the run-time library and changes to used units. The last
 * test checks that answers after each edit equal those of a unit read whole with the same text.
 */
#include "TestHost.h"

#include "platform/script/ScriptEngine.h"
#include "platform/script/library/RuntimeLibrary.h"

#include <gtest/gtest.h>

using namespace quenvaris::platform;
using namespace quenvaris::platform::script;
using namespace quenvaris::platform::script::testhost;

namespace {

const char *const mainUnit = R"(uses Tools;

const
  Limit = 10;

var
  Count: Integer;
  Form: TForm2;

function Fib(N: Integer): Integer;
var
  Scratch: string;
begin
  Result := N;
end;

begin
  Count := 1;
  Host.
  Host.Font.Si
  Form.
end.
)";

class CodeInsightTest : public ::testing::Test
{
protected:
    // Host and TForm2 are registered before the units are set, so the first reading of Main
    // already knows their classes.
    void SetUp() override
    {
        host.setName(QStringLiteral("Host"));
        engine.host().addObject(QStringLiteral("Host"), &host);
        engine.host().addClass(QStringLiteral("TForm2"), &TTestForm::staticMetaObject,
                               &TTestForm::create);
        engine.setUnit(QStringLiteral("Main"), Dialect::Pascal, QString::fromUtf8(mainUnit));
        // Tools is Basic while Main is Pascal, so names reach across dialects through the uses
        // clause.
        engine.setUnit(QStringLiteral("Tools"), Dialect::Basic,
                       QStringLiteral("DIM Shared AS String\n"
                                      "FUNCTION Twice(X AS Integer) AS Integer\n"
                                      "  Twice = X * 2\n"
                                      "END FUNCTION\n"));
    }

    // Matches regardless of case and returns the first entry with the name, or nullptr.
    static const InsightEntry *find(const QList<InsightEntry> &entries, const QString &name)
    {
        for (const InsightEntry &entry : entries) {
            if (entry.name.compare(name, Qt::CaseInsensitive) == 0)
                return &entry;
        }
        return nullptr;
    }

    TTestControl host;
    ScriptEngine engine;
};

} // namespace

TEST_F(CodeInsightTest, InsideARoutineListsItsParametersLocalsAndTheUnitsNames)
{
    const QList<InsightEntry> names = engine.namesInScope(QStringLiteral("Main"), 14, 3);
    struct Expected
    {
        const char *name;
        InsightEntry::Kind kind;
        const char *type;
    };
    // Types are the text of the declaration in its own dialect: "string" in Pascal and "String" in
    // Basic; routines carry their heading, constants an empty type, Host its class name, and
    // TForm2 the class it makes.
    const Expected table[] = {
        {"N", InsightEntry::Kind::Variable, "Integer"},
        {"Result", InsightEntry::Kind::Variable, "Integer"},
        {"Scratch", InsightEntry::Kind::Variable, "string"},
        {"Count", InsightEntry::Kind::Variable, "Integer"},
        {"Limit", InsightEntry::Kind::Constant, ""},
        {"Fib", InsightEntry::Kind::Routine, "function Fib(N: Integer): Integer"},
        {"Twice", InsightEntry::Kind::Routine, "FUNCTION Twice(X AS Integer) AS Integer"},
        {"Shared", InsightEntry::Kind::Variable, "String"},
        {"Host", InsightEntry::Kind::Variable, "TTestControl"},
        {"TForm2", InsightEntry::Kind::Type, "TTestForm"},
        {"IntToStr", InsightEntry::Kind::Routine, "function IntToStr(Value: Integer): string"},
    };
    for (const Expected &want : table) {
        const InsightEntry *entry = find(names, QLatin1String(want.name));
        ASSERT_NE(entry, nullptr) << want.name;
        EXPECT_EQ(entry->kind, want.kind) << want.name;
        EXPECT_EQ(entry->type, QLatin1String(want.type)) << want.name;
    }
    // Host's entry also carries its class's meta-object, so a following dot can list that class's
    // members.
    EXPECT_EQ(find(names, QStringLiteral("Host"))->propertyClass, &TTestControl::staticMetaObject);
}

TEST_F(CodeInsightTest, OutsideTheRoutineItsLocalsAreNotListed)
{
    const QList<InsightEntry> names = engine.namesInScope(QStringLiteral("Main"), 18, 3);
    EXPECT_EQ(find(names, QStringLiteral("Scratch")), nullptr);
    EXPECT_EQ(find(names, QStringLiteral("N")), nullptr);
    EXPECT_NE(find(names, QStringLiteral("Count")), nullptr);
}

TEST_F(CodeInsightTest, AfterADotListsThePublishedPropertiesAndMethodsOfTheClass)
{
    const QList<InsightEntry> members = engine.namesInScope(QStringLiteral("Main"), 19, 8);
    const InsightEntry *caption = find(members, QStringLiteral("Caption"));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->kind, InsightEntry::Kind::Property);
    EXPECT_EQ(caption->type, QStringLiteral("string"));
    const InsightEntry *font = find(members, QStringLiteral("Font"));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->type, QStringLiteral("TTestFont"));
    EXPECT_EQ(font->propertyClass, &TTestFont::staticMetaObject);
    const InsightEntry *alignment = find(members, QStringLiteral("Alignment"));
    ASSERT_NE(alignment, nullptr);
    EXPECT_EQ(alignment->type, QStringLiteral("TAlignment"));
    const InsightEntry *add = find(members, QStringLiteral("Add"));
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->kind, InsightEntry::Kind::Method);
    // The invokable Add(int, int) is shown as a Pascal heading, with Integer for int and the C++
    // parameter names.
    EXPECT_EQ(add->type, QStringLiteral("function Add(a: Integer; b: Integer): Integer"));
    // Qt's own properties are not published.
    EXPECT_EQ(find(members, QStringLiteral("objectName")), nullptr);
    // After a dot only the class's members are offered, not the unit's own variables such as
    // Count.
    EXPECT_EQ(find(members, QStringLiteral("Count")), nullptr);
}

TEST_F(CodeInsightTest, FollowsSubObjectsAndDeclaredTypes)
{
    const QList<InsightEntry> font = engine.namesInScope(QStringLiteral("Main"), 20, 15);
    EXPECT_NE(find(font, QStringLiteral("Size")), nullptr);
    EXPECT_NE(find(font, QStringLiteral("Name")), nullptr);
    EXPECT_EQ(find(font, QStringLiteral("Caption")), nullptr);

    // Form is declared as TForm2, so its members come from TTestForm, including those TTestControl
    // passes down.
    const QList<InsightEntry> form = engine.namesInScope(QStringLiteral("Main"), 21, 8);
    EXPECT_NE(find(form, QStringLiteral("CloseAction")), nullptr);
    EXPECT_NE(find(form, QStringLiteral("Show")), nullptr);
    EXPECT_NE(find(form, QStringLiteral("Caption")), nullptr);
}

TEST_F(CodeInsightTest, AFormUnitOffersItsComponentsWithTheirClasses)
{
    // The form class is told it holds Label1, a TTestControl, and the form unit below offers it by
    // that class.
    engine.host().setClassComponents(
        QStringLiteral("TForm2"), {{QStringLiteral("Label1"), &TTestControl::staticMetaObject}});
    engine.setUnit(QStringLiteral("Unit2"), Dialect::Basic,
                   QStringLiteral("#FORM TForm2, Unit2.form\n"
                                  "SUB Button1Click(Sender)\n"
                                  "  \n"
                                  "END SUB\n"));
    const QList<InsightEntry> names = engine.namesInScope(QStringLiteral("Unit2"), 3, 3);
    const InsightEntry *label = find(names, QStringLiteral("Label1"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->type, QStringLiteral("TTestControl"));
    EXPECT_EQ(label->propertyClass, &TTestControl::staticMetaObject);
    EXPECT_NE(find(names, QStringLiteral("Sender")), nullptr);
    // The form's own properties, such as CloseAction, are offered directly inside the form unit's
    // routines, along with the Sender parameter.
    EXPECT_NE(find(names, QStringLiteral("CloseAction")), nullptr);
}

TEST_F(CodeInsightTest, AUnitWithASyntaxErrorStillOffersWhatWasReadBeforeIt)
{
    engine.setUnit(QStringLiteral("Broken"), Dialect::Pascal,
                   QStringLiteral("var\n"
                                  "  Before: Double;\n"
                                  "procedure Half(X: Integer);\n"
                                  "begin\n"
                                  "  if X then then\n"
                                  "end;\n"
                                  "var After: Integer;\n"));
    const QList<InsightEntry> names = engine.namesInScope(QStringLiteral("Broken"), 5, 3);
    const InsightEntry *before = find(names, QStringLiteral("Before"));
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->type, QStringLiteral("Double"));
    // What follows the error is not offered, and a unit that was never set answers an empty list.
    EXPECT_EQ(find(names, QStringLiteral("After")), nullptr);
    EXPECT_TRUE(engine.namesInScope(QStringLiteral("Missing"), 1, 1).isEmpty());
}

// Every routine of the run-time library is offered in its dialect with its own heading, with
// the classes scripts create and the exception classes.
TEST_F(CodeInsightTest, ListsTheWholeRunTimeLibraryOfTheDialect)
{
    engine.setUnit(QStringLiteral("Plain"), Dialect::Basic, QStringLiteral("DIM X\n"));
    for (const Dialect dialect : {Dialect::Pascal, Dialect::Basic}) {
        const QString unit = dialect == Dialect::Pascal ? QStringLiteral("Main")
                                                        : QStringLiteral("Plain");
        const QList<InsightEntry> names = engine.namesInScope(unit, 1, 1);
        // A builtin with no dialect must be listed in both, and one with a dialect only in its
        // own; both name and heading must match.
        for (const Builtin &builtin : builtins()) {
            const QString name = QString::fromLatin1(builtin.name);
            bool listed = false;
            for (const InsightEntry &entry : names) {
                if (entry.name == name && entry.type == QLatin1String(builtin.signature))
                    listed = true;
            }
            EXPECT_EQ(listed, !builtin.dialect || *builtin.dialect == dialect)
                << builtin.signature << (dialect == Dialect::Pascal ? " in Pascal" : " in Basic");
        }
        // The classes scripts create and the exception classes are offered as types in both
        // dialects.
        for (const char *type : {"TStringList", "TStrings", "TObject", "Exception", "EAbort"}) {
            const InsightEntry *entry = find(names, QLatin1String(type));
            ASSERT_NE(entry, nullptr) << type;
            EXPECT_EQ(entry->kind, InsightEntry::Kind::Type) << type;
        }
    }
}

// Read units are kept between requests: each request still sees every unit's current text.
TEST_F(CodeInsightTest, EachRequestSeesTheCurrentTextsOfTheUnitAndTheUnitsItUses)
{
    // Each step may set a new text for Tools, or nullptr to keep it, then names one routine that
    // must be offered and one that must not.
    struct Step
    {
        const char *what;
        const char *tools;
        const char *offered;
        const char *gone;
    };
    // The third step brings Twice back with an untyped parameter, so the check covers the name,
    // not the first reading's text.
    const Step steps[] = {
        {"as first read", nullptr, "Twice", "Thrice"},
        {"a used unit changed",
         "FUNCTION Thrice(X AS Integer) AS Integer\n  Thrice = X * 3\nEND FUNCTION\n", "Thrice",
         "Twice"},
        {"changed back", "DIM Shared AS String\nFUNCTION Twice(X)\n  Twice = X * 2\nEND FUNCTION\n",
         "Twice", "Thrice"},
    };
    for (const Step &step : steps) {
        if (step.tools)
            engine.setUnit(QStringLiteral("Tools"), Dialect::Basic, QString::fromUtf8(step.tools));
        const QList<InsightEntry> names = engine.namesInScope(QStringLiteral("Main"), 18, 3);
        EXPECT_NE(find(names, QLatin1String(step.offered)), nullptr) << step.what;
        EXPECT_EQ(find(names, QLatin1String(step.gone)), nullptr) << step.what;
    }

    // The unit itself edited: a new variable is offered at once, also under another unit's
    // name with the same text.
    QString edited = QString::fromUtf8(mainUnit);
    // Total joins Count's declaration, so the edit keeps every line of the text where it was.
    edited.replace(QStringLiteral("  Count: Integer;"), QStringLiteral("  Count, Total: Integer;"));
    engine.setUnit(QStringLiteral("Main"), Dialect::Pascal, edited);
    EXPECT_NE(find(engine.namesInScope(QStringLiteral("Main"), 18, 3), "Total"), nullptr);
    engine.setUnit(QStringLiteral("Copy"), Dialect::Pascal, edited);
    EXPECT_NE(find(engine.namesInScope(QStringLiteral("Copy"), 18, 3), "Total"), nullptr);
}

namespace {

// The starting text for each Pascal edit case: it has routines with locals, constants and
// parameters, declarations between routines, and a main block.
const char *const pascalUnit = R"(unit Edited;

uses Tools;

const
  Limit = 10;

var
  Count: Integer;
  Form: TForm2;

function Fib(N: Integer): Integer;
var
  Scratch: string;
begin
  Result := N;
end;

var
  Later: Double;

procedure Show(const Text: string; var Times: Integer);
const
  Step = 2;
var
  I: Integer;
  Owner: TForm2;
begin
  for I := 1 to Times do
    Host.Caption := Text;
end;

procedure Last;
begin
  Count := 2;
end;

begin
  Count := 1;
end.
)";

// The starting text for each Basic edit case, with the same layout as the Pascal one, plus untyped
// variables whose uses can change.
const char *const basicUnit = R"(Uses Tools

Const Limit = 10
Dim Count As Integer
Dim Form As TForm2
Dim Untyped

Function Fib(N As Integer) As Integer
  Dim Scratch As String
  Dim Counter
  Counter = 1
  Fib = N
End Function

Dim Later As Double

Sub Show(Text As String, ByRef Times As Integer)
  Const Stepping = 2
  Dim I As Integer
  Dim Owner As TForm2
  For I = 1 To Times
    Host.Caption = Text
  Next
End Sub

Sub Last()
  Count = 2
End Sub

Count = 1
Untyped = 5
)";

// A text replaced by another, the first time it occurs.
struct Replace
{
    // Replaced at its first occurrence only, which the test checks exists before replacing.
    const char *from;
    const char *to;
};

struct EditCase
{
    Dialect dialect;
    const char *what;
    std::vector<Replace> steps; // each on the text the step before left
};

// Compares two answers entry by entry in order; on the first difference, including one list
// running out, it writes the index, names and types into first and returns false.
bool sameEntries(const QList<InsightEntry> &a, const QList<InsightEntry> &b, QString *first)
{
    // Running to the longer size makes a missing entry a difference, shown as "-": "entry 3: Count
    // Integer / - ".
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const InsightEntry *x = i < a.size() ? &a[i] : nullptr;
        const InsightEntry *y = i < b.size() ? &b[i] : nullptr;
        if (!x || !y || x->name != y->name || x->kind != y->kind || x->type != y->type
            || x->propertyClass != y->propertyClass) {
            *first = QStringLiteral("entry %1: %2 %3 / %4 %5")
                         .arg(i)
                         .arg(x ? x->name : QStringLiteral("-"),
                              x ? x->type : QString(),
                              y ? y->name : QStringLiteral("-"),
                              y ? y->type : QString());
            return false;
        }
    }
    return true;
}

} // namespace

// Code insight reads again only what an edit changed; every answer must be the one a reading of
// the whole edited text gives, at every line, after every step of typing.
TEST_F(CodeInsightTest, AfterAnEditAnswersAsAReadingOfTheWholeText)
{
    // Short names keep the table's rows on few lines.
    const Dialect P = Dialect::Pascal;
    const Dialect B = Dialect::Basic;
    // Each case starts from a whole unit text, then applies its steps in turn, each on the text
    // the step before left.
    const std::vector<EditCase> table = {
        {P, "typing in a routine", {{"Result := N;", "Result := N + 1;"}}},
        {P,
         "typing a word letter by letter",
         {{"Host.Caption := Text;", "Host.Caption := Text;\n    O"},
          {"    O\n", "    Ow\n"},
          {"    Ow\n", "    Owner.\n"},
          {"    Owner.\n", "    Owner.Cap\n"}}},
        {P, "a new local", {{"  Scratch: string;\n", "  Scratch: string;\n  Extra: TForm2;\n"}}},
        {P, "new lines in a routine", {{"Result := N;", "Result := N;\n\n\n"}}},
        {P, "lines taken out of a routine", {{"  for I := 1 to Times do\n", ""}}},
        {P, "broken statement", {{"Result := N;", "Result := ;"}, {"Result := ;", "Result := N;"}}},
        {P, "comment left open", {{"Result := N;", "{ Result := N;"}}},
        {P, "routine renamed", {{"procedure Show(", "procedure Shown("}}},
        {P, "parameter added", {{"var Times: Integer", "var Times, More: Integer"}}},
        {P, "heading changed", {{"procedure Last;", "function Last: Integer;"}}},
        {P, "routine's end taken out", {{"  Count := 2;\nend;", "  Count := 2;\n"}}},
        {P,
         "routine added at the end",
         {{"begin\n  Count := 1;",
           "procedure Added(X: Integer);\nbegin\nend;\n\nbegin\n  Count := 1;"}}},
        {P,
         "routine added between",
         {{"procedure Last;", "procedure Added;\nbegin\nend;\n\nprocedure Last;"}}},
        {P, "routine deleted", {{"procedure Last;\nbegin\n  Count := 2;\nend;\n\n", ""}}},
        {P,
         "declarations edited",
         {{"Later: Double;", "Later, Other: Double;"}, {"Limit = 10;", "Limit = 10;\n  Top = 2;"}}},
        {P,
         "a variable declared at the end",
         {{"begin\n  Count := 1;\nend.", "var Tail: Integer;\n\nbegin\n  Count := 1;\nend."}}},
        {P,
         "declarations typed between routines",
         {{"  Later: Double;\n", "  Later: Double;\n\nconst\n  Gap = 1;\n"},
          {"  Gap = 1;\n", "  Gap = 1;\n  Gap2 = 'x';\n\nvar\n  Obj: TForm2;\n"}}},
        {P,
         "a main block typed between routines",
         {{"  Later: Double;\n", "  Later: Double;\nbegin\nend;\n"}}},
        {P, "a var section's keyword taken out", {{"var\n  Later", "\n  Later"}}},
        {P, "main block broken", {{"begin\n  Count := 1;", "begina\n  Count := 1;"}}},
        {P,
         "forward heading at the end",
         {{"begin\n  Count := 1;", "procedure Later2; forward;\nbegin\n  Count := 1;"}}},
        {P,
         "form directive typed in a routine",
         {{"Result := N;", "Result := N; {$FORM TForm2, Unit1.sfm}"}}},
        {P,
         "two routines edited in turn",
         {{"Result := N;", "Result := N * 2;"},
          {"Count := 2;", "Count := 3;"},
          {"Count := 3;", "Count := 4;\n"}}},
        {P,
         "an unfinished statement typed letter by letter",
         {{"Result := N;", "Result := N;\n  Count := L"},
          {"Count := L\n", "Count := Li\n"},
          {"Count := Li\n", "Count := Limit;\n"}}},
        {P,
         "an unfinished statement before a routine's end",
         {{"  Count := 2;\nend;", "  Count := 2;\n  Count := \nend;"}}},
        {P, "a block left open in a routine", {{"Result := N;", "begin Result := N;"}}},
        {P, "a routine's end broken", {{"  Count := 2;\nend;", "  Count := 2;\nend"}}},
        {P,
         "declarations typed before the first routine",
         {{"  Form: TForm2;\n", "  Form: TForm2;\n  Ex"},
          {"  Ex", "  Extra: Integer;\n"},
          {"Limit = 10;", "Limit = 10;\n  Top = 2;"}}},
        {P,
         "an unfinished declaration between others before the first routine",
         {{"  Form: TForm2;\n", "  Form: TForm2;\n  Extra: Inte\n  Other: Integer;\n"},
          {"Extra: Inte\n", "Extra: Integer;\n"}}},
        {P,
         "an unfinished declaration between two routines",
         {{"  Later: Double;\n", "  Later: Double;\n  Gap: Dou\n  Gap2: Integer;\n"}}},
        {P,
         "a statement typed before the first routine",
         {{"  Form: TForm2;\n", "  Form: TForm2;\nC\n"},
          {"\nC\n", "\nCount :\n"},
          {"\nCount :\n", "\nCount := 1;\n"},
          {"\nCount := 1;\n", "\n"}}},
        {P,
         "a routine edited in a unit with a forward heading",
         {{"const\n  Limit", "procedure Show(const Text: string; var Times: Integer); forward;\n\n"
                             "const\n  Limit"},
          {"Result := N;", "Result := N + Li"},
          {"Result := N + Li", "Result := N + Limit;"},
          {"Host.Caption := Text;", "Host.Caption := Te"},
          {"Host.Caption := Te", "Host.Caption := Text;"},
          {"procedure Show(const Text: string; var Times: Integer);\nconst",
           "procedure Show;\nconst"},
          {"procedure Last;", "procedure Show2;"}}},
        {P, "a unit's uses edited", {{"uses Tools;", "uses Tools, Edited;"}}},
        {P,
         "a form directive typed at the top",
         {{"uses Tools;", "{$FORM TForm2, Unit1.sfm}\nuses Tools;"}}},
        {P,
         "a routine, the declarations before the first, and another routine edited in turn",
         {{"Result := N;", "Result := N + Li"},
          {"Result := N + Li", "Result := N + Limit;"},
          {"  Count: Integer;", "  Count, Other: Integer;"},
          {"Count := 2;", "Count := Ot"},
          {"Count := Ot", "Count := Other;"}}},
        {B, "typing in a routine", {{"Fib = N", "Fib = N + 1"}}},
        {B,
         "an unfinished statement typed letter by letter",
         {{"Counter = 1", "Counter = 1\n  Counter = Li"},
          {"Counter = Li\n", "Counter = Lim\n"},
          {"Counter = Lim\n", "Counter = Limit\n"}}},
        {B, "an If left open in a routine", {{"Counter = 1", "If Counter Then\n  Counter = 1"}}},
        {B,
         "declarations typed before the first routine",
         {{"Dim Untyped\n", "Dim Untyped\nDim Extra As\n"},
          {"Dim Extra As\n", "Dim Extra As Integer\n"}}},
        {B,
         "a routine and the declarations before the first edited in turn",
         {{"Fib = N", "Fib = N + Li"},
          {"Fib = N + Li", "Fib = N + Limit"},
          {"Dim Count As Integer", "Dim Count As Integer, Other As Double"},
          {"Count = 2", "Count = Ot"}}},
        {B,
         "typing a word letter by letter",
         {{"Host.Caption = Text", "Host.Caption = Text\n    O"},
          {"    O\n", "    Ow\n"},
          {"    Ow\n", "    Owner.\n"},
          {"    Owner.\n", "    Owner.Cap\n"}}},
        {B,
         "a new local",
         {{"  Dim Scratch As String\n", "  Dim Scratch As String\n  Dim Extra As TForm2\n"}}},
        {B, "a local's use changes what it holds", {{"Counter = 1", "Counter = 1.5"}}},
        {B, "new lines in a routine", {{"Fib = N", "Fib = N\n\n\n"}}},
        {B, "broken statement", {{"Fib = N", "Fib = "}, {"Fib = \n", "Fib = N\n"}}},
        {B, "routine renamed", {{"Sub Show(", "Sub Shown("}}},
        {B, "heading changed", {{"Sub Last()", "Function Last() As Integer"}}},
        {B, "routine's end taken out", {{"  Count = 2\nEnd Sub", "  Count = 2\n"}}},
        {B,
         "routine added at the end",
         {{"Count = 1\n", "Sub Added(X As Integer)\nEnd Sub\n\nCount = 1\n"}}},
        {B, "routine added between", {{"Sub Last()", "Sub Added()\nEnd Sub\n\nSub Last()"}}},
        {B, "routine deleted", {{"Sub Last()\n  Count = 2\nEnd Sub\n\n", ""}}},
        {B,
         "declarations edited",
         {{"Dim Later As Double", "Dim Later As Double, Other As Integer"}}},
        {B,
         "declarations typed between routines",
         {{"Dim Later As Double\n", "Dim Later As Double\nConst Gap = 1\n"},
          {"Const Gap = 1\n", "Const Gap = 1\nDim Obj As TForm2\nObj = Nothing\n"}}},
        {B, "a statement broken between routines", {{"Dim Later As Double", "Dim Later As"}}},
        {B, "a unit variable's use at the end changes", {{"Untyped = 5", "Untyped = 5.5"}}},
        {B, "a variable declared at the end", {{"Count = 1\n", "Dim Tail As TForm2\nCount = 1\n"}}},
        {B, "end broken", {{"Count = 1\n", "Count = = 1\n"}}},
        {B, "uses typed at the end", {{"Count = 1\n", "Uses Tools Dim Y\nCount = 1\n"}}},
        {B,
         "form directive typed at the end",
         {{"Untyped = 5", "Untyped = 5\n#FORM TForm2, Unit1.sfm"}}},
    };
    int fresh = 0;
    for (const EditCase &edit : table) {
        // Read whole first, under a name of its own.
        const QString edited = QStringLiteral("Edited%1").arg(++fresh);
        QString text = QString::fromUtf8(edit.dialect == P ? pascalUnit : basicUnit);
        engine.setUnit(edited, edit.dialect, text);
        // The first whole reading must offer names at the top, or the comparisons below would
        // prove nothing.
        ASSERT_FALSE(engine.namesInScope(edited, 1, 1).isEmpty());
        for (const Replace &step : edit.steps) {
            // ASSERT_GE stops the test when a step's text is missing, since the following steps
            // build on it.
            const qsizetype at = text.indexOf(QString::fromUtf8(step.from));
            ASSERT_GE(at, 0) << edit.what << ": " << step.from;
            // All step texts are ASCII, so qstrlen's byte count equals the number of characters
            // replaced.
            text.replace(at, qstrlen(step.from), QString::fromUtf8(step.to));
            // Setting the text under the same name again is the edit whose reading is checked
            // against a whole reading.
            engine.setUnit(edited, edit.dialect, text);
            // A unit never read before is read whole.
            const QString whole = QStringLiteral("Whole%1").arg(++fresh);
            engine.setUnit(whole, edit.dialect, text);
            const QStringList lines = text.split(u'\n');
            // Runs one line past the last, since split yields at least one line and a position
            // past the end must also be answered alike.
            for (int line = 1; line <= lines.size() + 1; ++line) {
                // The end column is one past the line's last character: "  Count := 1;" has 13
                // characters, giving column 14; past the last line only column 1 is asked.
                const int end = line <= lines.size() ? int(lines[line - 1].size()) + 1 : 1;
                // Both the start and the end of each line are asked; for an empty line both are
                // column 1.
                for (const int column : {1, end}) {
                    QString difference;
                    EXPECT_TRUE(sameEntries(engine.namesInScope(edited, line, column),
                                            engine.namesInScope(whole, line, column),
                                            &difference))
                        << (edit.dialect == P ? "Pascal, " : "Basic, ") << edit.what << " ("
                        << step.to << "), line " << line << ", column " << column << ": "
                        << qPrintable(difference);
                }
            }
        }
    }
}
