/*
 * Lists the events a class publishes, each with its handler signature and the moment that raises
 * it. The names come from platform::publishedEventNames. A fixed table, keyed by lower-case name,
 * gives each name its signature and moment. A class's "Raise.<Name>" class info can then turn any
 * of them into an event raised by a signal. publishedControlEvent searches that list for one name.
 */
#include "ControlEvents.h"

#include "platform/core/PublishedProperties.h"

#include <QHash>

namespace quenvaris::runtime {

namespace {

// One table row: the handler's parameters in Pascal form, the moment, and the signal name, which
// only Signal rows set; other rows leave it null.
struct EventShape
{
    const char *parameters;
    EventMoment moment;
    const char *signal = nullptr;
};

// Every event any class publishes has one handler signature and one moment, whichever class
// publishes it, as with the platform's controls.
const QHash<QString, EventShape> &eventShapes()
{
    using M = EventMoment;
    // Signatures several rows share, written once.
    static const char *const mouseButton = "Sender: TObject; Button: TMouseButton; "
                                           "Shift: TShiftState; X, Y: Integer";
    static const char *const key = "Sender: TObject; var Key: Word; Shift: TShiftState";
    static const char *const sender = "Sender: TObject";
    static const char *const node = "Sender: TObject; Node: TTreeNode";
    // Built on the first call and kept for the process; function-local statics are initialised
    // once, even across threads. Keys are lower case, so callers must lower-case names before a
    // lookup.
    static const QHash<QString, EventShape> shapes{
        {"onactivate", {sender, M::Activate}},
        {"onclick", {sender, M::Click}},
        {"onclose", {"Sender: TObject; var Action: TCloseAction", M::Close}},
        {"oncreate", {sender, M::Create}},
        {"ondblclick", {sender, M::DblClick}},
        {"ondeactivate", {sender, M::Deactivate}},
        {"ondestroy", {sender, M::Signal, "destroying"}},
        {"onhide", {sender, M::Hide}},
        {"onshow", {sender, M::Show}},
        {"onpaint", {sender, M::Paint}},
        {"onresize", {sender, M::Resize}},
        {"onenter", {sender, M::Enter}},
        {"onexit", {sender, M::Exit}},
        {"onmousedown", {mouseButton, M::MouseDown}},
        {"onmouseup", {mouseButton, M::MouseUp}},
        {"onmousemove", {"Sender: TObject; Shift: TShiftState; X, Y: Integer", M::MouseMove}},
        {"onmouseenter", {sender, M::MouseEnter}},
        {"onmouseleave", {sender, M::MouseLeave}},
        {"onmouseactivate",
         {"Sender: TObject; Button: TMouseButton; Shift: TShiftState; X, Y: Integer; "
          "HitTest: Integer; var MouseActivate: TMouseActivate",
          M::MouseActivate}},
        {"onkeydown", {key, M::KeyDown}},
        {"onkeyup", {key, M::KeyUp}},
        {"onkeypress", {"Sender: TObject; var Key: Char", M::KeyPress}},
        {"oncontextpopup",
         {"Sender: TObject; MousePos: TPoint; var Handled: Boolean", M::ContextPopup}},
        {"ongesture",
         {"Sender: TObject; const EventInfo: TGestureEventInfo; var Handled: Boolean", M::Gesture}},
        {"ondragdrop", {"Sender, Source: TObject; X, Y: Integer", M::DragDrop}},
        {"ondragover",
         {"Sender, Source: TObject; X, Y: Integer; State: TDragState; var Accept: Boolean",
          M::DragOver}},
        // A size a handler refuses or changes is undone or changed right after the resize.
        {"oncanresize",
         {"Sender: TObject; var NewWidth, NewHeight: Integer; var Resize: Boolean", M::CanResize}},
        {"onconstrainedresize",
         {"Sender: TObject; var MinWidth, MinHeight, MaxWidth, MaxHeight: Integer",
          M::ConstrainedResize}},
        // The platform's own drag protocol (DragMode), docking and the panel's alignment
        // negotiation have no counterpart in Qt's widgets.
        {"onstartdrag", {"Sender: TObject; var DragObject: TDragObject", M::Kept}},
        {"onenddrag", {"Sender, Target: TObject; X, Y: Integer", M::Kept}},
        {"onstartdock", {"Sender: TObject; var DragObject: TDragDockObject", M::Kept}},
        {"onenddock", {"Sender, Target: TObject; X, Y: Integer", M::Kept}},
        {"ondockdrop", {"Sender: TObject; Source: TDragDockObject; X, Y: Integer", M::Kept}},
        {"ondockover",
         {"Sender: TObject; Source: TDragDockObject; X, Y: Integer; State: TDragState; "
          "var Accept: Boolean",
          M::Kept}},
        {"ongetsiteinfo",
         {"Sender: TObject; DockClient: TControl; var InfluenceRect: TRect; "
          "MousePos: TPoint; var CanDock: Boolean",
          M::Kept}},
        {"onundock",
         {"Sender: TObject; Client: TControl; NewTarget: TWinControl; var Allow: Boolean", M::Kept}},
        {"onaligninsertbefore", {"Sender: TWinControl; C1, C2: TControl", M::Kept}},
        {"onalignposition",
         {"Sender: TWinControl; Control: TControl; var NewLeft, NewTop, NewWidth, "
          "NewHeight: Integer; var AlignRect: TRect; AlignInfo: TAlignInfo",
          M::Kept}},
        // The controls' own events.
        {"onchange", {sender, M::Signal, "changed"}},
        {"onvaluechange", {sender, M::Signal, "valueChange"}},
        {"onvaluechanged", {sender, M::Signal, "valueChanged"}},
        {"onstatuschanged", {sender, M::Signal, "statusChanged"}},
        {"onstatusintchanged", {sender, M::Signal, "statusIntChanged"}},
        // The tree view's node events: the live tree fills its nodes itself.
        {"onchanging", {"Sender: TObject; Node: TTreeNode; var AllowChange: Boolean", M::Kept}},
        {"oncollapsed", {node, M::Kept}},
        {"onexpanded", {node, M::Kept}},
        {"oncollapsing", {"Sender: TObject; Node: TTreeNode; var AllowCollapse: Boolean", M::Kept}},
        {"onexpanding", {"Sender: TObject; Node: TTreeNode; var AllowExpansion: Boolean", M::Kept}},
        {"ondeletion", {node, M::Kept}},
        {"onaddition", {node, M::Kept}},
        {"onedited", {"Sender: TObject; Node: TTreeNode; var S: string", M::Kept}},
        {"onediting", {"Sender: TObject; Node: TTreeNode; var AllowEdit: Boolean", M::Kept}},
    };
    return shapes;
}

} // namespace

QList<ControlEvent> publishedControlEvents(const QMetaObject *meta)
{
    QList<ControlEvent> events;
    // A class without an event table yields an empty list.
    const std::optional<QStringList> names = platform::publishedEventNames(meta);
    if (!names)
        return events;
    for (const QString &name : *names) {
        // Lower-casing makes the lookup case-insensitive: "OnClick" and "onclick" find the same
        // row.
        const auto shape = eventShapes().constFind(name.toLower());
        // A published name with no row is reported and left out of the result, not added with an
        // empty signature.
        if (shape == eventShapes().constEnd()) {
            qWarning("%s publishes %s, which has no handler signature",
                     meta->className(),
                     qPrintable(name));
            continue;
        }
        // The signal is copied only for rows that have one, so other events carry an empty
        // QByteArray.
        ControlEvent event{name,
                           QLatin1String(shape->parameters),
                           shape->moment,
                           shape->signal ? QByteArray(shape->signal) : QByteArray()};
        // The key uses the name as published, e.g. "Raise.OnClick". Its value replaces the table's
        // moment and signal, so with "clicked" OnClick is raised by clicked() rather than by mouse
        // release. The parameters stay those of the table.
        const int raise = meta->indexOfClassInfo(("Raise." + name).toLatin1().constData());
        if (raise >= 0) {
            event.moment = EventMoment::Signal;
            event.signal = meta->classInfo(raise).value();
        }
        events << event;
    }
    return events;
}

// Rebuilds the whole list on each call and returns the first match, ignoring case. Gives nullopt
// when the class does not publish the event or the event has no table row.
std::optional<ControlEvent> publishedControlEvent(const QMetaObject *meta, const QString &name)
{
    for (const ControlEvent &event : publishedControlEvents(meta)) {
        if (event.name.compare(name, Qt::CaseInsensitive) == 0)
            return event;
    }
    return std::nullopt;
}

} // namespace quenvaris::runtime
