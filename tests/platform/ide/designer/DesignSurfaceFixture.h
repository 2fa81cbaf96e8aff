#pragma once

#include "DesignerFixture.h"

#include "platform/ide/designer/FormDesignControl.h"
#include "platform/ide/palette/PaletteToolbar.h"

#include <QDir>
#include <QImage>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace quenvaris::testing {

// The studio's arrangement: the palette above the design surface, both handed to the engine.
class DesignSurface : public DesignerFixture
{
public:
    void SetUp() override
    {
        window.resize(900, 640);
        auto *column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        palette = new platform::TIDEPaletteToolbar;
        surface = new platform::TIDEFormDesignControl;
        column->addWidget(palette);
        column->addWidget(surface, 1);
        DesignerFixture::SetUp();
        engine->SetPaletteToolbar(palette);
        engine->RegisterComponentsHint();
        engine->SetDesignControl(surface);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        layer = surface->inputLayer();
    }

    void TearDown() override { DesignerFixture::TearDown(); }

    void clickPalette(const char *page, const char *className)
    {
        palette->showPage(QLatin1String(page));
        QToolButton *button = palette->button(QLatin1String(page), QLatin1String(className));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers mods = {})
    {
        QTest::mousePress(layer, Qt::LeftButton, mods, from);
        QTest::mouseMove(layer, (from + to) / 2);
        QTest::mouseMove(layer, to);
        QTest::mouseRelease(layer, Qt::LeftButton, mods, to);
    }

    QRect boundsOf(const char *name) const
    {
        return platform::TIDEFormDesigner::bounds(named(name));
    }

    // Saves the window's picture for a person to look at, and answers it for the test to check.
    QImage save(const char *name)
    {
        QDir().mkpath(QStringLiteral(QUENVARIS_SCREENSHOT_DIR));
        const QString path = QStringLiteral(QUENVARIS_SCREENSHOT_DIR "/%1.png").arg(name);
        const QImage shot = window.grab().toImage();
        EXPECT_TRUE(shot.save(path)) << qPrintable(path);
        return shot;
    }

    // A point of the form, as the window's picture has it.
    QPoint onWindow(QPoint formPoint) const { return layer->mapTo(&window, formPoint); }

    // What the surface shows of the form, with the form itself selected so that no grab handles
    // of a control differ.
    QImage picture()
    {
        engine->Designer()->clearSelection();
        return surface->viewport()->grab().toImage();
    }

    // Every component of the shown form is on the surface: a control is visible, and a click at
    // its centre (a windowless one's picture) selects it, as a click of the user would.
    void expectEveryComponentShown(const QString &when)
    {
        platform::TIDEFormDesigner *shown = engine->Designer();
        ASSERT_NE(shown, nullptr) << qPrintable(when);
        for (platform::Component *component : shown->form()->components()) {
            if (!shown->isEditable(component))
                continue;
            auto *widget = qobject_cast<QWidget *>(component->object());
            // A widget can claim to be visible while Qt keeps it hidden from drawing and
            // clicks: both are asked.
            if (widget) {
                EXPECT_TRUE(widget->isVisible() && !widget->isHidden())
                    << qPrintable(when) << ": " << qPrintable(component->name()) << " hidden";
            }
            const QPoint centre = shown->boundsOnForm(component).center();
            QTest::mouseClick(layer, Qt::LeftButton, {}, centre);
            EXPECT_EQ(shown->singleSelected(), component)
                << qPrintable(when) << ": " << qPrintable(shown->selectedNames().join(','))
                << ": a click at " << centre.x() << "," << centre.y() << " does not reach "
                << qPrintable(component->name());
        }
    }

    QWidget window;
    platform::TIDEPaletteToolbar *palette = nullptr;
    platform::TIDEFormDesignControl *surface = nullptr;
    QWidget *layer = nullptr;
};

} // namespace quenvaris::testing
