#include "EventTable.h"

#include "runtime/controls/MyChart.h"
#include "runtime/controls/MyEdit.h"
#include "runtime/controls/MyGear.h"
#include "runtime/controls/MyGradient.h"
#include "runtime/controls/MyInstallationTree.h"
#include "runtime/controls/MyLabel.h"
#include "runtime/controls/MyLed.h"
#include "runtime/controls/MyPanel.h"
#include "runtime/engine/ScriptForm.h"

#include "platform/ide/inspector/PublishedEvents.h"

#include <QHash>

namespace quenvaris::runtime {

namespace {

using platform::PublishedEvent;

// The handler parameters of the events, as the platform's controls declare them; an event not
// listed takes the Sender alone.
QString parametersOf(const QString &event)
{
    static const QHash<QString, QString> parameters{
        {"OnMouseDown", "Sender: TObject; Button: TMouseButton; Shift: "
                        "TShiftState; X, Y: Integer"},
        {"OnMouseUp", "Sender: TObject; Button: TMouseButton; Shift: "
                      "TShiftState; X, Y: Integer"},
        {"OnMouseMove", "Sender: TObject; Shift: TShiftState; X, Y: Integer"},
        {"OnMouseActivate", "Sender: TObject; Button: TMouseButton; Shift: TShiftState; "
                            "X, Y: Integer; HitTest: Integer; var MouseActivate: TMouseActivate"},
        {"OnKeyDown", "Sender: TObject; var Key: Word; Shift: TShiftState"},
        {"OnKeyUp", "Sender: TObject; var Key: Word; Shift: TShiftState"},
        {"OnKeyPress", "Sender: TObject; var Key: Char"},
        {"OnClose", "Sender: TObject; var Action: TCloseAction"},
        {"OnDragDrop", "Sender, Source: TObject; X, Y: Integer"},
        {"OnDragOver", "Sender, Source: TObject; X, Y: Integer; State: TDragState; "
                       "var Accept: Boolean"},
        {"OnEndDrag", "Sender, Target: TObject; X, Y: Integer"},
        {"OnEndDock", "Sender, Target: TObject; X, Y: Integer"},
        {"OnStartDrag", "Sender: TObject; var DragObject: TDragObject"},
        {"OnStartDock", "Sender: TObject; var DragObject: TDragDockObject"},
        {"OnContextPopup", "Sender: TObject; MousePos: TPoint; var Handled: Boolean"},
        {"OnGesture", "Sender: TObject; const EventInfo: TGestureEventInfo; var "
                      "Handled: Boolean"},
        {"OnAlignInsertBefore", "Sender: TWinControl; C1, C2: TControl"},
        {"OnAlignPosition", "Sender: TWinControl; Control: TControl; "
                            "var NewLeft, NewTop, NewWidth, NewHeight: Integer; "
                            "var AlignRect: TRect; AlignInfo: TAlignInfo"},
        {"OnCanResize", "Sender: TObject; var NewWidth, NewHeight: Integer; var "
                        "Resize: Boolean"},
        {"OnConstrainedResize", "Sender: TObject; var MinWidth, MinHeight, MaxWidth, "
                                "MaxHeight: Integer"},
        {"OnDockDrop", "Sender: TObject; Source: TDragDockObject; X, Y: Integer"},
        {"OnDockOver", "Sender: TObject; Source: TDragDockObject; X, Y: Integer; "
                       "State: TDragState; var Accept: Boolean"},
        {"OnGetSiteInfo", "Sender: TObject; DockClient: TControl; var InfluenceRect: TRect; "
                          "MousePos: TPoint; var CanDock: Boolean"},
        {"OnUnDock", "Sender: TObject; Client: TControl; NewTarget: TWinControl; "
                     "var Allow: Boolean"},
    };
    return parameters.value(event, QStringLiteral("Sender: TObject"));
}

void declare(const QMetaObject *meta, const QStringList &events)
{
    QList<PublishedEvent> list;
    for (const QString &event : events)
        list << PublishedEvent{event, parametersOf(event)};
    platform::registerPublishedEvents(meta, list);
}

} // namespace

void registerEventTable()
{
    declare(&TZELScriptForm::staticMetaObject,
            {"OnActivate", "OnClick", "OnClose", "OnCreate", "OnDblClick", "OnDeactivate",
             "OnDestroy", "OnHide", "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown",
             "OnMouseMove", "OnMouseUp", "OnPaint", "OnResize", "OnShow"});
    declare(&TMyLabel::staticMetaObject,
            {"OnClick", "OnContextPopup", "OnDblClick", "OnDragDrop", "OnDragOver", "OnEndDock",
             "OnEndDrag", "OnGesture", "OnMouseActivate", "OnMouseDown", "OnMouseMove", "OnMouseUp",
             "OnMouseEnter", "OnMouseLeave", "OnStartDock", "OnStartDrag"});
    declare(&TMyPanel::staticMetaObject,
            {"OnAlignInsertBefore", "OnAlignPosition", "OnCanResize", "OnClick",
             "OnConstrainedResize", "OnContextPopup",  "OnDockDrop",  "OnDockOver",
             "OnDblClick",          "OnDragDrop",      "OnDragOver",  "OnEndDock",
             "OnEndDrag",           "OnEnter",         "OnExit",      "OnGesture",
             "OnGetSiteInfo",       "OnMouseActivate", "OnMouseDown", "OnMouseEnter",
             "OnMouseLeave",        "OnMouseMove",     "OnMouseUp",   "OnResize",
             "OnStartDock",         "OnStartDrag",     "OnUnDock"});
    declare(&TMyEdit::staticMetaObject,
            {"OnChange",    "OnClick",      "OnContextPopup", "OnDblClick",  "OnDragDrop",
             "OnDragOver",  "OnEndDock",    "OnEndDrag",      "OnEnter",     "OnExit",
             "OnGesture",   "OnKeyDown",    "OnKeyPress",     "OnKeyUp",     "OnMouseActivate",
             "OnMouseDown", "OnMouseEnter", "OnMouseLeave",   "OnMouseMove", "OnMouseUp",
             "OnStartDock", "OnStartDrag"});
    declare(&TMyLed::staticMetaObject,
            {"OnStatusChanged", "OnStatusIntChanged", "OnClick", "OnDblClick", "OnDragDrop",
             "OnDragOver", "OnEndDrag", "OnStartDrag", "OnMouseDown", "OnMouseMove", "OnMouseUp"});
    declare(&TMyGear::staticMetaObject,
            {"OnValueChange", "OnValueChanged", "OnClick", "OnDblClick", "OnDragDrop", "OnDragOver",
             "OnEndDrag", "OnMouseDown", "OnMouseUp", "OnStartDrag", "OnKeyDown", "OnKeyUp",
             "OnEnter", "OnExit", "OnMouseMove", "OnContextPopup"});
    declare(&TMyGradient::staticMetaObject,
            {"OnClick", "OnDblClick", "OnDragDrop", "OnDragOver", "OnEndDrag", "OnMouseDown",
             "OnMouseUp", "OnStartDrag", "OnContextPopup"});
    declare(&TMyChart::staticMetaObject,
            {"OnClick", "OnDblClick", "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnResize"});
    declare(&TMyInstallationTree::staticMetaObject, {"OnClick", "OnDblClick", "OnEnter", "OnExit"});
}

} // namespace quenvaris::runtime
