/*
 * Shows a designer's live form widget on a grey desk inside a scroll area, with a design overlay
 * laid exactly over the form. setDesigner reparents the form widget onto the desk at a fixed
 * margin and watches it with an event filter. A move or resize of the form, a formChanged from the
 * designer, or a resize of the view reruns layoutCanvas, which places the form, the overlay and
 * the desk again. When the designer is replaced or destroyed, releaseForm hands the form widget
 * back hidden and without a parent.
 */
#include "FormDesignControl.h"

#include "DesignOverlay.h"
#include "FormDesigner.h"

#include "platform/ide/palette/PaletteToolbar.h"

#include <QEvent>
#include <QPainter>

namespace quenvaris::platform {

namespace {

// Gap in pixels between the desk edge and the form on each side; layoutCanvas adds it twice to the
// form's size.
constexpr int Margin = 16;

// The grey desk the form lies on, with a soft shadow under the form.
class Canvas : public QWidget
{
public:
    QPointer<QWidget> form;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0xe4, 0xe6, 0xea));
        if (!form)
            return;
        const QRect r = form->geometry();
        // Four translucent rings, each one pixel larger than the last and offset down and right,
        // stack into the shadow: ring 1 is adjusted by (+1,+1,+2,+2), ring 4 by (-2,-2,+5,+5).
        for (int i = 1; i <= 4; ++i)
            painter.fillRect(r.adjusted(-i + 2, -i + 2, i + 1, i + 1), QColor(0, 0, 0, 14));
        painter.setPen(QColor(150, 155, 165));
        painter.drawRect(r.adjusted(-1, -1, 0, 0));
    }
};

} // namespace

TIDEFormDesignControl::TIDEFormDesignControl(QWidget *parent)
    : QScrollArea(parent)
    , m_canvas(new Canvas)
    , m_overlay(nullptr)
{
    setObjectName(QStringLiteral("FormDesignControl"));
    // The desk keeps the size layoutCanvas gives it, so a form larger than the view scrolls
    // instead of being squeezed.
    setWidgetResizable(false);
    setFrameShape(QFrame::NoFrame);
    setWidget(m_canvas);
    m_overlay = new DesignOverlay(this, m_canvas);
    m_overlay->hide();
    layoutCanvas();
}

TIDEFormDesignControl::~TIDEFormDesignControl()
{
    // Detaching the form widget first keeps it from being destroyed along with the desk, its
    // parent.
    releaseForm();
}

QWidget *TIDEFormDesignControl::inputLayer() const
{
    return m_overlay;
}

void TIDEFormDesignControl::releaseForm()
{
    if (!m_form)
        return;
    m_form->removeEventFilter(this);
    m_form->hide();
    m_form->setParent(nullptr);
    m_form = nullptr;
}

void TIDEFormDesignControl::setDesigner(TIDEFormDesigner *designer)
{
    // Setting the same designer again does nothing; null always runs through and clears the
    // surface.
    if (designer && designer == m_designer)
        return;
    if (m_designer)
        disconnect(m_designer, nullptr, this, nullptr);
    releaseForm();
    m_designer = designer;
    static_cast<Canvas *>(m_canvas)->form = nullptr;
    if (designer) {
        m_form = designer->formWidget();
        if (m_form) {
            m_form->setParent(m_canvas);
            m_form->move(Margin, Margin);
            m_form->show();
            m_form->installEventFilter(this);
            static_cast<Canvas *>(m_canvas)->form = m_form;
        }
        auto refresh = [this] { m_overlay->update(); };
        connect(designer, &TIDEFormDesigner::selectionChanged, this, refresh);
        connect(designer, &TIDEFormDesigner::formChanged, this, [this] { layoutCanvas(); });
        // A destroyed designer clears the surface and releases its form widget.
        connect(designer, &QObject::destroyed, this, [this] { setDesigner(nullptr); });
    }
    layoutCanvas();
}

void TIDEFormDesignControl::setPalette(TIDEPaletteToolbar *palette)
{
    m_palette = palette;
    if (palette) {
        connect(palette, &TIDEPaletteToolbar::armedClassChanged, this,
                [this](const QMetaObject *armed) {
                    m_overlay->setCursor(armed ? Qt::CrossCursor : Qt::ArrowCursor);
                });
    }
}

void TIDEFormDesignControl::layoutCanvas()
{
    // With no form the desk only fills the view, and the overlay is hidden, so it takes no input.
    if (!m_form) {
        m_overlay->hide();
        m_canvas->resize(viewport()->size());
        m_canvas->update();
        return;
    }
    m_form->move(Margin, Margin);
    m_overlay->setGeometry(m_form->geometry());
    m_overlay->show();
    // raise keeps the overlay stacked above the form widget, so the overlay, not the form,
    // receives the mouse.
    m_overlay->raise();
    // The desk fills the view and grows beyond it with the form.
    m_canvas->resize(std::max(m_form->width() + 2 * Margin, viewport()->width()),
                     std::max(m_form->height() + 2 * Margin, viewport()->height()));
    // For example, a 400 x 300 form in a 600 x 250 view makes a 600 x 332 desk: the wider view
    // sets the width, and the form plus 32 pixels of margin sets the height.
    m_canvas->update();
    m_overlay->update();
}

void TIDEFormDesignControl::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    layoutCanvas();
}

bool TIDEFormDesignControl::eventFilter(QObject *watched, QEvent *event)
{
    // Any resize or move of the form, whatever caused it, places the overlay and desk again; the
    // event then goes on to the base filter.
    if (watched == m_form && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        layoutCanvas();
    return QScrollArea::eventFilter(watched, event);
}

} // namespace quenvaris::platform
