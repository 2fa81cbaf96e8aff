/*
 * Declares TScriptForm, a top-level widget that is also a Component and presents its window
 * settings as Qt properties under script-facing names. Caption, ClientWidth, ClientHeight, Left,
 * Top, Width and Height map directly onto QWidget's title, size and position. Position,
 * BorderStyle, WindowState and Tag are held in fields of their own. Properties marked STORED false
 * stay out of stored property lists.
 */
#pragma once

#include "platform/core/Component.h"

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
    // Q_ENUM registers these value names with the meta-object system, so the property system can
    // read and write Position, BorderStyle and WindowState by name as well as by number.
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
    Q_ENUM(TPosition)
    enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
    Q_ENUM(TFormBorderStyle)
    enum TWindowState { wsNormal, wsMinimized, wsMaximized };
    Q_ENUM(TWindowState)

private:
    // Name uses the name()/setName() accessors and is marked not stored, like the run-time
    // settings below.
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
    Q_PROPERTY(bool Enabled READ isEnabled WRITE setEnabled STORED false)

public:
    // Q_INVOKABLE lets the form be created from its QMetaObject through newInstance.
    Q_INVOKABLE TScriptForm();
    // The form itself is the object behind the Component side.
    QObject *object() override { return this; }

    QString Caption() const { return windowTitle(); }
    void setCaption(const QString &value) { setWindowTitle(value); }
    // QWidget's width and height already exclude the window frame, so ClientWidth and Width read
    // the same value, and setClientWidth and setWidth make the same resize; the same holds for the
    // heights.
    int ClientWidth() const { return width(); }
    void setClientWidth(int value) { resize(value, height()); }
    int ClientHeight() const { return height(); }
    void setClientHeight(int value) { resize(width(), value); }
    int Left() const { return x(); }
    void setLeft(int value) { move(value, y()); }
    int Top() const { return y(); }
    void setTop(int value) { move(x(), value); }
    void setWidth(int value) { resize(value, height()); }
    void setHeight(int value) { resize(width(), value); }
    int Tag() const { return m_tag; }
    void setTag(int value) { m_tag = value; }

    // Returned and replaced as whole lists; setSaveProp edits a single entry in place.
    QStringList SaveProps() const { return m_saveProps; }
    void setSaveProps(const QStringList &value) { m_saveProps = value; }
    QStringList SaveEvents() const { return m_saveEvents; }
    void setSaveEvents(const QStringList &value) { m_saveEvents = value; }
    // Sets the entry Name=Value, replacing an entry of that name (ignoring case).
    void setSaveProp(const QString &name, const QString &value);
    QString saveProp(const QString &name) const;

    TPosition Position() const { return m_position; }
    void setPosition(TPosition value);
    TFormBorderStyle BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(TFormBorderStyle value);
    TWindowState WindowState() const { return m_windowState; }
    void setWindowState(TWindowState value);

    // Applies the SaveProps entries as property values, Position and BorderStyle first.
    // Answers the entries that could not be applied.
    QStringList applySaveProps();

    Q_INVOKABLE void Show();
    Q_INVOKABLE void Close();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void placeOnScreen();

    QStringList m_saveProps;
    QStringList m_saveEvents;
    TPosition m_position = poDesigned;
    TFormBorderStyle m_borderStyle = bsSizeable;
    TWindowState m_windowState = wsNormal;
    int m_tag = 0;
    // Starts false; the flag is read and set by showEvent and placeOnScreen, whose bodies are not
    // in this header.
    bool m_placed = false;
};

} // namespace quenvaris::platform
