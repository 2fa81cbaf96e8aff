/*
 * Declares the panel control, its bevel and border enums, and its designer property list with
 * defaults. The getters return the stored values; the setters clamp widths, recompute the margins
 * for bevel and border changes, and repaint. The panel takes no items and only paints itself.
 */
#pragma once

#include "runtime/component/MyIDEComponent.h"

#include "platform/widgets/Control.h"

namespace quenvaris::runtime {

// A plain panel with bevels and a caption; other controls can be placed on it.
class TMyPanel : public platform::TControl, public IZELIDEComponent
{
    Q_OBJECT
    Q_INTERFACES(quenvaris::runtime::IZELIDEComponent)
    Q_CLASSINFO("IDEHINT", "Simple panel")

public:
    // bvLowered shades top-left dark and bottom-right light, and bvRaised the reverse; bvSpace
    // keeps its width with face-coloured lines, and only bvNone adds no margin.
    enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
    Q_ENUM(TBevelCut)
    enum TBorderStyle { bsNone, bsSingle };
    Q_ENUM(TBorderStyle)

private:
    // Each Default entry matches a member initializer below, such as BevelOuter bvRaised and
    // BevelWidth 1, so change the two together.
    Q_PROPERTY(quenvaris::platform::TControl::TAlign Align READ Align WRITE setAlign)
    Q_CLASSINFO("Default.Align", "alNone")
    Q_CLASSINFO("SHOWININSPECTOR", "Align")
    Q_PROPERTY(quenvaris::platform::TControl::TAlignment Alignment READ Alignment
                   WRITE setAlignment)
    Q_CLASSINFO("Default.Alignment", "taCenter")
    Q_PROPERTY(quenvaris::platform::TControl::TAnchors Anchors READ Anchors WRITE setAnchors)
    Q_CLASSINFO("Default.Anchors", "[akLeft, akTop]")
    Q_PROPERTY(TBevelCut BevelInner READ BevelInner WRITE setBevelInner)
    Q_CLASSINFO("Default.BevelInner", "bvNone")
    Q_PROPERTY(TBevelCut BevelOuter READ BevelOuter WRITE setBevelOuter)
    Q_CLASSINFO("Default.BevelOuter", "bvRaised")
    Q_PROPERTY(int BevelWidth READ BevelWidth WRITE setBevelWidth)
    Q_CLASSINFO("Default.BevelWidth", "1")
    Q_PROPERTY(int BorderWidth READ BorderWidth WRITE setBorderWidth)
    Q_CLASSINFO("Default.BorderWidth", "0")
    Q_PROPERTY(TBorderStyle BorderStyle READ BorderStyle WRITE setBorderStyle)
    Q_CLASSINFO("Default.BorderStyle", "bsNone")
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_CLASSINFO("SHOWININSPECTOR", "Caption")
    Q_PROPERTY(int Color READ Color WRITE setColor)
    Q_CLASSINFO("Default.Color", "-16777201")
    Q_CLASSINFO("Type.Color", "TColor")
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabledFlag)
    Q_CLASSINFO("Default.Enabled", "True")
    Q_PROPERTY(quenvaris::platform::TFont *Font READ Font)
    Q_PROPERTY(bool ParentColor READ ParentColor WRITE setParentColor)
    Q_CLASSINFO("Default.ParentColor", "False")
    Q_PROPERTY(bool ParentFont READ ParentFont WRITE setParentFont)
    Q_CLASSINFO("Default.ParentFont", "True")
    Q_PROPERTY(bool ShowCaption READ ShowCaption WRITE setShowCaption)
    Q_CLASSINFO("Default.ShowCaption", "True")
    Q_CLASSINFO("SHOWININSPECTOR", "ShowCaption")
    Q_PROPERTY(bool ShowHint READ ShowHint WRITE setShowHint)
    Q_CLASSINFO("Default.ShowHint", "False")
    Q_PROPERTY(bool ParentShowHint READ ParentShowHint WRITE setParentShowHint)
    Q_CLASSINFO("Default.ParentShowHint", "True")
    Q_PROPERTY(quenvaris::platform::TSizeConstraints *Constraints READ Constraints)
    // Settings of the platform's control with no meaning here, kept as the form file says.
    Q_CLASSINFO("Kept", "AutoSize BevelEdges BevelKind BiDiMode Ctl3D UseDockManager DockSite")
    Q_CLASSINFO("Kept", "DoubleBuffered DragCursor DragKind DragMode FullRepaint Locked Padding")
    Q_CLASSINFO("Kept", "ParentBiDiMode ParentBackground ParentCtl3D ParentDoubleBuffered")
    Q_CLASSINFO("Kept", "PopupMenu TabOrder TabStop Touch StyleElements")
    // The events of the platform's control; a form file binds no other.
    Q_CLASSINFO("Events", "OnAlignInsertBefore OnAlignPosition OnCanResize OnClick")
    Q_CLASSINFO("Events", "OnConstrainedResize OnContextPopup OnDockDrop OnDockOver OnDblClick")
    Q_CLASSINFO("Events", "OnDragDrop OnDragOver OnEndDock OnEndDrag OnEnter OnExit OnGesture")
    Q_CLASSINFO("Events", "OnGetSiteInfo OnMouseActivate OnMouseDown OnMouseEnter OnMouseLeave")
    Q_CLASSINFO("Events", "OnMouseMove OnMouseUp OnResize OnStartDock OnStartDrag OnUnDock")
    Q_PROPERTY(quenvaris::platform::TControl::TVerticalAlignment VerticalAlignment
                   READ VerticalAlignment WRITE setVerticalAlignment)
    Q_CLASSINFO("Default.VerticalAlignment", "taVerticalCenter")
    Q_PROPERTY(bool Visible READ Visible WRITE setVisibleFlag)
    Q_CLASSINFO("Default.Visible", "True")

public:
    // Sizes the panel to 185 by 41 and sets its first margins from the defaults: with a raised
    // outer bevel of width 1 and no border, that is 1 pixel a side.
    Q_INVOKABLE TMyPanel();

    QString Caption() const { return m_caption; }
    void setCaption(const QString &value);
    // Turning ShowCaption off hides the caption without clearing it.
    bool ShowCaption() const { return m_showCaption; }
    void setShowCaption(bool value);
    TAlignment Alignment() const { return m_alignment; }
    void setAlignment(TAlignment value);
    TVerticalAlignment VerticalAlignment() const { return m_verticalAlignment; }
    void setVerticalAlignment(TVerticalAlignment value);
    TBevelCut BevelInner() const { return m_bevelInner; }
    void setBevelInner(TBevelCut value);
    TBevelCut BevelOuter() const { return m_bevelOuter; }
    void setBevelOuter(TBevelCut value);
    // setBevelWidth clamps to 1..100, and the same width applies to each bevel that is not bvNone.
    int BevelWidth() const { return m_bevelWidth; }
    void setBevelWidth(int value);
    // setBorderWidth clamps to 0..1000; a width of 0 puts the inner bevel right inside the outer
    // one.
    int BorderWidth() const { return m_borderWidth; }
    void setBorderWidth(int value);
    TBorderStyle BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(TBorderStyle value);

    QString ComponentHint() override { return QStringLiteral("TMyPanel is a simple panel"); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Adds border, single line and bevel widths into equal margins on all four sides, then
    // repaints.
    void updateMargins();

    QString m_caption;
    bool m_showCaption = true;
    // Any value other than the two justify values centres the caption.
    TAlignment m_alignment = taCenter;
    // Any value other than taAlignTop or taAlignBottom centres the caption vertically.
    TVerticalAlignment m_verticalAlignment = taVerticalCenter;
    TBevelCut m_bevelInner = bvNone;
    TBevelCut m_bevelOuter = bvRaised;
    int m_bevelWidth = 1;
    int m_borderWidth = 0;
    TBorderStyle m_borderStyle = bsNone;
};

} // namespace quenvaris::runtime
