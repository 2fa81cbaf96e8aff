#pragma once

#include "platform/core/Component.h"
#include "platform/script/run/ScriptCallable.h"

#include <QHash>
#include <QObject>
#include <QStringList>

#include <new>

// Host classes for the script tests: properties of each kind, an enumeration, a set, a
// sub-object, an object reference, invokable methods and events bound by scripts.
namespace quenvaris::platform::script::testhost {

class TTestFont : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Name MEMBER m_name)
    Q_PROPERTY(int Size MEMBER m_size)

public:
    QString m_name = QStringLiteral("Tahoma");
    int m_size = 8;
};

class TTestControl : public TComponent
{
    Q_OBJECT
    Q_PROPERTY(QString Caption MEMBER m_caption)
    Q_PROPERTY(int Left MEMBER m_left)
    Q_PROPERTY(double Ratio MEMBER m_ratio)
    Q_PROPERTY(bool Visible MEMBER m_visible)
    Q_PROPERTY(qint64 Counter MEMBER m_counter)
    Q_PROPERTY(TAlignment Alignment MEMBER m_alignment)
    Q_PROPERTY(TAnchors Anchors READ anchors WRITE setAnchors)
    Q_PROPERTY(quenvaris::platform::script::testhost::TTestFont *Font READ font)
    Q_PROPERTY(quenvaris::platform::script::testhost::TTestControl *Buddy MEMBER m_buddy)
    Q_PROPERTY(QString ReadOnly READ readOnly)

public:
    enum TAlignment { taLeftJustify, taRightJustify, taCenter };
    Q_ENUM(TAlignment)
    enum TAnchorKind { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
    Q_DECLARE_FLAGS(TAnchors, TAnchorKind)
    Q_FLAG(TAnchors)

    Q_INVOKABLE TTestControl() = default;

    TTestFont *font() { return &m_font; }
    TAnchors anchors() const { return m_anchors; }
    void setAnchors(TAnchors anchors) { m_anchors = anchors; }
    QString readOnly() const { return QStringLiteral("fixed"); }

    Q_INVOKABLE int Add(int a, int b) const { return a + b; }
    Q_INVOKABLE QString Describe() const { return m_caption + u'@' + QString::number(m_left); }
    // Fails as an allocation does when memory runs out.
    Q_INVOKABLE void Exhaust() { throw std::bad_alloc(); }
    // Raises OnClick with the control as Sender.
    Q_INVOKABLE void Click();

    // The event handlers that scripts bound; the embedder's side of bindEvent.
    bool bindEvent(const QString &name, const ScriptCallable &handler);
    bool fire(const QString &name, QVariantList &args);

    QString m_caption;
    int m_left = 0;
    double m_ratio = 0.0;
    bool m_visible = true;
    qint64 m_counter = 0;
    TAlignment m_alignment = taLeftJustify;
    TAnchors m_anchors = TAnchors(akLeft) | akTop;
    TTestControl *m_buddy = nullptr;

private:
    TTestFont m_font;
    QHash<QString, ScriptCallable> m_events;
};

class TTestForm : public TTestControl
{
    Q_OBJECT
    Q_PROPERTY(bool Showing MEMBER m_showing)
    Q_PROPERTY(int CloseAction MEMBER m_closeAction)

public:
    Q_INVOKABLE TTestForm() = default;

    Q_INVOKABLE void Show() { m_showing = true; }
    // Raises OnClose(Sender, var Action) with caHide; the handler may change the action.
    Q_INVOKABLE void Close();

    // A form as the tests' form factory makes it: Label1, Button1 and Edit1 on it.
    static TTestForm *create(QObject *owner);

    bool m_showing = false;
    int m_closeAction = -1;
};

} // namespace quenvaris::platform::script::testhost
