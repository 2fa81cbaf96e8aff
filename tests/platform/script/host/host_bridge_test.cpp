/*
 * Exercises the engine's bridge to its embedder: form directives read from unit text, callables
 * bound to routines and forms, errors reported through a sink, and host objects and classes that
 * scripts reach by name. The fixture registers an application owner, a form class whose factory
 * records every form it builds, and an error sink before each test, so the tests can compare what
 * the scripts did with what the host holds. Handlers are bound either to a form the test creates
 * directly or to the form that a script created through the factory.
 */
#include "tests/platform/script/TestHost.h"

#include "platform/script/ScriptEngine.h"

#include <gtest/gtest.h>

#include <memory>

using namespace quenvaris::platform;
using namespace quenvaris::platform::script;
using namespace quenvaris::platform::script::testhost;

namespace {

// The form unit used by most tests. The failing assignment in Broken is the 24th line of this
// text, counting the directive as the first; the error tests below check that number.
const char *const formUnit = R"({$FORM TForm2, Unit2.form}
uses Classes, Forms;

var
  Closes: Integer;

procedure Form2Close(Sender: TObject; var Action: TCloseAction);
begin
  Closes := Closes + 1;
  if Label1.Caption = 'keep' then
    Action := caNone
  else
    Action := caFree;
end;

procedure Button1Click(Sender: TObject);
begin
  Label1.Caption := 'clicked';
end;

procedure Broken(Sender: TObject);
begin
  Label1.Caption := 'x';
  Label1.Missing := 1;
end;

begin
end;
)";

// An embedder as the project run is one: it registers MyApplication and the form class,
// creates forms through the factory and binds handlers named in form files.
class HostBridgeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The unit is only set here, not compiled or run; each test asks for what it needs.
        engine.setUnit(QStringLiteral("Unit2"), Dialect::Pascal, QString::fromUtf8(formUnit));
        engine.host().addObject(QStringLiteral("MyApplication"), &application);
        // Every form a script creates as TForm2 goes through this factory and is recorded in
        // created. Forms from newForm do not, so created only holds script-built forms.
        engine.host().addClass(QStringLiteral("TForm2"), &TTestForm::staticMetaObject,
                               [this](QObject *owner) {
                                   created.push_back(TTestForm::create(owner));
                                   return created.back();
                               });
        // Collects every error the engine reports, so a test can count them alongside the error it
        // got back.
        engine.host().setErrorSink([this](const ScriptError &error) { errors.push_back(error); });
    }

    // Resets the engine before freeing the forms, then frees from the back. The loop ends only
    // because free() takes each component out of application's list.
    void TearDown() override
    {
        engine.reset();
        while (application.componentCount() > 0)
            application.components().back()->free();
    }

    // Builds the form directly under application, bypassing the factory, so it never lands in
    // created.
    TTestForm *newForm()
    {
        auto *form = TTestForm::create(&application);
        return form;
    }

    // Looks the label up by name on the given form, so each form's own Label1 can be checked on
    // its own.
    static TTestControl *label(TTestForm *form)
    {
        return qobject_cast<TTestControl *>(
            form->findComponent(QStringLiteral("Label1"))->object());
    }

    ScriptEngine engine;
    TComponent application;
    std::vector<TTestForm *> created;
    std::vector<ScriptError> errors;
};

} // namespace

// Unit names and class names are matched regardless of case. In the Basic unit the directive is
// found on its second line, after a comment.
TEST_F(HostBridgeTest, FormDirectiveIsExposedToTheEmbedder)
{
    const auto form = engine.formDirective(QStringLiteral("unit2"));
    ASSERT_TRUE(form.has_value());
    EXPECT_EQ(form->className, QStringLiteral("TForm2"));
    EXPECT_EQ(form->formFile, QStringLiteral("Unit2.form"));
    EXPECT_EQ(engine.unitOfFormClass(QStringLiteral("tform2")), QStringLiteral("Unit2"));

    engine.setUnit(QStringLiteral("Unit3"), Dialect::Basic,
                   QStringLiteral("' no form\n#FORM TForm3, Unit3.form\n"));
    ASSERT_TRUE(engine.formDirective(QStringLiteral("Unit3")).has_value());
    EXPECT_EQ(engine.formDirective(QStringLiteral("Unit3"))->className, QStringLiteral("TForm3"));
    EXPECT_FALSE(engine.formDirective(QStringLiteral("Nowhere")).has_value());
}

// Action is a var parameter, so the value the handler assigns is written back into args. caFree
// comes back as 2 and caNone as 0, chosen by the label's caption.
TEST_F(HostBridgeTest, VarParameterOfAHandlerComesBackToTheEmbedder)
{
    TTestForm *form = newForm();
    std::optional<ScriptError> error;
    const ScriptCallable onClose
        = engine.callable(QStringLiteral("Unit2"), QStringLiteral("Form2Close"), form, &error);
    ASSERT_FALSE(error.has_value()) << error->text().toStdString();
    ASSERT_TRUE(onClose.isValid());
    EXPECT_EQ(onClose.parameterCount(), 2);
    EXPECT_FALSE(onClose.isVarParameter(0));
    EXPECT_TRUE(onClose.isVarParameter(1));

    QVariantList args{QVariant::fromValue<QObject *>(form), QVariant(1)};
    EXPECT_FALSE(onClose.call(args).has_value());
    EXPECT_EQ(args.at(1).toInt(), 2);

    label(form)->m_caption = QStringLiteral("keep");
    args = {QVariant::fromValue<QObject *>(form), QVariant(1)};
    EXPECT_FALSE(onClose.call(args).has_value());
    EXPECT_EQ(args.at(1).toInt(), 0);
}

// Both calls pass the second form as Sender, yet clickFirst changes only the first form's label.
// Label1 is resolved through the form bound when the callable was made, not through the argument.
TEST_F(HostBridgeTest, EachHandlerReachesTheComponentsOfItsOwnForm)
{
    TTestForm *first = newForm();
    TTestForm *second = newForm();
    const ScriptCallable clickFirst
        = engine.callable(QStringLiteral("Unit2"), QStringLiteral("Button1Click"), first);
    const ScriptCallable clickSecond
        = engine.callable(QStringLiteral("Unit2"), QStringLiteral("Button1Click"), second);
    QVariantList args{QVariant::fromValue<QObject *>(second)};
    ASSERT_FALSE(clickSecond.call(args).has_value());
    EXPECT_EQ(label(second)->m_caption, QStringLiteral("clicked"));
    EXPECT_TRUE(label(first)->m_caption.isEmpty());
    ASSERT_FALSE(clickFirst.call(args).has_value());
    EXPECT_EQ(label(first)->m_caption, QStringLiteral("clicked"));
}

// The error comes back from call() and also reaches the sink exactly once, with the unit and the
// line of the Label1.Missing assignment.
TEST_F(HostBridgeTest, ErrorInAHandlerIsReturnedAndReportedNotThrown)
{
    TTestForm *form = newForm();
    const ScriptCallable broken
        = engine.callable(QStringLiteral("Unit2"), QStringLiteral("Broken"), form);
    QVariantList args{QVariant::fromValue<QObject *>(form)};
    const std::optional<ScriptError> error = broken.call(args);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->unit, QStringLiteral("Unit2"));
    EXPECT_EQ(error->line, 24);
    EXPECT_TRUE(error->message.contains(QStringLiteral("Missing")))
        << error->message.toStdString();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors.front().line, 24);
    // The statement before the failing one took effect.
    EXPECT_EQ(label(form)->m_caption, QStringLiteral("x"));
}

// With no bound form and a null Sender, Label1 cannot be resolved, and the message names the form
// class the unit expects.
TEST_F(HostBridgeTest, HandlerWithoutItsFormReportsIt)
{
    const ScriptCallable click
        = engine.callable(QStringLiteral("Unit2"), QStringLiteral("Button1Click"));
    QVariantList args{QVariant()};
    const auto error = click.call(args);
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->message.contains(QStringLiteral("TForm2"))) << error->message.toStdString();
}

// Setting the unit again, even to the same text, invalidates callables made from the earlier
// program. Calling one then returns an error rather than running old code.
TEST_F(HostBridgeTest, CallablesDieWithTheirProgram)
{
    const ScriptCallable click
        = engine.callable(QStringLiteral("Unit2"), QStringLiteral("Button1Click"), newForm());
    ASSERT_TRUE(click.isValid());
    engine.setUnit(QStringLiteral("Unit2"), Dialect::Pascal, QString::fromUtf8(formUnit));
    EXPECT_FALSE(click.isValid());
    QVariantList args;
    EXPECT_TRUE(click.call(args).has_value());
}

// An unknown routine yields an invalid callable and fills the optional error, naming the routine.
TEST_F(HostBridgeTest, UnknownRoutineGivesAnInvalidCallable)
{
    std::optional<ScriptError> error;
    const ScriptCallable none = engine.callable(QStringLiteral("Unit2"),
                                                QStringLiteral("NoSuchHandler"), nullptr, &error);
    EXPECT_FALSE(none.isValid());
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->message.contains(QStringLiteral("NoSuchHandler")));
}

// The script creates the form through the registered factory, with MyApplication as its owner.
// That form then serves as the unit's form for callables made without one.
TEST_F(HostBridgeTest, FormsCreatedByScriptsBelongToTheOwnerAndBecomeTheUnitsForm)
{
    engine.setUnit(QStringLiteral("Unit1"), Dialect::Pascal,
                   QStringLiteral("uses Classes, Graphics, Controls, Forms, Dialogs, Unit2;\n"
                                  "\n"
                                  "var\n"
                                  "  MainForm: TForm2;\n"
                                  "begin\n"
                                  "  MainForm := TForm2.Create(MyApplication);\n"
                                  "  MainForm.Show;\n"
                                  "end;\n"));
    const auto error = engine.run(QStringLiteral("Unit1"));
    ASSERT_FALSE(error.has_value()) << error->text().toStdString();
    ASSERT_EQ(created.size(), 1u);
    EXPECT_TRUE(created.front()->m_showing);
    EXPECT_EQ(created.front()->owner(), &application);
    // A handler asked for later without a form reaches the form the script created.
    const ScriptCallable click
        = engine.callable(QStringLiteral("Unit2"), QStringLiteral("Button1Click"));
    QVariantList args{QVariant::fromValue<QObject *>(created.front())};
    ASSERT_FALSE(click.call(args).has_value());
    EXPECT_EQ(label(created.front())->m_caption, QStringLiteral("clicked"));
}

// Once the component names of TForm2 are declared, a misspelt name fails at compile time. The
// error points at the fifth line of the unit, column 3, where Lable1 starts after two spaces.
TEST_F(HostBridgeTest, KnownComponentsMakeUnknownFormNamesCompileErrors)
{
    engine.host().setClassComponents(
        QStringLiteral("TForm2"), {{QStringLiteral("Label1"), &TTestControl::staticMetaObject},
                                   {QStringLiteral("Button1"), &TTestControl::staticMetaObject}});
    engine.setUnit(QStringLiteral("Unit2"), Dialect::Pascal,
                   QStringLiteral("{$FORM TForm2, Unit2.form}\n"
                                  "procedure A;\n"
                                  "begin\n"
                                  "  Label1.Caption := 'a';\n"
                                  "  Lable1.Caption := 'b';\n"
                                  "end;\n"
                                  "begin\n"
                                  "end;\n"));
    const auto error = engine.compile(QStringLiteral("Unit2"));
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->kind, ScriptError::Kind::Compile);
    EXPECT_EQ(error->line, 5);
    EXPECT_EQ(error->column, 3);
    EXPECT_TRUE(error->message.contains(QStringLiteral("Lable1")));
}

// ShowMessage and MsgBox both go to the show-message callback, while Print goes to the output
// callback, each in script order.
TEST_F(HostBridgeTest, ShowMessageAndOutputGoWhereTheEmbedderSays)
{
    QStringList messages;
    QStringList lines;
    engine.host().setShowMessage([&](const QString &text) { messages << text; });
    engine.host().setOutput([&](const QString &text) { lines << text; });
    engine.setUnit(QStringLiteral("Main"), Dialect::Basic,
                   QStringLiteral("ShowMessage \"one\"\nPrint \"two\"\nMsgBox \"three\"\n"));
    ASSERT_FALSE(engine.run(QStringLiteral("Main")).has_value());
    EXPECT_EQ(messages, (QStringList{QStringLiteral("one"), QStringLiteral("three")}));
    EXPECT_EQ(lines, QStringList{QStringLiteral("two")});
}

// An exception thrown by a factory becomes a script error at the Create statement, carrying the
// factory's message.
TEST_F(HostBridgeTest, FactoryFailureIsAScriptError)
{
    engine.host().addClass(
        QStringLiteral("TBad"), &TTestForm::staticMetaObject,
        [](QObject *) -> QObject * { throw ComponentError(QStringLiteral("cannot build")); });
    engine.setUnit(QStringLiteral("Main"), Dialect::Pascal,
                   QStringLiteral("var X: TBad;\nbegin\n  X := TBad.Create(nil);\nend.\n"));
    const auto error = engine.run(QStringLiteral("Main"));
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->line, 3);
    EXPECT_TRUE(error->message.contains(QStringLiteral("cannot build")));
}

// The program compiled while first was registered, yet it prints second. Host objects are
// therefore looked up by name at run time. Once the name is removed, the run fails without
// printing.
TEST_F(HostBridgeTest, ObjectsReplacedBetweenRunsAreFoundAgain)
{
    TTestControl first;
    first.m_caption = QStringLiteral("first");
    TTestControl second;
    second.m_caption = QStringLiteral("second");
    QStringList lines;
    engine.host().setOutput([&](const QString &text) { lines << text; });
    engine.host().addObject(QStringLiteral("Thing"), &first);
    engine.setUnit(QStringLiteral("Main"), Dialect::Pascal,
                   QStringLiteral("begin WriteLn(Thing.Caption); end."));
    ASSERT_FALSE(engine.compile(QStringLiteral("Main")).has_value());
    engine.host().addObject(QStringLiteral("Thing"), &second);
    ASSERT_FALSE(engine.run(QStringLiteral("Main")).has_value());
    engine.host().removeObject(QStringLiteral("Thing"));
    const auto error = engine.run(QStringLiteral("Main"));
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(lines, QStringList{QStringLiteral("second")});
}
