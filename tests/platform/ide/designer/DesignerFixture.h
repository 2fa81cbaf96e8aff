/*
 * Gives each designer test a fresh engine, a new Pascal form unit and the designer shown for it,
 * and frees the engine when the test ends. Tests then place components by registered class name,
 * find them on the form by name and read the form back as text.
 */
#pragma once

#include "runtime/engine/MyEngine.h"
#include "runtime/engine/PaletteRegistration.h"

#include "platform/core/ClassRegistry.h"
#include "platform/ide/designer/FormDesigner.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace quenvaris::testing {

// An engine with the palette registered and one new form unit open in form view.
class DesignerFixture : public ::testing::Test
{
public:
    void SetUp() override
    {
        engine = platform::createComponent<runtime::TMyIDEEngine>(nullptr);
        runtime::RegisterPaletteComponents(engine);
        file = engine->NewFormUnit(platform::slPascal);
        designer = engine->Designer();
        // A fatal failure here ends SetUp early and leaves form null, and the test body is then
        // skipped.
        ASSERT_NE(designer, nullptr);
        form = designer->form();
    }

    void TearDown() override { engine->free(); }

    static const QMetaObject *classNamed(const char *name)
    {
        return platform::ClassRegistry::instance().find(QLatin1String(name))->metaObject;
    }

    platform::Component *place(const char *className, QRect bounds,
                               platform::Component *parent = nullptr)
    {
        return designer->insertComponent(classNamed(className), parent, bounds);
    }

    platform::Component *named(const char *name) const
    {
        return form->findComponent(QLatin1String(name));
    }

    QString text() const { return designer->formText(); }

    runtime::TMyIDEEngine *engine = nullptr;
    platform::TIDEProjectFile *file = nullptr;
    platform::TIDEFormDesigner *designer = nullptr;
    platform::Component *form = nullptr;
};

} // namespace quenvaris::testing
