#pragma once

#include "ComponentWatch.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QSplitter;

namespace quenvaris::platform {
class Component;
}

namespace quenvaris::runtime {

class ComponentWatch;
class IZELCustomInstallation;
class TdGUIItem;

namespace DeviceTreeView {
class TZELOPCServerTree;
}

// The bind controls form: the installation's items on the left, and a box of the project's
// controls that take item values (each chart series a target of its own) for the selected link.
// Closing it marks the forms of the installation and its devices changed; it closes by itself
// when its installation goes, unless the installation comes back at once at its place (the
// designer's undo reads the form again). The box follows the controls: renamed, deleted or
// read again, and a chart's series renamed.
class TMyCustomInstallationEditorForm : public QWidget
{
    Q_OBJECT

public:
    explicit TMyCustomInstallationEditorForm(QWidget *parent = nullptr);
    ~TMyCustomInstallationEditorForm() override;

    void SetInstallationToEdit(IZELCustomInstallation *installation);

    DeviceTreeView::TZELOPCServerTree *tree() const { return fDevicesTree; }
    QComboBox *componentBox() const { return cmbComponents; }
    // Shown under the tree while a device has no items to bind: where they come from.
    QLabel *itemsHint() const { return m_itemsHint; }
    void updateActions();
    // The forms of the installation and its devices count as changed.
    void countChanges();

    QAction *actGUI;
    QAction *actDeleteUIConnection;

public Q_SLOTS:
    // Fills the box again on the next turn of the event loop, once whatever changed the
    // controls has finished.
    void refillComponentBoxLater();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    struct Entry
    {
        QString text;
        QPointer<QObject> control;
        QPointer<QObject> target; // a chart's series, for a target entry
    };
    void fillComponentBox();
    void refillComponentBox();
    void installationGone();
    void findInstallationAgain();
    void componentChosen(int index);
    void linkSelected(TdGUIItem *link);
    void controlGone(platform::Component *gone);
    void treeChanged();
    void updateItemsHint();

    QSplitter *fSplitter;
    DeviceTreeView::TZELOPCServerTree *fDevicesTree;
    QComboBox *cmbComponents;
    QPushButton *m_close;
    QLabel *m_itemsHint;
    ComponentWatch *m_watch;
    ComponentWatch *m_controlWatch;
    std::vector<Entry> m_entries;
    QList<QMetaObject::Connection> m_controlLinks;
    platform::Component *m_installation = nullptr;
    ComponentPlace m_installationPlace;
    bool m_refillPending = false;
    bool m_showingLink = false;
};

} // namespace quenvaris::runtime
