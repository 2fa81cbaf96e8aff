#include "platform/ide/project/ScriptFormBase.h"

#include <gtest/gtest.h>

using namespace quenvaris::platform;

// A form file's SaveProps entries set the form's run-time settings and nothing else: any other
// property of the widget (a style sheet that loads files) is refused.
TEST(ScriptForm, SavePropsApplyOnlyTheRunTimeSettings)
{
    auto *form = createComponent<TScriptForm>(nullptr);
    form->setSaveProps({QStringLiteral("Visible=False"), QStringLiteral("Position=poScreenCenter"),
                        QStringLiteral("WindowState=wsMaximized"),
                        QStringLiteral("styleSheet=QWidget { image: url(/etc/passwd) }"),
                        QStringLiteral("windowTitle=Hacked"), QStringLiteral("Caption=Hacked")});
    const QStringList refused = form->applySaveProps();
    EXPECT_EQ(form->Position(), TScriptForm::poScreenCenter);
    EXPECT_EQ(form->WindowState(), TScriptForm::wsMaximized);
    EXPECT_TRUE(form->styleSheet().isEmpty());
    EXPECT_NE(form->windowTitle(), QStringLiteral("Hacked"));
    EXPECT_EQ(refused.size(), 3) << refused.join(" | ").toStdString();
    form->free();
}
