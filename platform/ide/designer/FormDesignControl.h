#pragma once

#include "platform/ide/palette/PaletteToolbar.h"

#include <QPointer>
#include <QScrollArea>

#include <functional>

namespace quenvaris::platform {

class DesignOverlay;
class TIDEFormDesigner;

// The design surface: shows the form of one designer, live but deaf to input, with a layer on
// top that draws the grid, the pictures of the windowless components and the selection with its
// grab handles, and that turns mouse and keys into the designer's edits. With a class armed on
// the palette, a click or a drag on the form places a new component.
class TIDEFormDesignControl : public QScrollArea
{
    Q_OBJECT
public:
    explicit TIDEFormDesignControl(QWidget *parent = nullptr);
    ~TIDEFormDesignControl() override;

    // The designer shown; none shows an empty surface. The previous form leaves the surface.
    void setDesigner(TIDEFormDesigner *designer);
    TIDEFormDesigner *designer() const { return m_designer; }
    void setPalette(TIDEPaletteToolbar *palette);
    TIDEPaletteToolbar *palette() const { return m_palette; }

    // The picture of a windowless component's class on the surface (24 x 24).
    std::function<QPixmap(const QMetaObject *componentClass)> ComponentPicture;

    // The layer that takes the input; it lies exactly over the form, so that its points are
    // the form's.
    QWidget *inputLayer() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutCanvas();
    void releaseForm();

    QWidget *m_canvas;
    DesignOverlay *m_overlay;
    QPointer<TIDEFormDesigner> m_designer;
    QPointer<QWidget> m_form;
    QPointer<TIDEPaletteToolbar> m_palette;
};

} // namespace quenvaris::platform
