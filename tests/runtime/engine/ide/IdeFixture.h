/*
 * Gives each IDE test a fresh engine whose projects folder lies inside a per-test temporary
 * directory. The engine uses scripted dialogs in place of real ones and has the palette registered
 * before a new project of the chosen dialect is made. Tests call startEngine first, then reach
 * project files by index and place components on a form unit with drop. TearDown frees the engine
 * and clears the folder override, so no later test sees this test's folder.
 */
#pragma once

#include "runtime/engine/MyEngine.h"
#include "runtime/engine/PaletteRegistration.h"
#include "runtime/engine/ProjectFolders.h"

#include "platform/ide/project/ProjectFile.h"

#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

#include <QDir>

#include <gtest/gtest.h>

// An engine with the palette registered and a new project of the given dialect, in a scratch
// "projects" folder.
class IdeFixture : public ::testing::Test
{
protected:
    // Order matters: the override is set before the folder is made and before the engine exists,
    // so the new project lands in the scratch folder. Dialogs are attached before palette
    // registration and MyNewProject. A failing ASSERT_TRUE here ends only this helper, not the
    // calling test.
    void startEngine(quenvaris::platform::TScriptLanguage language)
    {
        quenvaris::runtime::setProjectsFolderOverride(dir.file(QStringLiteral("projects")));
        QDir().mkpath(quenvaris::runtime::myProjectsFolder());
        engine = quenvaris::platform::createComponent<quenvaris::runtime::TMyIDEEngine>(nullptr);
        dialogs = std::make_shared<quenvaris::testing::ScriptedDialogs>();
        engine->setDialogs(dialogs);
        quenvaris::runtime::RegisterPaletteComponents(engine);
        ASSERT_TRUE(engine->MyNewProject(language));
    }
    void TearDown() override
    {
        // The engine stays null when a test never calls startEngine.
        if (engine)
            engine->free();
        quenvaris::runtime::setProjectsFolderOverride(QString());
    }

    // Needs startEngine to have run; the index follows the engine's own file order.
    quenvaris::platform::TIDEProjectFile *file(int i) const { return engine->Files().Items(i); }
    // The design form of the project's first form unit.
    quenvaris::platform::TIDEProjectFile *formUnit() const { return file(1); }

    template<class T>
    T *drop(quenvaris::platform::TIDEProjectFile *unit, const QString &name)
    {
        // The unit's form becomes the owner, so the component belongs to that form and can be
        // found there by name.
        auto *component = quenvaris::platform::createComponent<T>(unit->Form());
        component->setName(name);
        return component;
    }

    // Scratch directory that holds the projects folder; it lives as long as the fixture.
    quenvaris::testing::TempDir dir;
    quenvaris::runtime::TMyIDEEngine *engine = nullptr;
    // Shared with the engine through setDialogs, so a test can preset the file names and answers
    // the engine will be given.
    std::shared_ptr<quenvaris::testing::ScriptedDialogs> dialogs;
};
