/*
 * Declares the label control, its properties with the defaults the designer shows, and the setters
 * that store them. Measuring and painting share the private textFlags, so both agree on wrapping
 * and alignment. ReceiveOPCItem is its entry from the item stream, and ComponentHint together with
 * the IDEHINT entry describes the label as a component.
 */
#pragma once

#include "runtime/component/MyIDEComponent.h"
#include "runtime/opc/IReceiverItem.h"

#include "platform/widgets/Control.h"

namespace quenvaris::runtime {

// Shows an item's value text, followed by its unit, while a project runs.
class TMyLabel : public platform::TControl, public IZELOPCReceiver, public IZELIDEComponent
{
    Q_OBJECT
    Q_INTERFACES(quenvaris::runtime::IZELOPCReceiver quenvaris::runtime::IZELIDEComponent)
    Q_CLASSINFO("IDEHINT", "Simple label")

public:
    // textFlags maps tlCenter and tlBottom to their flags and treats any other value as top.
    enum TTextLayout { tlTop, tlCenter, tlBottom };
    Q_ENUM(TTextLayout)

private:
    // Q_PROPERTY takes no notice of the private section, so the meta-object system still sees
    // every property. Each Default entry matches a member initializer below, such as AutoSize True
    // with m_autoSize true, so change the two together.
    Q_PROPERTY(quenvaris::platform::TControl::TAlign Align READ Align WRITE setAlign)
    Q_CLASSINFO("Default.Align", "alNone")
    Q_PROPERTY(quenvaris::platform::TControl::TAlignment Alignment READ Alignment WRITE setAlignment)
    Q_CLASSINFO("Default.Alignment", "taLeftJustify")
    Q_PROPERTY(quenvaris::platform::TControl::TAnchors Anchors READ Anchors WRITE setAnchors)
    Q_CLASSINFO("Default.Anchors", "[akLeft, akTop]")
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE setAutoSize)
    Q_CLASSINFO("Default.AutoSize", "True")
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(int Color READ Color WRITE setColor)
    Q_CLASSINFO("Type.Color", "TColor")
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabledFlag)
    Q_CLASSINFO("Default.Enabled", "True")
    Q_PROPERTY(quenvaris::platform::TFont *Font READ Font)
    Q_PROPERTY(bool ParentColor READ ParentColor WRITE setParentColor)
    Q_CLASSINFO("Default.ParentColor", "True")
    Q_PROPERTY(bool ParentFont READ ParentFont WRITE setParentFont)
    Q_CLASSINFO("Default.ParentFont", "True")
    Q_PROPERTY(bool ShowHint READ ShowHint WRITE setShowHint)
    Q_CLASSINFO("Default.ShowHint", "False")
    Q_PROPERTY(bool ParentShowHint READ ParentShowHint WRITE setParentShowHint)
    Q_CLASSINFO("Default.ParentShowHint", "True")
    Q_PROPERTY(quenvaris::platform::TSizeConstraints *Constraints READ Constraints)
    // Settings of the platform's control with no meaning here, kept as the form file says.
    Q_CLASSINFO("Kept", "BiDiMode DragCursor DragKind DragMode EllipsisPosition FocusControl")
    Q_CLASSINFO("Kept", "GlowSize ParentBiDiMode PopupMenu ShowAccelChar Touch StyleElements")
    // The events of the platform's control; a form file binds no other.
    Q_CLASSINFO("Events", "OnClick OnContextPopup OnDblClick OnDragDrop OnDragOver OnEndDock")
    Q_CLASSINFO("Events", "OnEndDrag OnGesture OnMouseActivate OnMouseDown OnMouseMove OnMouseUp")
    Q_CLASSINFO("Events", "OnMouseEnter OnMouseLeave OnStartDock OnStartDrag")
    Q_PROPERTY(bool Transparent READ Transparent WRITE setTransparent)
    Q_CLASSINFO("Default.Transparent", "True")
    Q_PROPERTY(TTextLayout Layout READ Layout WRITE setLayout)
    Q_CLASSINFO("Default.Layout", "tlTop")
    Q_PROPERTY(bool Visible READ Visible WRITE setVisibleFlag)
    Q_CLASSINFO("Default.Visible", "True")
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE setWordWrap)
    Q_CLASSINFO("Default.WordWrap", "False")

public:
    Q_INVOKABLE TMyLabel();

    // Caption returns the value as it was given; setCaption ignores a value equal to the current
    // one.
    QString Caption() const { return m_caption; }
    void setCaption(const QString &value);
    TAlignment Alignment() const { return m_alignment; }
    void setAlignment(TAlignment value);
    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool value);
    bool Transparent() const { return m_transparent; }
    void setTransparent(bool value);
    TTextLayout Layout() const { return m_layout; }
    void setLayout(TTextLayout value);
    bool WordWrap() const { return m_wordWrap; }
    void setWordWrap(bool value);

    // Sets the caption to the item's value text plus its unit, and does so only in run mode.
    void ReceiveOPCItem(TMyOPCItem *item) override;
    QString ComponentHint() override { return QStringLiteral("Simple label component"); }

    // Runs once the form file's properties are set; the label sizes itself here.
    void loaded() override;

protected:
    void paintEvent(QPaintEvent *event) override;
    // Resizes to the text when AutoSize allows, then repaints.
    void appearanceChanged() override;

private:
    // Builds the Qt text flags from WordWrap, Alignment and Layout.
    int textFlags() const;
    // Does nothing while loading, with AutoSize off, or when Align is alClient.
    void adjustSize();

    QString m_caption;
    QString m_shownCaption; // what is measured and painted of the caption
    TAlignment m_alignment = taLeftJustify;
    // Starts true; the constructor turns it off and back on around its first resize.
    bool m_autoSize = true;
    // A transparent label skips the background fill.
    bool m_transparent = true;
    TTextLayout m_layout = tlTop;
    bool m_wordWrap = false;
};

} // namespace quenvaris::runtime
