/*
 * Declares TScriptForm, a QWidget that is also a Component, whose settings are published as
 * Q_PROPERTY entries under the kit's own names. Properties marked STORED false are run-time
 * settings: they reach a form through the SaveProps lines and applySaveProps, not as stored
 * values. The other properties carry their defaults as "Default.*" class info and either wrap
 * QWidget state (title, size, tool tip) or are plain fields that the widget only keeps. The enums
 * are registered with Q_ENUM, so applySaveProps can turn a name such as "bsDialog" into its value.
 */
#pragma once

#include "platform/core/Component.h"
#include "platform/widgets/Color.h"
#include "platform/widgets/Font.h"
#include "platform/widgets/Persistents.h"

#include <QStringList>
#include <QWidget>

namespace quenvaris::platform {

// The script kit's form: a top-level window whose run-time settings are kept in SaveProps
// ("Name=Value" lines applied when a script creates the form) and SaveEvents, instead of as
// stored properties of their own.
class TScriptForm : public QWidget, public Component
{
    Q_OBJECT
public:
    // Only poScreenCenter, poDesktopCenter, poMainFormCenter and poOwnerFormCenter move the window
    // when it is first shown; the other values leave it where Left and Top put it.
    enum TPosition {
        poDesigned,
        poDefault,
        poDefaultPosOnly,
        poDefaultSizeOnly,
        poScreenCenter,
        poDesktopCenter,
        poMainFormCenter,
        poOwnerFormCenter
    };
    // Registering the enums with the meta-object system lets property writes and keyToValue work
    // with their names.
    Q_ENUM(TPosition)
    enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
    Q_ENUM(TFormBorderStyle)
    enum TWindowState { wsNormal, wsMinimized, wsMaximized };
    Q_ENUM(TWindowState)
    enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
    Q_ENUM(TFormStyle)
    enum TBorderIcon { biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8 };
    Q_DECLARE_FLAGS(TBorderIcons, TBorderIcon)
    Q_FLAG(TBorderIcons)

private:
    // moc reads Q_PROPERTY entries from any access section, so these properties are published even
    // though they are declared under private.
    Q_PROPERTY(QString Name READ name WRITE setName STORED false)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(int ClientWidth READ ClientWidth WRITE setClientWidth)
    Q_PROPERTY(int ClientHeight READ ClientHeight WRITE setClientHeight)
    Q_PROPERTY(QStringList SaveProps READ SaveProps WRITE setSaveProps)
    Q_PROPERTY(QStringList SaveEvents READ SaveEvents WRITE setSaveEvents)
    Q_PROPERTY(int Tag READ Tag WRITE setTag)
    Q_CLASSINFO("Default.Tag", "0")
    // Run-time settings: never stored as such, SaveProps carries them.
    Q_PROPERTY(bool Visible READ isVisible WRITE setVisible STORED false)
    Q_PROPERTY(int Left READ Left WRITE setLeft STORED false)
    Q_PROPERTY(int Top READ Top WRITE setTop STORED false)
    Q_PROPERTY(int Width READ width WRITE setWidth STORED false)
    Q_PROPERTY(int Height READ height WRITE setHeight STORED false)
    Q_PROPERTY(TPosition Position READ Position WRITE setPosition STORED false)
    Q_PROPERTY(TFormBorderStyle BorderStyle READ BorderStyle WRITE setBorderStyle STORED false)
    Q_PROPERTY(TWindowState WindowState READ WindowState WRITE setWindowState STORED false)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled STORED false)
    Q_PROPERTY(TFormStyle FormStyle READ FormStyle WRITE setFormStyle STORED false)
    Q_PROPERTY(bool KeyPreview READ KeyPreview WRITE setKeyPreview STORED false)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE setAutoSize STORED false)
    // The settings of the platform's form class.
    Q_PROPERTY(int Color READ Color WRITE setColor)
    Q_CLASSINFO("Default.Color", "-16777201")
    Q_CLASSINFO("Type.Color", "TColor")
    Q_PROPERTY(quenvaris::platform::TFont *Font READ Font)
    Q_PROPERTY(TBorderIcons BorderIcons READ BorderIcons WRITE setBorderIcons)
    Q_CLASSINFO("Default.BorderIcons", "[biSystemMenu, biMinimize, biMaximize]")
    Q_PROPERTY(quenvaris::platform::TSizeConstraints *Constraints READ Constraints)
    Q_PROPERTY(bool OldCreateOrder READ OldCreateOrder WRITE setOldCreateOrder)
    Q_CLASSINFO("Default.OldCreateOrder", "False")
    Q_PROPERTY(int PixelsPerInch READ PixelsPerInch WRITE setPixelsPerInch)
    Q_CLASSINFO("Default.PixelsPerInch", "96")
    Q_PROPERTY(int TextHeight READ TextHeight WRITE setTextHeight)
    Q_CLASSINFO("Default.TextHeight", "13")
    Q_PROPERTY(bool Scaled READ Scaled WRITE setScaled)
    Q_CLASSINFO("Default.Scaled", "True")
    Q_PROPERTY(bool ShowHint READ ShowHint WRITE setShowHint)
    Q_CLASSINFO("Default.ShowHint", "False")
    Q_PROPERTY(QString Hint READ Hint WRITE setHint)
    // Kept as the form file says: the window icon as the platform streams it, the padding of
    // the client area, the active control's name and the platform designer's explicit bounds.
    Q_CLASSINFO("Kept", "Icon Padding ActiveControl Align ExplicitLeft ExplicitTop ExplicitWidth")
    Q_CLASSINFO("Kept", "ExplicitHeight")

public:
    // Q_INVOKABLE lets the meta-object system create the form, e.g. through
    // QMetaObject::newInstance.
    Q_INVOKABLE TScriptForm();
    // Gives Component the QObject this form is.
    QObject *object() override { return this; }

    QString Caption() const { return windowTitle(); }
    void setCaption(const QString &value) { setWindowTitle(value); }
    // QWidget's size already excludes the window frame, so ClientWidth and Width read the same
    // value, as do ClientHeight and Height.
    int ClientWidth() const { return width(); }
    void setClientWidth(int value) { resize(value, height()); }
    int ClientHeight() const { return height(); }
    void setClientHeight(int value) { resize(width(), value); }
    // For a window, x(), y() and move() use the corner of the frame.
    int Left() const { return x(); }
    void setLeft(int value) { move(value, y()); }
    int Top() const { return y(); }
    void setTop(int value) { move(x(), value); }
    void setWidth(int value) { resize(value, height()); }
    void setHeight(int value) { resize(width(), value); }
    int Tag() const { return m_tag; }
    void setTag(int value) { m_tag = value; }

    // Answers a copy: changing the list needs setSaveProps or setSaveProp.
    QStringList SaveProps() const { return m_saveProps; }
    void setSaveProps(const QStringList &value) { m_saveProps = value; }
    QStringList SaveEvents() const { return m_saveEvents; }
    void setSaveEvents(const QStringList &value) { m_saveEvents = value; }
    // Sets the entry Name=Value, replacing an entry of that name (ignoring case).
    void setSaveProp(const QString &name, const QString &value);
    // The text after the first '=' of the first entry with this name (ignoring case); empty when
    // there is none.
    QString saveProp(const QString &name) const;

    TPosition Position() const { return m_position; }
    // Only recorded here; it takes effect at the next first show that follows.
    void setPosition(TPosition value);
    TFormBorderStyle BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(TFormBorderStyle value);
    TWindowState WindowState() const { return m_windowState; }
    // WindowState answers the value last set through this method, not the widget's current state.
    void setWindowState(TWindowState value);

    TFormStyle FormStyle() const { return m_formStyle; }
    void setFormStyle(TFormStyle value);
    bool KeyPreview() const { return m_keyPreview; }
    void setKeyPreview(bool value) { m_keyPreview = value; }
    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool value) { m_autoSize = value; }
    TColor Color() const { return m_color; }
    void setColor(TColor value);
    // Font and Constraints are created in the constructor with the form as parent, so they are
    // deleted with it. Their properties have no WRITE: settings change on the object they return,
    // never by replacing it.
    TFont *Font() const { return m_font; }
    TBorderIcons BorderIcons() const { return m_borderIcons; }
    void setBorderIcons(TBorderIcons value);
    TSizeConstraints *Constraints() const { return m_constraints; }
    bool OldCreateOrder() const { return m_oldCreateOrder; }
    void setOldCreateOrder(bool value) { m_oldCreateOrder = value; }
    int PixelsPerInch() const { return m_pixelsPerInch; }
    void setPixelsPerInch(int value) { m_pixelsPerInch = value; }
    int TextHeight() const { return m_textHeight; }
    void setTextHeight(int value) { m_textHeight = value; }
    bool Scaled() const { return m_scaled; }
    void setScaled(bool value) { m_scaled = value; }
    bool ShowHint() const { return m_showHint; }
    void setShowHint(bool value) { m_showHint = value; }
    QString Hint() const { return toolTip(); }
    // The form's own setting, also while the design form sits in a locked designer.
    bool Enabled() const { return !testAttribute(Qt::WA_ForceDisabled); }
    void setHint(const QString &value) { setToolTip(value); }

    // Applies the SaveProps entries as property values, Position and BorderStyle first. Only
    // the form's run-time settings are applied: an entry naming any other property is refused.
    // Answers the entries that could not be applied.
    QStringList applySaveProps();

    // Invokable, so scripts can call them through the meta-object system.
    Q_INVOKABLE void Show();
    Q_INVOKABLE void Close();

protected:
    // Centres the window the first time it is shown after the position was set.
    void showEvent(QShowEvent *event) override;

private:
    void placeOnScreen();

    void applyWindowFlags();

    TFormStyle m_formStyle = fsNormal;
    bool m_keyPreview = false;
    bool m_autoSize = false;
    TColor m_color = colors::clBtnFace;
    TFont *m_font;
    // Equals the Default.BorderIcons class info and the set applyWindowFlags leaves to the
    // platform.
    TBorderIcons m_borderIcons = TBorderIcons(biSystemMenu | biMinimize | biMaximize);
    TSizeConstraints *m_constraints;
    bool m_oldCreateOrder = false;
    // These two start values match Default.PixelsPerInch and Default.TextHeight; keep them in
    // step.
    int m_pixelsPerInch = 96;
    int m_textHeight = 13;
    bool m_scaled = true;
    bool m_showHint = false;
    // "Name=Value" lines; apart from Position and BorderStyle, applySaveProps follows their order.
    QStringList m_saveProps;
    QStringList m_saveEvents;
    TPosition m_position = poDesigned;
    TFormBorderStyle m_borderStyle = bsSizeable;
    TWindowState m_windowState = wsNormal;
    int m_tag = 0;
    // True once placeOnScreen has run; setPosition sets it back to false.
    bool m_placed = false;
};

} // namespace quenvaris::platform

// Lets '|' on TBorderIcon values produce TBorderIcons.
Q_DECLARE_OPERATORS_FOR_FLAGS(quenvaris::platform::TScriptForm::TBorderIcons)
