/*
 * Builds the real engine with one new form unit and the design editors registered, and replaces
 * the editors' confirm and error messages with lambdas that record each text instead of showing a
 * box. Confirm questions take their answer from answers first and then from confirmAnswer. Tests
 * reach the unit through engine, file and form. TearDown closes every visible top-level window
 * before the engine is freed, and clears the component editors after it. topLevel and doubleClick
 * let a test open an editor as the designer does and then find its window.
 */
#pragma once

#include "runtime/editors/EditorMessages.h"
#include "runtime/editors/EditorRegistrations.h"
#include "runtime/engine/MyEngine.h"
#include "runtime/engine/PaletteRegistration.h"

#include "platform/ide/designer/ComponentEditor.h"
#include "platform/ide/project/ProjectFile.h"

#include "support/Waiting.h"

#include <QApplication>
#include <QWidget>

#include <deque>

#include <gtest/gtest.h>

namespace quenvaris::testing {

// The real engine with one form unit open in the designer, the editors registered, and the
// editors' questions answered from a queue.
class EditorFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine = static_cast<runtime::TMyIDEEngine *>(runtime::CreateMyEngine(nullptr));
        runtime::RegisterPaletteComponents(engine);
        runtime::registerDesignEditors();
        file = engine->MyNewFormUnit();
        ASSERT_NE(file, nullptr);
        form = file->Form();
        // Cleared so a test can tell that a later editor, and not the creation of the new unit,
        // set it.
        file->Modified = false;
        runtime::EditorMessages::confirm() = [this](QWidget *, const QString &text) {
            questions << text;
            // The queue is used first: with answers {true, false} and confirmAnswer true, three
            // questions get true, false, true.
            if (answers.empty())
                return confirmAnswer;
            const bool answer = answers.front();
            answers.pop_front();
            return answer;
        };
        runtime::EditorMessages::error() = [this](QWidget *, const QString &text) {
            errors << text;
        };
    }

    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->isVisible())
                w->close();
        }
        // Events are processed so that what the closed windows posted runs while the engine still
        // exists.
        QApplication::processEvents();
        engine->free();
        platform::ClearComponentEditors();
    }

    template<class T>
    T *topLevel() const
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            // Only visible windows count, so an editor of the same type that was closed earlier is
            // skipped; the first match in topLevelWidgets order is returned.
            if (auto *t = qobject_cast<T *>(w); t && t->isVisible())
                return t;
        }
        return nullptr;
    }

    // What the designer does on a double-click: the registered editor, if it has one.
    bool doubleClick(platform::Component *component)
    {
        platform::TIDEComponentEditor *editor = platform::GetComponentEditor(component);
        if (!editor || !editor->HasEditor())
            return false;
        editor->Edit();
        return true;
    }

    runtime::TMyIDEEngine *engine = nullptr;
    platform::TIDEProjectFile *file = nullptr;
    platform::Component *form = nullptr;
    // Texts of every confirm and error message, in the order they were asked.
    QStringList questions;
    QStringList errors;
    bool confirmAnswer = true;
    std::deque<bool> answers; // the next questions' answers, before confirmAnswer
};

} // namespace quenvaris::testing
