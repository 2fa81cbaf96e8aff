#include "Control.h"

#include "AlignLayout.h"
#include "Idents.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPointer>

namespace quenvaris::platform {

TControl::TControl(QWidget *parent)
    : QWidget(parent)
{
    registerColorIdents();
    registerCursorIdents();
    // A control made without a parent gets one at once as a rule (form loading, scripts),
    // which applies the font it follows; until then setting one would be wasted work.
    if (parent)
        applyFont();
    else
        m_fontPending = true;
}

TControl::~TControl() = default;

TFont *TControl::Font() const
{
    if (!m_font) {
        auto *self = const_cast<TControl *>(this);
        m_font = new TFont(self);
        connect(m_font, &TFont::changed, self, [self] {
            // Setting a font of its own ends following the parent's, as the form file says.
            if (!self->m_copyingParentFont)
                self->m_parentFont = false;
            self->applyFont();
        });
    }
    return m_font;
}

const TFont &TControl::fontSettings() const
{
    static const TFont defaults;
    return m_font ? *m_font : defaults;
}

// Margins and constraints come into being when first asked for: most controls of a form never
// set either, and a form may hold thousands of controls.
TMargins *TControl::Margins() const
{
    if (!m_margins) {
        auto *self = const_cast<TControl *>(this);
        m_margins = new TMargins(self);
        connect(m_margins, &TMargins::changed, self, [self] {
            if (self->m_alignWithMargins)
                self->realign();
        });
    }
    return m_margins;
}

TSizeConstraints *TControl::Constraints() const
{
    if (!m_constraints) {
        auto *self = const_cast<TControl *>(this);
        m_constraints = new TSizeConstraints(self);
        connect(m_constraints, &TSizeConstraints::changed, self, &TControl::applyConstraints);
    }
    return m_constraints;
}

void TControl::setLeft(int value)
{
    setBounds(value, y(), width(), height());
}

void TControl::setTop(int value)
{
    setBounds(x(), value, width(), height());
}

void TControl::setWidth(int value)
{
    setBounds(x(), y(), value, height());
}

void TControl::setHeight(int value)
{
    setBounds(x(), y(), width(), value);
}

void TControl::setBounds(int left, int top, int width, int height)
{
    setGeometry(left, top, qMax(0, width), qMax(0, height));
    rememberBounds();
    realign();
}

void TControl::setHint(const QString &value)
{
    m_hint = value;
    setToolTip(m_showHint ? m_hint : QString());
}

void TControl::setShowHint(bool value)
{
    m_showHint = value;
    m_parentShowHint = false;
    setToolTip(m_showHint ? m_hint : QString());
}

void TControl::setParentShowHint(bool value)
{
    m_parentShowHint = value;
}

void TControl::setAlignWithMargins(bool value)
{
    if (value == m_alignWithMargins)
        return;
    m_alignWithMargins = value;
    realign();
}

void TControl::setCursorValue(int value)
{
    m_cursor = value;
    Qt::CursorShape shape;
    if (cursorShape(value, &shape))
        setCursor(shape);
    else
        unsetCursor();
}

void TControl::applyConstraints()
{
    m_constraints->applyTo(this);
}

void TControl::setAlign(TAlign value)
{
    if (value == m_align)
        return;
    m_align = value;
    if (parentWidget())
        alignControls(parentWidget());
}

void TControl::setAnchors(TAnchors value)
{
    m_anchors = value;
    rememberBounds();
}

void TControl::setVisibleFlag(bool value)
{
    m_visible = value;
    // A control without a parent would become a window of its own.
    // In the designer a hidden control stays on the surface, so that it can be selected.
    if (parentWidget())
        setVisible(value || isDesigning());
    realign();
}

void TControl::setColor(TColor value)
{
    m_color = value;
    m_parentColor = false;
    appearanceChanged();
}

void TControl::setParentColor(bool value)
{
    m_parentColor = value;
    appearanceChanged();
}

QColor TControl::effectiveColor() const
{
    if (!m_parentColor)
        return toQColor(m_color);
    if (const TControl *parent = parentControl())
        return parent->effectiveColor();
    return parentWidget() ? parentWidget()->palette().color(QPalette::Window)
                          : toQColor(colors::clBtnFace);
}

void TControl::setParentFont(bool value)
{
    m_parentFont = value;
    if (value) {
        if (const TControl *parent = parentControl()) {
            m_copyingParentFont = true;
            Font()->assign(parent->fontSettings());
            m_copyingParentFont = false;
        }
    }
    applyFont();
}

QColor TControl::fontColor() const
{
    if (m_parentFont) {
        if (const TControl *parent = parentControl())
            return parent->fontColor();
    }
    return toQColor(fontSettings().Color());
}

void TControl::ensureFont()
{
    if (m_fontPending)
        applyFont();
}

void TControl::applyFont()
{
    m_fontPending = false;
    QFont wanted;
    if (m_parentFont && !parentControl())
        wanted = parentWidget() ? parentWidget()->font() : fontSettings().toQFont();
    else
        wanted = m_parentFont ? parentControl()->font() : fontSettings().toQFont();
    // Setting a font walks the widget's children and sends events; a control placed on a form
    // usually has the form's font already.
    if (!testAttribute(Qt::WA_SetFont) || font() != wanted)
        setFont(wanted);
    for (QObject *child : children()) {
        if (auto *control = qobject_cast<TControl *>(child); control && control->m_parentFont)
            control->applyFont();
    }
    appearanceChanged();
}

bool TControl::isPropertyStored(const char *propertyName) const
{
    const QLatin1String name(propertyName);
    if (name == QLatin1String("Color"))
        return !m_parentColor && Component::isPropertyStored(propertyName);
    if (name == QLatin1String("Font"))
        return !m_parentFont && Component::isPropertyStored(propertyName);
    return Component::isPropertyStored(propertyName);
}

void TControl::parentResized(QSize newSize)
{
    if (m_align != alNone || !m_anchorParentSize.isValid() || m_anchorParentSize.isEmpty())
        return;
    const int dw = newSize.width() - m_anchorParentSize.width();
    const int dh = newSize.height() - m_anchorParentSize.height();
    QRect r = m_anchorBounds;
    auto follow = [](int &pos, int &extent, bool nearSide, bool farSide, int delta) {
        if (nearSide && farSide)
            extent += delta;
        else if (farSide)
            pos += delta;
        else if (!nearSide)
            pos += delta / 2;
    };
    int left = r.left(), top = r.top(), w = r.width(), h = r.height();
    follow(left, w, m_anchors.testFlag(akLeft), m_anchors.testFlag(akRight), dw);
    follow(top, h, m_anchors.testFlag(akTop), m_anchors.testFlag(akBottom), dh);
    setGeometry(left, top, qMax(0, w), qMax(0, h));
}

bool TControl::event(QEvent *event)
{
    if (event->type() == QEvent::Polish)
        ensureFont();
    if (event->type() == QEvent::ParentChange) {
        if (parentWidget()) {
            // A child that was never hidden shows with its parent; showing it here would only
            // polish it early, which costs much on forms of thousands of controls.
            const bool visible = m_visible || isDesigning();
            if (!visible || (isHidden() && testAttribute(Qt::WA_WState_ExplicitShowHide)))
                setVisible(visible);
            watchParentForAlignment(parentWidget());
        }
        rememberBounds();
        applyFont();
        realign();
    }
    const QEvent::Type type = event->type();
    bool inside = false;
    if (type == QEvent::MouseButtonRelease)
        inside = rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint());
    const bool handled = QWidget::event(event);
    // Last: a handler may free the control.
    emitEventSignal(type, inside);
    return handled;
}

bool isInputRefusedWhenDisabled(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ContextMenu:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        return true;
    default:
        return false;
    }
}

void TControl::emitEventSignal(QEvent::Type type, bool inside)
{
    if (!isEnabled() && isInputRefusedWhenDisabled(type))
        return;
    switch (type) {
    case QEvent::MouseButtonPress:
        emit mouseDown();
        break;
    case QEvent::MouseButtonRelease: {
        QPointer<TControl> self(this);
        emit mouseUp();
        if (self && inside)
            emit click();
        break;
    }
    case QEvent::MouseButtonDblClick:
        emit dblClick();
        break;
    case QEvent::MouseMove:
        emit mouseMove();
        break;
    case QEvent::Enter:
        emit mouseEnter();
        break;
    case QEvent::Leave:
        emit mouseLeave();
        break;
    case QEvent::FocusIn:
        emit entered();
        break;
    case QEvent::FocusOut:
        emit exited();
        break;
    case QEvent::KeyPress:
        emit keyDown();
        break;
    case QEvent::KeyRelease:
        emit keyUp();
        break;
    case QEvent::Resize:
        emit resized();
        break;
    default:
        break;
    }
}

void TControl::rememberBounds()
{
    m_anchorBounds = geometry();
    m_anchorParentSize = parentWidget() ? parentWidget()->size() : QSize();
}

void TControl::realign()
{
    // Only aligned controls take part in the alignment: moving any other control changes no
    // sibling, and forms with thousands of controls load without walking them all each time.
    if (m_align != alNone && parentWidget())
        alignControls(parentWidget());
}

const TControl *TControl::parentControl() const
{
    return qobject_cast<const TControl *>(parentWidget());
}

} // namespace quenvaris::platform
