#pragma once

#include <QPointer>
#include <QWidget>

#include <vector>

class QAction;
class QComboBox;
class QPushButton;
class QSplitter;
class QTimer;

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
// Closing it marks the design changed; it closes by itself when its installation goes.
class TMyCustomInstallationEditorForm : public QWidget
{
    Q_OBJECT

public:
    explicit TMyCustomInstallationEditorForm(QWidget *parent = nullptr);
    ~TMyCustomInstallationEditorForm() override;

    void SetInstallationToEdit(IZELCustomInstallation *installation);

    DeviceTreeView::TZELOPCServerTree *tree() const { return fDevicesTree; }
    QComboBox *componentBox() const { return cmbComponents; }
    void updateActions();

    QAction *actGUI;
    QAction *actDeleteUIConnection;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    struct Entry
    {
        QString text;
        QPointer<QObject> control;
    };
    void fillComponentBox();
    void componentChosen(int index);
    void linkSelected(TdGUIItem *link);
    void controlGone(platform::Component *gone);

    QSplitter *fSplitter;
    DeviceTreeView::TZELOPCServerTree *fDevicesTree;
    QComboBox *cmbComponents;
    QPushButton *m_close;
    QTimer *m_idleUpdate;
    ComponentWatch *m_watch;
    ComponentWatch *m_controlWatch;
    std::vector<Entry> m_entries;
    bool m_showingLink = false;
};

} // namespace quenvaris::runtime
