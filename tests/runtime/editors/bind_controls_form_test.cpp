#include "EditorFixture.h"

#include "runtime/controls/LineSeries.h"
#include "runtime/controls/MyChart.h"
#include "runtime/controls/MyLabel.h"
#include "runtime/devices/MySimpleInstallation.h"
#include "runtime/devices/MyTestDevice.h"
#include "runtime/editors/DeviceTree.h"
#include "runtime/editors/DeviceTreeModel.h"
#include "runtime/editors/InstallationEditorForm.h"
#include "runtime/opc/GUIItem.h"
#include "runtime/opc/Group.h"
#include "runtime/opc/Groups.h"
#include "runtime/opc/Item.h"

#include "platform/streaming/ComponentText.h"

#include <QAction>
#include <QComboBox>
#include <QTest>

using namespace quenvaris::runtime;
namespace platform = quenvaris::platform;
namespace qtest = quenvaris::testing;

namespace {

// The form of the bind controls editor's cases: Label1, a device linked to Installation1, and
// Chart1 with the series Temp and Hum, in that order.
class BindControlsForm : public qtest::EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        auto *surface = qobject_cast<QWidget *>(form->object());
        label = platform::createComponent<TMyLabel>(form);
        label->setName(QStringLiteral("Label1"));
        label->setParent(surface);
        installation = platform::createComponent<TMySimpleInstallation>(form);
        installation->setName(QStringLiteral("Installation1"));
        device = platform::createComponent<TMyTestDevice>(form);
        device->setName(QStringLiteral("MyTestDevice1"));
        device->WizardBuildOPCMap();
        device->SetMyInstallation(installation);
        chart = platform::createComponent<TMyChart>(form);
        chart->setName(QStringLiteral("Chart1"));
        chart->setParent(surface);
        for (const char *title : {"Temp", "Hum"}) {
            auto *series = platform::createComponent<TLineSeries>(form);
            series->setName(QStringLiteral("Series") + QString::fromLatin1(title));
            series->setTitle(QString::fromLatin1(title));
            series->setParent(chart);
        }
    }

    TMyCustomInstallationEditorForm *open()
    {
        EXPECT_TRUE(doubleClick(installation));
        auto *editor = topLevel<TMyCustomInstallationEditorForm>();
        if (editor)
            model = editor->tree()->treeModel();
        return editor;
    }

    QModelIndex deviceRow() const { return model->index(0, 0); }
    QModelIndex groupRow() const { return model->index(0, 0, deviceRow()); }
    QModelIndex itemRow(int i, int column = 0) const
    {
        return model->index(i, column, groupRow());
    }
    void select(TMyCustomInstallationEditorForm *editor, const QModelIndex &row)
    {
        editor->tree()->selectionModel()->setCurrentIndex(
            row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        editor->updateActions();
    }
    void choose(TMyCustomInstallationEditorForm *editor, const QString &entry)
    {
        QComboBox *box = editor->componentBox();
        const int index = box->findText(entry);
        ASSERT_GE(index, 0) << qPrintable(entry);
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    TMyOPCItem *item(int i) const { return device->OPCGroups()->GetItem(0)->OPCItems()->GetItem(i); }
    // The device's links to an item; a form in the designer resolves none, so they are counted
    // by the names they store.
    int linksTo(const TMyOPCItem *target) const
    {
        int n = 0;
        for (int l = 0; l < device->OPCGUI()->linkCount(); ++l)
            n += device->OPCGUI()->link(l)->OPCItem() == target->ItemID() ? 1 : 0;
        return n;
    }

    TMyLabel *label = nullptr;
    TMySimpleInstallation *installation = nullptr;
    TMyTestDevice *device = nullptr;
    TMyChart *chart = nullptr;
    const DeviceTreeModel *model = nullptr;
};

TEST_F(BindControlsForm, ListsTheProjectsReceiversAndEachSeriesButNoDevice)
{
    TMyCustomInstallationEditorForm *editor = open();
    ASSERT_NE(editor, nullptr);
    QStringList entries;
    for (int i = 0; i < editor->componentBox()->count(); ++i)
        entries << editor->componentBox()->itemText(i);
    EXPECT_EQ(entries, QStringList({"Label1", "Chart1.Temp", "Chart1.Hum"}));
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->cellText(deviceRow()), "MyTestDevice1");
    EXPECT_EQ(model->cellText(groupRow()), "default");
}

TEST_F(BindControlsForm, BindingsAndDatabaseMarksMadeHereAreSavedWithTheForm)
{
    TMyCustomInstallationEditorForm *editor = open();
    select(editor, itemRow(0));
    EXPECT_TRUE(editor->actGUI->isEnabled());
    EXPECT_FALSE(editor->actDeleteUIConnection->isEnabled());
    EXPECT_FALSE(editor->componentBox()->isVisibleTo(editor));

    editor->actGUI->trigger();
    ASSERT_EQ(model->rowCount(itemRow(0)), 1);
    const QModelIndex linkRow = model->index(0, 0, itemRow(0));
    EXPECT_EQ(model->cellText(linkRow), "New link created");
    EXPECT_EQ(editor->tree()->SelectedGUIItemsCount(), 1) << "the new link is selected";
    EXPECT_TRUE(editor->componentBox()->isVisibleTo(editor));
    choose(editor, QStringLiteral("Chart1.Hum"));
    EXPECT_EQ(model->cellText(linkRow), "Chart1.Hum");

    select(editor, itemRow(1));
    editor->actGUI->trigger();
    choose(editor, QStringLiteral("Label1"));

    editor->tree()->cellDoubleClicked(itemRow(2, DeviceTreeModel::ToDBColumn));
    EXPECT_EQ(model->cellImageName(itemRow(2, DeviceTreeModel::ToDBColumn)), "TTREEDBYES");

    EXPECT_FALSE(file->Modified);
    editor->close();
    QApplication::processEvents();
    EXPECT_TRUE(file->Modified);

    const QString text = platform::writeComponentText(form).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QString first = QStringLiteral("item\n        Control = Chart1\n"
                                         "        CtrlPropName = 'Chart1.Hum'\n"
                                         "        OPCGroup = 'default'\n"
                                         "        OPCItem = '%1'\n")
                              .arg(item(0)->ItemID());
    EXPECT_TRUE(text.contains(first)) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("Control = Label1\n        CtrlPropName = 'Label1'")))
        << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("ToDB = True")));
}

TEST_F(BindControlsForm, DeletingALinkFreesItAndAnUnfinishedLinkIsNotKept)
{
    TMyCustomInstallationEditorForm *editor = open();
    select(editor, itemRow(0));
    editor->actGUI->trigger();
    choose(editor, QStringLiteral("Label1"));
    ASSERT_EQ(linksTo(item(0)), 1);
    EXPECT_TRUE(editor->actDeleteUIConnection->isEnabled());
    editor->actDeleteUIConnection->trigger();
    EXPECT_EQ(linksTo(item(0)), 0);
    EXPECT_EQ(model->rowCount(itemRow(0)), 0);

    select(editor, itemRow(1));
    editor->actGUI->trigger(); // no control chosen
    ASSERT_EQ(linksTo(item(1)), 1);
    editor->close();
    QApplication::processEvents();
    EXPECT_EQ(linksTo(item(1)), 0);
    EXPECT_EQ(device->OPCGUI()->linkCount(), 0);
}

TEST_F(BindControlsForm, WithAGroupRowSelectedNeitherActionIsEnabled)
{
    TMyCustomInstallationEditorForm *editor = open();
    select(editor, groupRow());
    EXPECT_FALSE(editor->actGUI->isEnabled());
    EXPECT_FALSE(editor->actDeleteUIConnection->isEnabled());
    editor->tree()->SetControlAndPropToGUIINode(label, QStringLiteral("Label1"));
    EXPECT_EQ(device->OPCGUI()->linkCount(), 0);
}

TEST_F(BindControlsForm, ADeviceOrControlFreedWhileTheFormIsOpenLeavesNoRowBehind)
{
    TMyCustomInstallationEditorForm *editor = open();
    select(editor, itemRow(0));
    editor->actGUI->trigger();
    choose(editor, QStringLiteral("Label1"));
    label->free();
    QApplication::processEvents();
    EXPECT_EQ(editor->componentBox()->count(), 2) << "a deleted control is offered no more";
    EXPECT_EQ(editor->componentBox()->findText(QStringLiteral("Label1")), -1);

    device->free();
    EXPECT_TRUE(qtest::waitUntil([&] { return model->rowCount() == 0; }));
    editor->tree()->viewport()->repaint();

    QPointer<TMyCustomInstallationEditorForm> guard(editor);
    installation->free();
    EXPECT_TRUE(qtest::waitUntil([&] { return guard.isNull(); }));
}

} // namespace
