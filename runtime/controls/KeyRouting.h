#pragma once

#include <QObject>
#include <QPointer>

class QKeyEvent;
class QWidget;

namespace quenvaris::runtime {

// Hands each key typed in a form to the key handlers bound to it, in the platform's order: a
// key going down raises OnKeyDown, then, when it types a character, OnKeyPress, before the
// control takes it (and raises OnChange); going up it raises OnKeyUp. A form with KeyPreview
// hears each key before the focused control does; without it, only the keys typed while no
// control of it has the focus. Tab and Shift+Tab move the focus before any handler hears
// them, as the platform's dialog keys do.
//
// A handler takes a key by setting Key to 0 (OnKeyDown, OnKeyUp) or #0 (OnKeyPress), and may
// type another character in its place. OnKeyDown taking a key that types a character keeps
// only what the key does besides typing: the character still reaches OnKeyPress and the
// control.
class KeyRouting : public QObject
{
    Q_OBJECT
public:
    // Watches the application's keys from the first key handler bound on.
    static void install();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit KeyRouting(QObject *parent);
    bool keyDown(QWidget *receiver, QKeyEvent *key, QObject *control, QObject *form);
    bool keyUp(QKeyEvent *key, QObject *control, QObject *form);

    bool m_replaying = false;
};

} // namespace quenvaris::runtime
