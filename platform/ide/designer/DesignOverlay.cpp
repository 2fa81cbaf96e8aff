/*
 * Provides a transparent surface over the form being designed that turns mouse and key input into
 * TIDEFormDesigner operations and draws the design decorations. A press picks a drag mode in
 * m_drag: placing from an armed palette, resizing by a handle, drawing a selection band, or a
 * pending move. Mouse moves update m_now and promote a pending move once it passes the drag
 * distance. The release commits the mode through the designer and clears it. In between,
 * m_pressAt, m_now, m_handle and m_pressed hold the gesture, and painting reads them to preview a
 * move, resize or band before it is committed.
 */
#include "DesignOverlay.h"

#include "FormDesignControl.h"
#include "FormDesigner.h"

#include "platform/core/Component.h"
#include "platform/ide/palette/PaletteToolbar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace quenvaris::platform {

namespace {

// Blue marks a single editable selection and the dashed drag outlines. Grey marks several selected
// components or locked controls. The grid dots are translucent black.
const QColor handleColor(0, 90, 200);
const QColor multiHandleColor(128, 128, 128);
const QColor gridColor(0, 0, 0, 70);

// Walks up from the widget to the form but stops before it, and answers the first editable
// component on the way. A null widget, or a chain with no editable component, gives the form. For
// example, a label inside a non-editable frame inside an editable panel gives the panel.
Component *editableAncestor(const TIDEFormDesigner *designer, QWidget *widget, QWidget *form)
{
    for (QWidget *w = widget; w && w != form; w = w->parentWidget()) {
        Component *component = Component::fromObject(w);
        if (component && designer->isEditable(component))
            return component;
    }
    return designer->form();
}

} // namespace

DesignOverlay::DesignOverlay(TIDEFormDesignControl *control, QWidget *parent)
    : QWidget(parent)
    , m_control(control)
{
    // StrongFocus lets the surface receive the designer's keys, mouse tracking delivers moves with
    // no button held for the cursor feedback, and with no system background the form underneath
    // stays visible.
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_NoSystemBackground);
}

// Eight squares of HandleSize centred on the corners and edge midpoints, clockwise from top-left:
// 0 top-left, 1 top-middle, 2 top-right, 3 right-middle, 4 bottom-right, 5 bottom-middle, 6
// bottom-left, 7 left-middle. right()+1 and bottom()+1 are the exclusive edges. For r at (10,10)
// sized 100x50, the right column is centred on x=110.
QList<QRect> DesignOverlay::handles(const QRect &r)
{
    const int h = HandleSize;
    const int left = r.left() - h / 2, right = r.right() + 1 - h / 2;
    const int top = r.top() - h / 2, bottom = r.bottom() + 1 - h / 2;
    const int midX = r.left() + r.width() / 2 - h / 2, midY = r.top() + r.height() / 2 - h / 2;
    return {QRect(left, top, h, h),  QRect(midX, top, h, h),     QRect(right, top, h, h),
            QRect(right, midY, h, h), QRect(right, bottom, h, h), QRect(midX, bottom, h, h),
            QRect(left, bottom, h, h), QRect(left, midY, h, h)};
}

// --- Hit tests -------------------------------------------------------------------------------

Component *DesignOverlay::componentAt(QPoint point) const
{
    TIDEFormDesigner *designer = m_control->designer();
    if (!designer)
        return nullptr;
    // Windowless components lie on top of the controls; the last one placed is hit first.
    const auto &owned = designer->form()->components();
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) {
        Component *component = *it;
        if (component->isWindowless() && designer->isEditable(component)
            && designer->boundsOnForm(component).contains(point))
            return component;
    }
    // Otherwise the widget under the point decides. Empty form background gives a null child, and
    // editableAncestor turns that into the form.
    QWidget *form = designer->formWidget();
    QWidget *child = form ? form->childAt(point) : nullptr;
    return editableAncestor(designer, child, form);
}

// Unlike componentAt, this expects a designer to exist. It answers the innermost editable
// component that accepts controls, or the form.
Component *DesignOverlay::containerAt(QPoint point) const
{
    TIDEFormDesigner *designer = m_control->designer();
    QWidget *form = designer->formWidget();
    for (QWidget *w = form->childAt(point); w && w != form; w = w->parentWidget()) {
        Component *component = Component::fromObject(w);
        if (component && designer->isEditable(component) && designer->acceptsControls(component))
            return component;
    }
    return designer->form();
}

int DesignOverlay::handleAt(QPoint point) const
{
    TIDEFormDesigner *designer = m_control->designer();
    Component *single = designer ? designer->singleSelected() : nullptr;
    // Resizing is offered only for a single selection that is a control, and only while controls
    // are not locked.
    if (!single || single->isWindowless() || designer->lockControls())
        return -1;
    const QList<QRect> grips = handles(designer->boundsOnForm(single));
    for (int i = 0; i < grips.size(); ++i) {
        // The form itself is sized only from its right and bottom edges.
        if (single == designer->form() && i != 3 && i != 4 && i != 5)
            continue;
        // Each handle is grown by 2 pixels on every side, so a press just outside the drawn square
        // still grabs it.
        if (grips[i].adjusted(-2, -2, 2, 2).contains(point))
            return i;
    }
    return -1;
}

// The handle index decides which edges move: left for 0, 6 and 7, right for 2 to 4, top for 0 to
// 2, bottom for 4 to 6. Each moved edge is snapped on its own and clamped so it never crosses the
// opposite edge; dragging the left edge past the right one leaves a width of 1. Right and bottom
// snap the exclusive edge and then step back one pixel, so with right()=99 and a drag of 5 the new
// right is snapped(105)-1.
QRect DesignOverlay::resized(QRect r, QPoint delta) const
{
    TIDEFormDesigner *designer = m_control->designer();
    const bool left = m_handle == 0 || m_handle == 6 || m_handle == 7;
    const bool right = m_handle >= 2 && m_handle <= 4;
    const bool top = m_handle <= 2;
    const bool bottom = m_handle >= 4 && m_handle <= 6;
    auto snapX = [&](int x) { return designer->snapped(QPoint(x, 0)).x(); };
    auto snapY = [&](int y) { return designer->snapped(QPoint(0, y)).y(); };
    if (left)
        r.setLeft(std::min(snapX(r.left() + delta.x()), r.right()));
    if (right)
        r.setRight(std::max(snapX(r.right() + 1 + delta.x()) - 1, r.left()));
    if (top)
        r.setTop(std::min(snapY(r.top() + delta.y()), r.bottom()));
    if (bottom)
        r.setBottom(std::max(snapY(r.bottom() + 1 + delta.y()) - 1, r.top()));
    return r;
}

QPoint DesignOverlay::moveDelta(QPoint to) const
{
    TIDEFormDesigner *designer = m_control->designer();
    const QPoint raw = to - m_pressAt;
    Component *anchor = Component::fromObject(m_pressed.data());
    // With nothing grabbed, or with the form grabbed, the raw mouse offset is used without
    // snapping.
    if (!anchor || anchor == designer->form())
        return raw;
    // The grabbed component lands on the grid; the others keep their distance to it.
    const QPoint origin = TIDEFormDesigner::bounds(anchor).topLeft();
    // The snap works in the parent's coordinates, from bounds(). For example, if the anchor is at
    // (13,20), the mouse moved (10,0) and snapped maps (23,20) to (24,24), every selected
    // component moves by (11,4).
    return designer->snapped(origin + raw) - origin;
}

QRect DesignOverlay::bandRect() const
{
    // Normalised, so dragging up or to the left still gives a positive size.
    return QRect(m_pressAt, m_now).normalized();
}

// --- Mouse -----------------------------------------------------------------------------------

void DesignOverlay::mousePressEvent(QMouseEvent *event)
{
    TIDEFormDesigner *designer = m_control->designer();
    if (!designer || event->button() != Qt::LeftButton)
        return;
    // Both points start together, so a band or placement starts empty and bandRect follows m_now
    // from there.
    setFocus(Qt::MouseFocusReason);
    m_pressAt = m_now = event->position().toPoint();
    const bool toggle = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    TIDEPaletteToolbar *palette = m_control->palette();
    // The checks go in order of priority: an armed palette places whatever lies under the press,
    // then a handle starts a resize, and only after that is the component under the press
    // considered.
    if (palette && palette->armedClass()) {
        m_drag = Drag::Place;
        return;
    }
    m_handle = handleAt(m_pressAt);
    if (m_handle >= 0) {
        m_drag = Drag::Resize;
        return;
    }
    Component *hit = componentAt(m_pressAt);
    // The object is kept rather than the component, and the release and moveDelta find the
    // component again through Component::fromObject.
    m_pressed = hit ? hit->object() : nullptr;
    // On the form, or with Ctrl on a container, dragging draws a selection band.
    const bool band = hit == designer->form()
                      || ((event->modifiers() & Qt::ControlModifier)
                          && designer->acceptsControls(hit));
    if (band) {
        m_bandContainer = hit;
        m_drag = Drag::Band;
        return;
    }
    m_selectOnRelease = false;
    // With Shift or Ctrl the hit is toggled in the selection. A click on an unselected component
    // selects it alone. A click on a component already selected waits for the release before
    // selecting it alone, so a drag can move the whole selection.
    if (toggle) {
        designer->select(hit, true);
    } else if (!designer->isSelected(hit)) {
        designer->select(hit);
    } else {
        // A click on a selected component selects it alone, unless it starts a drag.
        m_selectOnRelease = true;
    }
    // A toggle that removed the hit from the selection leaves no drag to start.
    m_drag = designer->isSelected(hit) ? Drag::Pending : Drag::None;
    update();
}

void DesignOverlay::mouseMoveEvent(QMouseEvent *event)
{
    TIDEFormDesigner *designer = m_control->designer();
    if (!designer)
        return;
    m_now = event->position().toPoint();
    if (m_drag == Drag::None) {
        const int grip = handleAt(m_now);
        // grip % 4 pairs opposite handles: 0 and 4 share one diagonal, 2 and 6 the other, 1 and 5
        // are vertical, 3 and 7 horizontal.
        static const Qt::CursorShape shapes[] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor,
                                                 Qt::SizeBDiagCursor, Qt::SizeHorCursor};
        setCursor(grip >= 0 ? shapes[grip % 4] : Qt::ArrowCursor);
        return;
    }
    // Only a pending move is promoted, and only past the platform's drag distance measured as a
    // Manhattan length. While controls are locked it stays pending, so the release just does the
    // select-on-release.
    if (m_drag == Drag::Pending
        && (m_now - m_pressAt).manhattanLength() >= QApplication::startDragDistance()
        && !designer->lockControls())
        m_drag = Drag::Move;
    update();
}

void DesignOverlay::mouseReleaseEvent(QMouseEvent *event)
{
    TIDEFormDesigner *designer = m_control->designer();
    if (!designer || event->button() != Qt::LeftButton)
        return;
    m_now = event->position().toPoint();
    // The mode is copied and cleared before it is committed, so every branch ends with no drag in
    // progress.
    const Drag drag = m_drag;
    m_drag = Drag::None;
    switch (drag) {
    case Drag::Move:
        designer->moveSelection(moveDelta(m_now));
        break;
    case Drag::Resize: {
        Component *single = designer->singleSelected();
        if (single) {
            // The resize is computed on bounds() in the parent's coordinates, the same base that
            // paintSelection previews.
            const QRect now = TIDEFormDesigner::bounds(single);
            designer->setBounds({single}, {resized(now, m_now - m_pressAt)},
                                QStringLiteral("Resize"));
        }
        break;
    }
    case Drag::Band:
        finishBand(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier));
        break;
    case Drag::Place:
        place(m_now);
        break;
    case Drag::Pending:
        // A short click on a component that was already selected: it now becomes the only
        // selection.
        if (m_selectOnRelease)
            designer->select(Component::fromObject(m_pressed.data()));
        break;
    case Drag::None:
        break;
    }
    m_handle = -1;
    m_pressed = nullptr;
    update();
}

// A band under 3 pixels in both directions counts as a click on its container, which is selected
// unless Shift or Ctrl was held. A thin band such as 1x50 is still a band. With Shift or Ctrl the
// band adds to the current selection and never removes from it.
void DesignOverlay::finishBand(bool toggle)
{
    TIDEFormDesigner *designer = m_control->designer();
    const QRect band = bandRect();
    if (band.width() < 3 && band.height() < 3) {
        if (!toggle)
            designer->select(m_bandContainer);
        return;
    }
    QList<Component *> picked = toggle ? designer->selection() : QList<Component *>();
    QObject *container = m_bandContainer->object();
    for (Component *component : designer->form()->components()) {
        if (!designer->isEditable(component))
            continue;
        auto *widget = qobject_cast<QWidget *>(component->object());
        // Only direct children of the band's container qualify, so controls nested in a
        // sub-container are not picked. A windowless component qualifies only when the container
        // is the form.
        const bool inContainer = widget ? widget->parentWidget() == container
                                        : container == designer->form()->object();
        if (inContainer && band.intersects(designer->boundsOnForm(component))
            && !picked.contains(component))
            picked.append(component);
    }
    designer->setSelection(picked);
}

void DesignOverlay::place(QPoint to)
{
    TIDEFormDesigner *designer = m_control->designer();
    TIDEPaletteToolbar *palette = m_control->palette();
    const QMetaObject *componentClass = palette->armedClass();
    bool isControl = false;
    // The class counts as a control when QWidget is anywhere in its chain of superclasses.
    for (const QMetaObject *m = componentClass; m; m = m->superClass())
        isControl = isControl || m == &QWidget::staticMetaObject;
    // A windowless component always belongs on the form, wherever it is dropped.
    Component *container = isControl ? containerAt(m_pressAt) : designer->form();
    QPoint origin(0, 0);
    // The bounds are converted from form coordinates into the container's coordinates before
    // snapping.
    if (container != designer->form())
        origin = designer->boundsOnForm(container).topLeft();
    const QRect drawn = QRect(m_pressAt, to).normalized();
    const QPoint topLeft = designer->snapped(drawn.topLeft() - origin);
    QRect bounds(topLeft, QSize(0, 0));
    // Anything drawn smaller than 4 pixels in either direction is a click and passes a 0x0 size.
    // For example, a press at (40,30) and a release at (41,31) insert at the snapped (40,30) minus
    // the container's origin.
    if (drawn.width() >= 4 && drawn.height() >= 4) {
        const QPoint bottomRight = designer->snapped(drawn.bottomRight() - origin);
        bounds.setSize(QSize(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y()));
    }
    designer->insertComponent(componentClass, container, bounds);
    // Disarming after each insert means one arm places one component.
    palette->disarm();
}

void DesignOverlay::mouseDoubleClickEvent(QMouseEvent *event)
{
    TIDEFormDesigner *designer = m_control->designer();
    if (!designer || event->button() != Qt::LeftButton)
        return;
    Component *hit = componentAt(event->position().toPoint());
    if (!hit)
        return;
    // The press of the double-click may already have set a pending drag; it is cleared before the
    // editor opens.
    m_drag = Drag::None;
    designer->openEditor(hit);
}

// --- Keys ------------------------------------------------------------------------------------

bool DesignOverlay::event(QEvent *event)
{
    // Tab stays on the surface instead of walking into the form's controls.
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            // Returning true keeps focus from moving to the next widget.
            keyPressEvent(key);
            return true;
        }
    }
    return QWidget::event(event);
}

void DesignOverlay::keyPressEvent(QKeyEvent *event)
{
    TIDEFormDesigner *designer = m_control->designer();
    if (!designer)
        return;
    QPoint step;
    switch (event->key()) {
    case Qt::Key_Left: step = {-1, 0}; break;
    case Qt::Key_Right: step = {1, 0}; break;
    case Qt::Key_Up: step = {0, -1}; break;
    case Qt::Key_Down: step = {0, 1}; break;
    default: break;
    }
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (!step.isNull()) {
        // Shift with an arrow resizes the selection by one pixel. Ctrl with an arrow moves it by a
        // whole grid step, so Ctrl+Right with a grid of 8 moves by (8,0). A plain arrow moves it
        // by one pixel.
        if (mods & Qt::ShiftModifier)
            designer->resizeSelection(QSize(step.x(), step.y()));
        else
            designer->moveSelection(mods & Qt::ControlModifier ? step * designer->options().gridSize
                                                               : step);
    } else if (event->key() == Qt::Key_Delete) {
        designer->deleteSelection();
    } else if (event->matches(QKeySequence::Copy)) {
        designer->copy();
    } else if (event->matches(QKeySequence::Cut)) {
        designer->cut();
    } else if (event->matches(QKeySequence::Paste)) {
        designer->pasteFromClipboard();
    } else if (event->matches(QKeySequence::SelectAll)) {
        designer->selectAll();
    } else if (event->matches(QKeySequence::Undo)) {
        designer->undoStack()->undo();
    } else if (event->matches(QKeySequence::Redo)) {
        designer->undoStack()->redo();
    } else if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        selectNext(event->key() == Qt::Key_Tab ? 1 : -1);
    } else if (event->key() == Qt::Key_Escape) {
        // Escape climbs from a control to its container, as in the other form designers.
        Component *single = designer->singleSelected();
        auto *widget = single ? qobject_cast<QWidget *>(single->object()) : nullptr;
        QWidget *up = widget ? widget->parentWidget() : nullptr;
        // With no single selection, or with a windowless one, there is no parent widget and the
        // form is selected.
        designer->select(up ? editableAncestor(designer, up, designer->formWidget())
                            : designer->form());
        if (TIDEPaletteToolbar *palette = m_control->palette())
            palette->disarm();
    } else {
        // Keys the surface does not use go to QWidget and skip the repaint.
        QWidget::keyPressEvent(event);
        return;
    }
    update();
}

// Tab walks the form's components in the order they are stored, Shift+Tab back.
void DesignOverlay::selectNext(int step)
{
    TIDEFormDesigner *designer = m_control->designer();
    QList<Component *> editable;
    for (Component *component : designer->form()->components()) {
        if (designer->isEditable(component))
            editable.append(component);
    }
    if (editable.isEmpty())
        return;
    const qsizetype at = editable.indexOf(designer->singleSelected());
    const qsizetype count = editable.size();
    // The walk wraps at both ends. With no single selection, Tab starts at the first component and
    // Shift+Tab at the last. For example, with 3 components and the first selected, Shift+Tab
    // gives (0-1+3)%3 = 2.
    const qsizetype next = at < 0 ? (step > 0 ? 0 : count - 1) : (at + step + count) % count;
    designer->select(editable[next]);
}

// --- Painting --------------------------------------------------------------------------------

void DesignOverlay::paintGrid(QPainter &painter)
{
    TIDEFormDesigner *designer = m_control->designer();
    const int g = designer->options().gridSize;
    // No grid is drawn when it is switched off or finer than 4 pixels.
    if (!designer->options().showGrid || g < 4)
        return;
    // Dots only where the form's own background shows.
    QRegion free(rect());
    // Only the form's direct, visible child widgets are cut out of the clip region, and the
    // surface itself is excluded.
    for (QObject *child : designer->formWidget()->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (widget && widget->isVisible() && widget != this)
            free -= widget->geometry();
    }
    painter.save();
    painter.setClipRegion(free);
    painter.setPen(gridColor);
    QList<QPoint> dots;
    // Dots sit on multiples of the grid size from the surface's top-left corner, across its whole
    // width and height.
    for (int y = 0; y < height(); y += g) {
        for (int x = 0; x < width(); x += g)
            dots.append(QPoint(x, y));
    }
    painter.drawPoints(dots.constData(), int(dots.size()));
    painter.restore();
}

void DesignOverlay::paintWindowless(QPainter &painter)
{
    TIDEFormDesigner *designer = m_control->designer();
    QFont font = painter.font();
    font.setPixelSize(10);
    painter.setFont(font);
    for (Component *component : designer->form()->components()) {
        if (!component->isWindowless() || !designer->isEditable(component))
            continue;
        const QRect r = designer->boundsOnForm(component);
        painter.setPen(QColor(150, 150, 150));
        painter.setBrush(QColor(250, 250, 250));
        painter.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        const QMetaObject *meta = component->object()->metaObject();
        // A picture appears only when the control supplies ComponentPicture and it returns one; it
        // is drawn 2 pixels inside the box.
        QPixmap picture = m_control->ComponentPicture ? m_control->ComponentPicture(meta)
                                                      : QPixmap();
        if (!picture.isNull())
            painter.drawPixmap(r.adjusted(2, 2, -2, -2), picture);
        // The whole name, centred under the picture: a name is how the user tells two
        // components of one class apart.
        const QString name = component->name();
        // The label gets 3 pixels of padding on each side and is centred below the box, so a long
        // name can spread wider than the box.
        const int textWidth = painter.fontMetrics().horizontalAdvance(name) + 6;
        const QRect label(r.center().x() - textWidth / 2, r.bottom() + 2, textWidth,
                          painter.fontMetrics().height());
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 200));
        painter.drawRoundedRect(label, 2, 2);
        painter.setPen(QColor(40, 40, 40));
        painter.drawText(label, Qt::AlignCenter, name);
    }
}

void DesignOverlay::paintSelection(QPainter &painter)
{
    TIDEFormDesigner *designer = m_control->designer();
    const QList<Component *> selected = designer->selection();
    const bool single = selected.size() == 1;
    const QPoint delta = m_drag == Drag::Move ? moveDelta(m_now) : QPoint();
    for (Component *component : selected) {
        QRect r = designer->boundsOnForm(component);
        if (component == designer->form())
            r = rect().adjusted(0, 0, -1, -1);
        if (m_drag == Drag::Move) {
            painter.setPen(QPen(handleColor, 1, Qt::DashLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(r.translated(delta).adjusted(0, 0, -1, -1));
        }
        if (m_drag == Drag::Resize && single) {
            painter.setPen(QPen(handleColor, 1, Qt::DashLine));
            painter.setBrush(Qt::NoBrush);
            // Sized in the parent's coordinates, drawn in the form's.
            const QRect base = component == designer->form() ? r
                                                              : TIDEFormDesigner::bounds(component);
            const QRect now = resized(base, m_now - m_pressAt);
            painter.drawRect(now.translated(r.topLeft() - base.topLeft()).adjusted(0, 0, -1, -1));
        }
        const QList<QRect> grips = handles(r);
        for (int i = 0; i < grips.size(); ++i) {
            if (component == designer->form() && i != 3 && i != 4 && i != 5)
                continue;
            // A single, unlocked selection gets blue handles with a white edge. Several selected
            // components get grey handles with a white edge. Locked controls get white handles
            // with a grey edge.
            if (single && !designer->lockControls()) {
                painter.setPen(QPen(Qt::white, 1));
                painter.setBrush(handleColor);
            } else {
                painter.setPen(QPen(designer->lockControls() ? multiHandleColor : QColor(Qt::white),
                                    1));
                painter.setBrush(designer->lockControls() ? QColor(Qt::white) : multiHandleColor);
            }
            painter.drawRect(grips[i].adjusted(0, 0, -1, -1));
        }
    }
}

void DesignOverlay::paintEvent(QPaintEvent *)
{
    TIDEFormDesigner *designer = m_control->designer();
    if (!designer)
        return;
    QPainter painter(this);
    paintGrid(painter);
    // Drawing order: grid first, then the windowless boxes with antialiasing, then the selection
    // without it so 1-pixel outlines stay sharp, and the band or placement rectangle last, on top.
    painter.setRenderHint(QPainter::Antialiasing);
    paintWindowless(painter);
    painter.setRenderHint(QPainter::Antialiasing, false);
    paintSelection(painter);
    if (m_drag == Drag::Band || m_drag == Drag::Place) {
        painter.setPen(QPen(QColor(0, 90, 200), 1, Qt::DashLine));
        painter.setBrush(QColor(0, 90, 200, 30));
        painter.drawRect(bandRect().adjusted(0, 0, -1, -1));
    }
}

} // namespace quenvaris::platform
