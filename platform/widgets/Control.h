#pragma once

#include "Color.h"
#include "Font.h"
#include "Persistents.h"

#include "platform/core/Component.h"

#include <QEvent>
#include <QRect>
#include <QWidget>

namespace quenvaris::platform {

// The visual control that forms hold: a widget and a component. It publishes what every control
// stores (bounds, Cursor, Hint, the help settings, margins, Tag); the rest of the common
// settings are kept here and published by each control that has them, under these names:
// Align, Anchors, Visible, Enabled, ShowHint, ParentShowHint, Color, ParentColor, Font,
// ParentFont, Constraints. The mouse, key and focus events of the platform's controls are
// signals (OnClick: click(), OnMouseDown: mouseDown(), OnEnter: entered(), ...).
class TControl : public QWidget, public Component
{
    Q_OBJECT

public:
    enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
    Q_ENUM(TAlign)
    enum TAnchorKind { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
    Q_DECLARE_FLAGS(TAnchors, TAnchorKind)
    Q_FLAG(TAnchors)
    enum TAlignment { taLeftJustify, taRightJustify, taCenter };
    Q_ENUM(TAlignment)
    enum TVerticalAlignment { taAlignTop, taAlignBottom, taVerticalCenter };
    Q_ENUM(TVerticalAlignment)
    enum THelpType { htKeyword, htContext };
    Q_ENUM(THelpType)

private:
    Q_PROPERTY(QString Name READ name WRITE setName STORED false)
    Q_PROPERTY(int Left READ Left WRITE setLeft)
    Q_PROPERTY(int Top READ Top WRITE setTop)
    Q_PROPERTY(int Width READ Width WRITE setWidth)
    Q_PROPERTY(int Height READ Height WRITE setHeight)
    Q_PROPERTY(QString Hint READ Hint WRITE setHint)
    Q_CLASSINFO("Default.Hint", "")
    Q_PROPERTY(int Tag READ Tag WRITE setTag)
    Q_CLASSINFO("Default.Tag", "0")
    Q_PROPERTY(bool AlignWithMargins READ AlignWithMargins WRITE setAlignWithMargins)
    Q_CLASSINFO("Default.AlignWithMargins", "False")
    Q_PROPERTY(int Cursor READ Cursor WRITE setCursorValue)
    Q_CLASSINFO("Default.Cursor", "0")
    Q_CLASSINFO("Type.Cursor", "TCursor")
    Q_PROPERTY(THelpType HelpType READ HelpType WRITE setHelpType)
    Q_CLASSINFO("Default.HelpType", "htContext")
    Q_PROPERTY(QString HelpKeyword READ HelpKeyword WRITE setHelpKeyword)
    Q_PROPERTY(int HelpContext READ HelpContext WRITE setHelpContext)
    Q_CLASSINFO("Default.HelpContext", "0")
    Q_PROPERTY(quenvaris::platform::TMargins *Margins READ Margins)
    Q_PROPERTY(bool ParentCustomHint READ ParentCustomHint WRITE setParentCustomHint)
    Q_CLASSINFO("Default.ParentCustomHint", "True")
    // A hint window of the platform, and the bounds the platform's designer remembers for
    // aligned controls: kept as the form file says.
    Q_CLASSINFO("Kept", "CustomHint ExplicitLeft ExplicitTop ExplicitWidth ExplicitHeight")

public:
    explicit TControl(QWidget *parent = nullptr);
    ~TControl() override;
    QObject *object() override { return this; }

    int Left() const { return x(); }
    void setLeft(int value);
    int Top() const { return y(); }
    void setTop(int value);
    int Width() const { return width(); }
    void setWidth(int value);
    int Height() const { return height(); }
    void setHeight(int value);
    void setBounds(int left, int top, int width, int height);

    QString Hint() const { return m_hint; }
    void setHint(const QString &value);
    bool ShowHint() const { return m_showHint; }
    void setShowHint(bool value);
    int Tag() const { return m_tag; }
    void setTag(int value) { m_tag = value; }

    bool AlignWithMargins() const { return m_alignWithMargins; }
    void setAlignWithMargins(bool value);
    int Cursor() const { return m_cursor; }
    void setCursorValue(int value);
    THelpType HelpType() const { return m_helpType; }
    void setHelpType(THelpType value) { m_helpType = value; }
    QString HelpKeyword() const { return m_helpKeyword; }
    void setHelpKeyword(const QString &value) { m_helpKeyword = value; }
    int HelpContext() const { return m_helpContext; }
    void setHelpContext(int value) { m_helpContext = value; }
    TMargins *Margins() const;
    bool ParentCustomHint() const { return m_parentCustomHint; }
    void setParentCustomHint(bool value) { m_parentCustomHint = value; }
    bool ParentShowHint() const { return m_parentShowHint; }
    void setParentShowHint(bool value);
    TSizeConstraints *Constraints() const;

    TAlign Align() const { return m_align; }
    void setAlign(TAlign value);
    TAnchors Anchors() const { return m_anchors; }
    void setAnchors(TAnchors value);

    // The stored visibility; the widget shows once its parent shows.
    bool Visible() const { return m_visible; }
    void setVisibleFlag(bool value);
    // The control's own setting, not isEnabled(): a control inside a disabled parent (the
    // designer locked while script code runs, a disabled panel) is written to its form's text
    // as enabled, as it is enabled again with its parent.
    bool Enabled() const { return !testAttribute(Qt::WA_ForceDisabled); }
    void setEnabledFlag(bool value) { setEnabled(value); }

    TColor Color() const { return m_color; }
    void setColor(TColor value);
    bool ParentColor() const { return m_parentColor; }
    void setParentColor(bool value);
    // The colour the control paints with: its own, or with ParentColor its parent's.
    QColor effectiveColor() const;

    // Made when first asked for: most controls follow their parent's font and never need one.
    TFont *Font() const;
    bool ParentFont() const { return m_parentFont; }
    void setParentFont(bool value);
    // The text colour with the font: the font's own, or with ParentFont the parent's.
    QColor fontColor() const;

    // Color is stored only when the control does not follow its parent's, Font likewise.
    bool isPropertyStored(const char *propertyName) const override;

    // Anchored controls follow a resize of the parent from the bounds last set here.
    void parentResized(QSize newSize);

signals:
    void click();
    void dblClick();
    void mouseDown();
    void mouseUp();
    void mouseMove();
    void mouseEnter();
    void mouseLeave();
    void entered();
    void exited();
    void keyDown();
    void keyUp();
    void resized();

protected:
    bool event(QEvent *event) override;
    // Called when a property that changes the look was set.
    virtual void appearanceChanged() { update(); }
    void applyFont();
    // Applies the font now where it waits for the control's first parent or showing; for
    // measuring text before either.
    void ensureFont();

private:
    void rememberBounds();
    void realign();
    const TControl *parentControl() const;
    // The font's settings: the control's own once made, else those of a new font.
    const TFont &fontSettings() const;

    void applyConstraints();
    void emitEventSignal(QEvent::Type type, bool inside);

    QString m_hint;
    bool m_showHint = false;
    bool m_parentShowHint = true;
    bool m_alignWithMargins = false;
    int m_cursor = 0;
    THelpType m_helpType = htContext;
    QString m_helpKeyword;
    int m_helpContext = 0;
    bool m_parentCustomHint = true;
    mutable TMargins *m_margins = nullptr;
    mutable TSizeConstraints *m_constraints = nullptr;
    int m_tag = 0;
    TAlign m_align = alNone;
    TAnchors m_anchors = TAnchors(akLeft | akTop);
    bool m_visible = true;
    TColor m_color = colors::clBtnFace;
    bool m_parentColor = false;
    mutable TFont *m_font = nullptr;
    bool m_parentFont = true;
    QRect m_anchorBounds;
    QSize m_anchorParentSize;
    bool m_copyingParentFont = false;
    bool m_fontPending = false;
};

// The user's input that a disabled control does not take, as the platform's own controls do
// not: mouse buttons, moves and wheel, keys, context menus, tablet and touch.
bool isInputRefusedWhenDisabled(QEvent::Type type);

} // namespace quenvaris::platform

Q_DECLARE_OPERATORS_FOR_FLAGS(quenvaris::platform::TControl::TAnchors)
