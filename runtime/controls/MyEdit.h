#pragma once

#include "runtime/component/MyIDEComponent.h"
#include "runtime/opc/IReceiverItem.h"
#include "runtime/opc/Item.h"

#include "platform/variant/Variant.h"
#include "platform/widgets/Control.h"

#include <QPointer>

class QLineEdit;

namespace quenvaris::runtime {

// A one-line edit that shows an item's value while a project runs and, when the user presses
// Enter, writes its text to the item's device. While the user edits, received values leave the
// text alone.
class TMyEdit : public platform::TControl, public IZELOPCReceiver, public IZELIDEComponent
{
    Q_OBJECT
    Q_INTERFACES(quenvaris::runtime::IZELOPCReceiver quenvaris::runtime::IZELIDEComponent)
    Q_CLASSINFO("IDEHINT", "Simple edit")

public:
    enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };
    Q_ENUM(TEditCharCase)
    enum TBorderStyle { bsNone, bsSingle };
    Q_ENUM(TBorderStyle)

private:
    Q_PROPERTY(quenvaris::platform::TControl::TAlign Align READ Align WRITE setAlign)
    Q_CLASSINFO("Default.Align", "alNone")
    Q_PROPERTY(quenvaris::platform::TControl::TAlignment Alignment READ Alignment
                   WRITE setAlignment)
    Q_CLASSINFO("Default.Alignment", "taLeftJustify")
    Q_PROPERTY(quenvaris::platform::TControl::TAnchors Anchors READ Anchors WRITE setAnchors)
    Q_CLASSINFO("Default.Anchors", "[akLeft, akTop]")
    Q_PROPERTY(bool AutoSelect READ AutoSelect WRITE setAutoSelect)
    Q_CLASSINFO("Default.AutoSelect", "True")
    Q_PROPERTY(TBorderStyle BorderStyle READ BorderStyle WRITE setBorderStyle)
    Q_CLASSINFO("Default.BorderStyle", "bsSingle")
    Q_PROPERTY(TEditCharCase CharCase READ CharCase WRITE setCharCase)
    Q_CLASSINFO("Default.CharCase", "ecNormal")
    Q_PROPERTY(int Color READ Color WRITE setColor)
    Q_CLASSINFO("Default.Color", "-16777211")
    Q_CLASSINFO("Type.Color", "TColor")
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabledFlag)
    Q_CLASSINFO("Default.Enabled", "True")
    Q_PROPERTY(quenvaris::platform::TFont *Font READ Font)
    Q_PROPERTY(int MaxLength READ MaxLength WRITE setMaxLength)
    Q_CLASSINFO("Default.MaxLength", "0")
    Q_PROPERTY(bool NumbersOnly READ NumbersOnly WRITE setNumbersOnly)
    Q_CLASSINFO("Default.NumbersOnly", "False")
    Q_PROPERTY(bool ParentColor READ ParentColor WRITE setParentColor)
    Q_CLASSINFO("Default.ParentColor", "False")
    Q_PROPERTY(bool ParentFont READ ParentFont WRITE setParentFont)
    Q_CLASSINFO("Default.ParentFont", "True")
    Q_PROPERTY(QString PasswordChar READ PasswordChar WRITE setPasswordChar)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE setReadOnly)
    Q_CLASSINFO("Default.ReadOnly", "False")
    Q_PROPERTY(bool ShowHint READ ShowHint WRITE setShowHint)
    Q_CLASSINFO("Default.ShowHint", "False")
    Q_PROPERTY(bool ParentShowHint READ ParentShowHint WRITE setParentShowHint)
    Q_CLASSINFO("Default.ParentShowHint", "True")
    Q_PROPERTY(quenvaris::platform::TSizeConstraints *Constraints READ Constraints)
    // Settings of the platform's control with no meaning here, kept as the form file says.
    Q_CLASSINFO("Kept", "AutoSize BevelEdges BevelInner BevelKind BevelOuter BevelWidth BiDiMode")
    Q_CLASSINFO("Kept", "Ctl3D DoubleBuffered DragCursor DragKind DragMode HideSelection ImeMode")
    Q_CLASSINFO("Kept", "ImeName OEMConvert ParentBiDiMode ParentCtl3D ParentDoubleBuffered")
    Q_CLASSINFO("Kept", "PopupMenu TabOrder Touch StyleElements")
    // The events of the platform's control; a form file binds no other.
    Q_CLASSINFO("Events", "OnChange OnClick OnContextPopup OnDblClick OnDragDrop OnDragOver")
    Q_CLASSINFO("Events", "OnEndDock OnEndDrag OnEnter OnExit OnGesture OnKeyDown OnKeyPress")
    Q_CLASSINFO("Events", "OnKeyUp OnMouseActivate OnMouseDown OnMouseEnter OnMouseLeave")
    Q_CLASSINFO("Events", "OnMouseMove OnMouseUp OnStartDock OnStartDrag")
    Q_PROPERTY(bool TabStop READ TabStop WRITE setTabStop)
    Q_CLASSINFO("Default.TabStop", "True")
    Q_PROPERTY(QString Text READ Text WRITE setText)
    Q_PROPERTY(QString TextHint READ TextHint WRITE setTextHint)
    Q_PROPERTY(bool Visible READ Visible WRITE setVisibleFlag)
    Q_CLASSINFO("Default.Visible", "True")

public:
    Q_INVOKABLE TMyEdit();

    QString Text() const;
    // Raises changed(), as typing does.
    void setText(const QString &value);
    TAlignment Alignment() const { return m_alignment; }
    void setAlignment(TAlignment value);
    bool AutoSelect() const { return m_autoSelect; }
    void setAutoSelect(bool value) { m_autoSelect = value; }
    TBorderStyle BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(TBorderStyle value);
    TEditCharCase CharCase() const { return m_charCase; }
    void setCharCase(TEditCharCase value);
    int MaxLength() const { return m_maxLength; }
    void setMaxLength(int value);
    bool NumbersOnly() const { return m_numbersOnly; }
    void setNumbersOnly(bool value);
    QString PasswordChar() const { return m_passwordChar; }
    void setPasswordChar(const QString &value);
    bool ReadOnly() const;
    void setReadOnly(bool value);
    bool TabStop() const { return focusPolicy() != Qt::NoFocus; }
    void setTabStop(bool value);
    QString TextHint() const;
    void setTextHint(const QString &value);

    void ReceiveOPCItem(TMyOPCItem *item) override;
    QString ComponentHint() override { return QStringLiteral("Simple edit component"); }

    TMyOPCItem *writeTarget() const { return fMyOPCItem.data(); }
    QLineEdit *lineEdit() const { return m_edit; }

signals:
    void changed();
    // A character typed, before it reaches the text; Enter is character 13.
    void keyPressed(QChar key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void appearanceChanged() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void changeReaction();
    void keyReaction(QChar key);
    void focusArrives(Qt::FocusReason reason);
    void applyValidator();
    // The text as CharCase has it, wherever it comes from: typed, loaded or set by a script.
    QString cased(const QString &text) const;

    QLineEdit *m_edit;
    TAlignment m_alignment = taLeftJustify;
    bool m_autoSelect = true;
    TBorderStyle m_borderStyle = bsSingle;
    TEditCharCase m_charCase = ecNormal;
    int m_maxLength = 0;
    bool m_numbersOnly = false;
    QString m_passwordChar;

    bool fEnterPressed = false;
    QPointer<TMyOPCItem> fMyOPCItem;
    platform::Variant fValue;
    // A text set longer than the line holds (a broker's message of megabytes): the line shows its
    // start, and Text gives it whole until the user types.
    QString m_wholeText;
};

} // namespace quenvaris::runtime
