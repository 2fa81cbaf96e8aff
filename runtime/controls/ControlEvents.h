#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>

#include <optional>

namespace quenvaris::runtime {

// What raises an event in a run. Kept: the event is published, loaded and saved, but nothing
// in this system has its moment (docking, the platform's own drag protocol).
enum class EventMoment {
    Kept,
    Signal,
    Click,
    DblClick,
    MouseDown,
    MouseUp,
    MouseMove,
    MouseEnter,
    MouseLeave,
    MouseActivate,
    KeyDown,
    KeyPress,
    KeyUp,
    Enter,
    Exit,
    Resize,
    CanResize,
    ConstrainedResize,
    Show,
    Hide,
    Activate,
    Deactivate,
    Paint,
    ContextPopup,
    Gesture,
    DragOver,
    DragDrop,
    Create,
    Close,
};

// One event a class publishes: its name, its handler's parameters in the Pascal form
// ("Sender: TObject; var Key: Char") and what raises it. A Signal event names the class's
// signal (OnChange: "changed").
struct ControlEvent
{
    QString name;
    QString parameters;
    EventMoment moment = EventMoment::Kept;
    QByteArray signal;
};

// The events a class publishes, as its Q_CLASSINFO("Events", ...) table lists them (several
// entries add up). A class may name the signal that raises one of them with
// Q_CLASSINFO("Raise.OnClick", "clicked"). Empty when the class lists none.
QList<ControlEvent> publishedControlEvents(const QMetaObject *meta);
std::optional<ControlEvent> publishedControlEvent(const QMetaObject *meta, const QString &name);

// The values of the handlers' parameter types, as the platform numbers them; scripts reach
// them by name (mbLeft, ssShift in Shift, maNoActivateAndEat, dsDragMove).
class ControlEventTypes
{
    Q_GADGET
public:
    enum TMouseButton { mbLeft, mbRight, mbMiddle };
    Q_ENUM(TMouseButton)
    // A TShiftState is these bits added up.
    enum TShiftStateFlag {
        ssShift = 1,
        ssAlt = 2,
        ssCtrl = 4,
        ssLeft = 8,
        ssRight = 16,
        ssMiddle = 32,
        ssDouble = 64
    };
    Q_ENUM(TShiftStateFlag)
    enum TMouseActivate {
        maDefault,
        maActivate,
        maActivateAndEat,
        maNoActivate,
        maNoActivateAndEat
    };
    Q_ENUM(TMouseActivate)
    enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };
    Q_ENUM(TDragState)
};

} // namespace quenvaris::runtime
