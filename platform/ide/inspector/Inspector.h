#pragma once

#include "platform/ide/inspector/InspectorRows.h"
#include "platform/ide/hooks/PublishedEvents.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace quenvaris::platform {

class CodeHook;
class Component;
class DesignHook;
class TIDEProjectFile;
class TIDEProjectFiles;

// The object inspector: the published properties (or the events) of the selected components, one
// row each, with an editor per kind of value. With several components selected it shows the
// properties they have in common, a value only where all agree, and an edit changes all. Every edit,
// whichever editor made it, is one named step of the form's designer.
class TIDEInspector : public QWidget
{
    Q_OBJECT
public:
    enum TInspectorMode { imProperties, imEvents };
    Q_ENUM(TInspectorMode)

    explicit TIDEInspector(QWidget *parent = nullptr);
    ~TIDEInspector() override;

    // The project's files: their forms offer the choices of reference rows, and a form's unit holds
    // its event handlers.
    void setProjectFiles(const TIDEProjectFiles *files) { m_files = files; }
    // The way into the forms' units, for the event rows; without one they list no routines.
    void setCodeHook(CodeHook *hook) { m_codeHook = hook; }
    // The designer of the inspected form, where every change goes; without one nothing can be
    // changed. The designer is a QObject: the inspector lets go of it when it is destroyed.
    void setDesignHook(DesignHook *hook);

    void setSelection(const QList<QObject *> &objects);
    QList<QObject *> selection() const;

    TInspectorMode mode() const { return m_mode; }
    void setMode(TInspectorMode mode);

    // Rebuilds the rows; updateValues() only re-reads the values.
    void refresh();
    void updateValues();

    // A value that does not fit its row, or a name that is none; by default a message box. What
    // the designer refuses, it says itself.
    std::function<void(const QString &message)> OnError;

    // The components and the row an editor was opened for: what it writes when it closes goes
    // to them, whatever is selected by then.
    struct EditTarget
    {
        QList<QPointer<QObject>> objects;
        InspectorRow row;
    };

    // Rows, as the user sees them.
    QTreeWidget *tree() const { return m_tree; }
    QTreeWidgetItem *rowItem(const QString &name) const;
    QStringList rowNames() const;
    QString valueText(const QString &name) const;
    QColor rowBackground(const QString &name) const;
    bool hasDialogButton(const QString &name) const;

    // What the editors do: the value as typed or chosen in the row's editor; false (and no undo
    // step) when it does not fit the row.
    bool setValueText(const QString &name, const QString &text);
    bool setReference(const QString &name, const QString &choiceText);
    QStringList choices(const QString &name) const;
    // The row's "..." button; true when the dialog changed something.
    bool openDialog(const QString &name);
    // A double-click on an event row: binds a new handler named after the component and the event,
    // writing its empty routine into the unit, or shows the bound one.
    void activateEvent(const QString &event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Whether a property (or event) of the inspected class gets a row. The kit lists every
    // published property it can show.
    virtual bool isListed(const QMetaObject *inspected, const QString &name, bool isEvent) const;
    // The background of a top-level row's name and value cells.
    virtual QColor rowColor(const QMetaObject *inspected, const QString &name) const;
    // A dialog editor (a TPropertyEditor class) for a text or object row; none by default.
    virtual const QMetaObject *dialogEditorClass(const QMetaObject *inspected,
                                                 const InspectorRow &row) const;
    // The kit's own dialogs for rows without a registered editor.
    virtual bool hasOwnDialog(const InspectorRow &row) const;

private:
    friend class InspectorDelegate;
    bool commitEditor(const EditTarget &target, const QString &text);

    const InspectorRow *rowOf(const QTreeWidgetItem *item) const;
    const InspectorRow *findRow(const QString &name) const;
    QList<QObject *> liveSelection() const;
    void collectRows(std::vector<InspectorRow> &rows, QList<PublishedEvent> &events) const;
    void buildPropertyRows(std::vector<InspectorRow> &rows) const;
    void buildEventRows(std::vector<InspectorRow> &rows, QList<PublishedEvent> &events) const;
    void refreshIfRowsChanged();
    void addItems(QTreeWidgetItem *parent, std::vector<InspectorRow> &rows, int level);
    DesignHook *design() const;
    // Every change comes here: made by the designer, then shown.
    bool changeThroughDesigner(const std::function<bool(DesignHook &design)> &change);
    bool applyValue(const InspectorRow &row, const QVariant &value);
    // A dialog that changes the components in place, recorded as one step.
    bool recordDialogEdit(const InspectorRow &row, const std::function<bool()> &edit);
    void changeEvent(const QList<QObject *> &objects, const QString &event, const QString &routine);
    bool runRegisteredEditor(const QMetaObject *editorClass, const InspectorRow &row);
    bool runOwnDialog(const InspectorRow &row);
    QStringList fittingRoutines(const PublishedEvent &event) const;
    QString newHandlerName(const QString &event) const;
    // Binds the event row to the routine, writing the routine into the unit when it lacks it, and
    // shows it; false when the selection has no unit to hold handlers.
    bool bindHandler(const InspectorRow &row, const QString &routine);
    // Why a valid handler name cannot handle the event: it names a component of the form, or a
    // routine whose parameters do not fit; empty when it can.
    QString handlerClash(const InspectorRow &row, QObject *first, const QString &routine) const;
    // Why a valid name cannot name the component: a routine of its form's unit has it.
    QString nameClash(QObject *first, const QString &name) const;
    void scheduleRefresh();
    void reportError(const QString &message) const;
    void onItemDoubleClicked(QTreeWidgetItem *item, int column);

    QTreeWidget *m_tree;
    DesignHook *m_design = nullptr;
    QPointer<QObject> m_designObject;
    const TIDEProjectFiles *m_files = nullptr;
    CodeHook *m_codeHook = nullptr;
    QList<QPointer<QObject>> m_selection;
    TInspectorMode m_mode = imProperties;
    std::vector<InspectorRow> m_rows;
    const EditTarget *m_editTarget = nullptr;
    QList<PublishedEvent> m_events;
    bool m_refreshPending = false;
};

} // namespace quenvaris::platform
