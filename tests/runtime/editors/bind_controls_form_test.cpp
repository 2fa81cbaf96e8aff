/*
 * End-to-end tests of the installation's bind-controls editor. The fixture form holds Label1, a
 * test device with an item map that is tied to Installation1, and Chart1 with two series. The
 * editor opens by double-clicking the installation, and its tree model has rows for devices, then
 * groups, then items, then links. BindControlsForm drives the editor through its actions and by
 * setting the combo box directly. EditedBindings uses clicks and keys, adds an MQTT device on a
 * local broker, and adds the device items form. The tests check the tree texts, the box entries,
 * the devices' link lists and the streamed form text after binds, renames, deletions and new item
 * maps.
 */
#include "EditorFixture.h"
#include "MosquittoBroker.h"
#include "UserActions.h"

#include "runtime/controls/LineSeries.h"
#include "runtime/controls/MyChart.h"
#include "runtime/controls/MyLabel.h"
#include "runtime/devices/MyMQTTDevice.h"
#include "runtime/devices/MySimpleInstallation.h"
#include "runtime/devices/MyTestDevice.h"
#include "runtime/editors/ChartSeriesEditor.h"
#include "runtime/editors/DeviceTree.h"
#include "runtime/editors/DeviceTreeModel.h"
#include "runtime/editors/InstallationEditorForm.h"
#include "runtime/editors/MQTTPropertyEditors.h"
#include "runtime/editors/OPCServerEditorForm.h"
#include "runtime/editors/OPCServerTree.h"
#include "runtime/editors/OPCServerTreeModel.h"
#include "runtime/opc/GUIItem.h"
#include "runtime/opc/Group.h"
#include "runtime/opc/Groups.h"
#include "runtime/opc/Item.h"

#include "platform/ide/designer/FormDesigner.h"
#include "platform/streaming/ComponentText.h"

#include <QAction>
#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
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
        // The item map is built before the editor opens, so the group "default" and the items that
        // item(0) and item(1) return exist from the start.
        device->WizardBuildOPCMap();
        device->SetMyInstallation(installation);
        chart = platform::createComponent<TMyChart>(form);
        chart->setName(QStringLiteral("Chart1"));
        chart->setParent(surface);
        for (const char *title : {"Temp", "Hum"}) {
            auto *series = platform::createComponent<TLineSeries>(form);
            // The component name is Series<title>, for example SeriesTemp, while the box entry is
            // the chart name and the title, Chart1.Temp.
            series->setName(QStringLiteral("Series") + QString::fromLatin1(title));
            series->setTitle(QString::fromLatin1(title));
            series->setParent(chart);
        }
    }

    // Each call refreshes model, because a reopened editor has a new tree. If no visible editor is
    // found it returns null and leaves model as it was.
    TMyCustomInstallationEditorForm *open()
    {
        EXPECT_TRUE(doubleClick(installation));
        auto *editor = topLevel<TMyCustomInstallationEditorForm>();
        if (editor)
            model = editor->tree()->treeModel();
        return editor;
    }

    // These helpers assume the test device is device row 0, with its one group first and the items
    // under that group.
    QModelIndex deviceRow() const { return model->index(0, 0); }
    QModelIndex groupRow() const { return model->index(0, 0, deviceRow()); }
    QModelIndex itemRow(int i, int column = 0) const
    {
        return model->index(i, column, groupRow());
    }
    // updateActions is called by hand so that the enabled state of actGUI and
    // actDeleteUIConnection matches the new row before the test reads it.
    void select(TMyCustomInstallationEditorForm *editor, const QModelIndex &row)
    {
        editor->tree()->selectionModel()->setCurrentIndex(
            row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        editor->updateActions();
    }
    // setCurrentIndex alone does not emit activated, which in Qt comes only from a user pick. The
    // signal is emitted here so the editor's handler for a chosen entry runs.
    void choose(TMyCustomInstallationEditorForm *editor, const QString &entry)
    {
        QComboBox *box = editor->componentBox();
        const int index = box->findText(entry);
        ASSERT_GE(index, 0) << qPrintable(entry);
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    // Item i of the device's first group. Ids are read from here and not written out, because the
    // wizard produces them.
    TMyOPCItem *item(int i) const { return device->OPCGroups()->GetItem(0)->OPCItems()->GetItem(i); }
    // The device's links to an item; a form in the designer resolves none, so they are counted
    // by the names they store.
    int linksTo(const TMyOPCItem *target) const
    {
        // Every link whose stored OPCItem equals the target's id counts, so two links storing one
        // id give 2.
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

// Only receivers are offered: Label1, and one entry per chart series as Chart1.<title>. The chart
// itself, the device and the installation are not in the list.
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

    // actGUI adds a link row at once, with the text "New link created". The row is selected, which
    // makes the box visible; choosing an entry then renames the row.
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

    // Double-clicking the ToDB cell of the third item sets its database mark, shown as the
    // TTREEDBYES image and streamed as ToDB = True.
    editor->tree()->cellDoubleClicked(itemRow(2, DeviceTreeModel::ToDBColumn));
    EXPECT_EQ(model->cellImageName(itemRow(2, DeviceTreeModel::ToDBColumn)), "TTREEDBYES");

    // The file counts as modified only once the editor closes, so it is false before close and
    // true after.
    EXPECT_FALSE(file->Modified);
    editor->close();
    QApplication::processEvents();
    EXPECT_TRUE(file->Modified);

    // Line endings are normalised so the multi-line expectation matches whatever line ending the
    // writer produces.
    const QString text = platform::writeComponentText(form).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // A link to a series streams the chart as Control, and the entry text, series included, as
    // CtrlPropName.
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
    // The link exists on the device as soon as actGUI runs, before any control is chosen. Closing
    // the editor drops such a link, so the count goes back to 0.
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
    // Even a direct call with a group row current adds no link.
    editor->tree()->SetControlAndPropToGUIINode(label, QStringLiteral("Label1"));
    EXPECT_EQ(device->OPCGUI()->linkCount(), 0);
}

TEST_F(BindControlsForm, ADeviceOrControlFreedWhileTheFormIsOpenLeavesNoRowBehind)
{
    TMyCustomInstallationEditorForm *editor = open();
    select(editor, itemRow(0));
    editor->actGUI->trigger();
    choose(editor, QStringLiteral("Label1"));
    // Freeing the label takes its entry out of the box once events have run, leaving the two
    // series entries.
    label->free();
    QApplication::processEvents();
    EXPECT_EQ(editor->componentBox()->count(), 2) << "a deleted control is offered no more";
    EXPECT_EQ(editor->componentBox()->findText(QStringLiteral("Label1")), -1);

    device->free();
    EXPECT_TRUE(qtest::waitUntil([&] { return model->rowCount() == 0; }));
    // The view is painted after its device rows are gone, so drawing runs against a model with no
    // devices.
    editor->tree()->viewport()->repaint();

    QPointer<TMyCustomInstallationEditorForm> guard(editor);
    // Freeing the installation destroys the open editor, which the QPointer shows by turning null.
    installation->free();
    EXPECT_TRUE(qtest::waitUntil([&] { return guard.isNull(); }));
}

// What a user does in the two editors: rows found by their text and clicked, tool buttons
// pressed, entries chosen in the box.
class EditedBindings : public BindControlsForm
{
protected:
    // An MQTT device on a broker of the test's own, linked to the installation after the
    // test device, with the topic lines given.
    TMyMQTTDevice *mqttDevice(const QStringList &topics)
    {
        // The broker lives as long as the fixture. Because the MQTT device joins the installation
        // after the test device, its row is 1, which the itemOf(1, ...) calls rely on.
        broker = std::make_unique<qtest::MosquittoBroker>();
        auto *mqtt = platform::createComponent<TMyMQTTDevice>(form);
        mqtt->setName(QStringLiteral("MQTT1"));
        mqtt->SetBrokerHostName(QStringLiteral("127.0.0.1"));
        mqtt->SetBrokerPort(broker->port());
        mqtt->SetTopics(topics);
        mqtt->SetMyInstallation(installation);
        return mqtt;
    }

    // "Get items from device" in the device's items form, then the form closed.
    void getItems(platform::Component *of)
    {
        // clickToolButton gives false when the wizard button is hidden or disabled, and the test
        // then stops here without running the wizard.
        ASSERT_TRUE(doubleClick(of));
        auto *items = topLevel<TIDEComponentOPCServerEditorForm>();
        ASSERT_NE(items, nullptr);
        ASSERT_TRUE(qtest::clickToolButton(items->actOPCWizard));
        items->close();
        QApplication::processEvents();
    }

    // The row under parent whose text is text (the first, counting from 0, skipping `skip`).
    QModelIndex rowNamed(const QModelIndex &parent, const QString &text, int skip = 0) const
    {
        // skip goes down on each match: with skip 1 the first match brings it to 0 and the second
        // match is returned. No match gives an invalid index, and a lookup under an invalid index
        // searches the top-level rows.
        for (int r = 0; r < model->rowCount(parent); ++r) {
            const QModelIndex row = model->index(r, 0, parent);
            if (model->cellText(row) == text && skip-- == 0)
                return row;
        }
        return {};
    }
    QModelIndex itemOf(int device, const QString &group, const QString &id, int skip = 0) const
    {
        // Device by row number, group by name, item by id: itemOf(1, "default", "plant/temp", 1)
        // is the second plant/temp item of MQTT1.
        return rowNamed(rowNamed(model->index(device, 0), group), id, skip);
    }
    QStringList textsUnder(const QModelIndex &parent) const
    {
        QStringList texts;
        for (int r = 0; r < model->rowCount(parent); ++r)
            texts << model->cellText(model->index(r, 0, parent));
        return texts;
    }

    // Connect to UI under the item row, then the control chosen in the box.
    void bind(TMyCustomInstallationEditorForm *editor,
              const QModelIndex &itemRow,
              const QString &entry)
    {
        // The row is clicked so the selection changes as it would for a user. Then the tool-bar
        // button of actGUI is pressed and the entry is picked from the box's popup.
        qtest::clickRow(editor->tree(), itemRow);
        ASSERT_TRUE(qtest::clickToolButton(editor->actGUI)) << entry.toStdString();
        qtest::chooseEntry(editor->componentBox(), entry);
    }
    void deleteLinkRow(TMyCustomInstallationEditorForm *editor, const QModelIndex &linkRow)
    {
        qtest::clickRow(editor->tree(), linkRow);
        // Called after the click so the delete action is enabled before its button is looked for.
        editor->updateActions();
        ASSERT_TRUE(qtest::clickToolButton(editor->actDeleteUIConnection));
    }
    void closeAndProcess(QWidget *window)
    {
        window->close();
        QApplication::processEvents();
    }

    std::unique_ptr<qtest::MosquittoBroker> broker;
};

TEST_F(EditedBindings, TwoItemsOfOneIdShowEachLinkOnceAndDeletingOneLeavesNoRowBehind)
{
    // Topic lines from an older form file: two items of one id.
    TMyMQTTDevice *mqtt = mqttDevice({"plant/temp", "plant/temp", "plant/hum"});
    // Label2 exists only to be freed later, so that the tree is rebuilt while this session's links
    // are in place.
    auto *spare = platform::createComponent<TMyLabel>(form);
    spare->setName(QStringLiteral("Label2"));
    spare->setParent(qobject_cast<QWidget *>(form->object()));
    getItems(mqtt);

    TMyCustomInstallationEditorForm *editor = open();
    ASSERT_NE(editor, nullptr);
    // Two topic lines with one id give two items; the link bound to the second shows under that
    // one while the editor stays open.
    EXPECT_TRUE(editor->windowFlags().testFlag(Qt::Tool)) << "a sizeable tool window";
    bind(editor, itemOf(1, "default", "plant/temp", 1), QStringLiteral("Label1"));
    EXPECT_TRUE(textsUnder(itemOf(1, "default", "plant/temp", 0)).isEmpty());
    EXPECT_EQ(textsUnder(itemOf(1, "default", "plant/temp", 1)), QStringList{"Label1"});
    closeAndProcess(editor);

    // Reopened, the link shows once: under the item a run gives it, the first of its id.
    editor = open();
    EXPECT_EQ(textsUnder(itemOf(1, "default", "plant/temp", 0)), QStringList{"Label1"});
    EXPECT_TRUE(textsUnder(itemOf(1, "default", "plant/temp", 1)).isEmpty());
    deleteLinkRow(editor, model->index(0, 0, itemOf(1, "default", "plant/temp", 0)));
    EXPECT_EQ(mqtt->OPCGUI()->linkCount(), 0);
    EXPECT_TRUE(textsUnder(itemOf(1, "default", "plant/temp", 0)).isEmpty());
    EXPECT_TRUE(textsUnder(itemOf(1, "default", "plant/temp", 1)).isEmpty());
    // grab paints the tree after the deletion, with no link row under either item.
    editor->tree()->grab();

    // Links added here stay under the item they were added to, also when the tree is built
    // again because a control went.
    bind(editor, itemOf(1, "default", "plant/temp", 0), QStringLiteral("Label1"));
    bind(editor, itemOf(1, "default", "plant/temp", 1), QStringLiteral("Chart1.Temp"));
    bind(editor, itemOf(1, "default", "plant/hum"), QStringLiteral("Label2"));
    spare->free();
    // Freeing Label2 also drops its link on plant/hum, leaving two links. The second wait covers
    // the MQTT row's children being built again.
    ASSERT_TRUE(qtest::waitUntil(
        [&] { return model->rowCount() == 2 && mqtt->OPCGUI()->linkCount() == 2; }));
    ASSERT_TRUE(qtest::waitUntil([&] { return model->rowCount(model->index(1, 0)) > 0; }));
    EXPECT_EQ(textsUnder(itemOf(1, "default", "plant/temp", 0)), QStringList{"Label1"});
    EXPECT_EQ(textsUnder(itemOf(1, "default", "plant/temp", 1)), QStringList{"Chart1.Temp"});
    EXPECT_TRUE(textsUnder(itemOf(1, "default", "plant/hum")).isEmpty());
    const QModelIndex second = model->index(0, 0, itemOf(1, "default", "plant/temp", 1));
    // Clicking an existing link row and choosing another entry rebinds that link in place; it does
    // not add one.
    qtest::clickRow(editor->tree(), second);
    qtest::chooseEntry(editor->componentBox(), QStringLiteral("Chart1.Hum"));
    EXPECT_EQ(model->cellText(model->index(0, 0, itemOf(1, "default", "plant/temp", 1))),
              "Chart1.Hum");
    qtest::saveShot(editor, "bind_two_items_of_one_id");
}

TEST_F(EditedBindings, ARenamedGroupAndANewItemMapKeepTheLinksOfTheirItems)
{
    TMyCustomInstallationEditorForm *editor = open();
    const QString first = item(0)->ItemID();
    const QString second = item(1)->ItemID();
    bind(editor, itemOf(0, "default", first), QStringLiteral("Label1"));
    bind(editor, itemOf(0, "default", second), QStringLiteral("Chart1.Hum"));
    closeAndProcess(editor);

    // The group renamed in the device items form, by a double-click on its row.
    ASSERT_TRUE(doubleClick(device));
    auto *items = topLevel<TIDEComponentOPCServerEditorForm>();
    const OPCServerTreeModel *itemsModel = items->tree()->treeModel();
    // The group-name dialog opens with exec inside the double-click, so its action is queued
    // first. The action types a name with blanks around it and presses Button1.
    qtest::onModal([](QWidget *dialog) {
        EXPECT_GE(dialog->width(), dialog->minimumWidth());
        qtest::retype(dialog->findChild<QLineEdit *>(QStringLiteral("edGroupName")),
                      QStringLiteral("  G1 "));
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("Button1")),
                          Qt::LeftButton);
    });
    qtest::doubleClickCell(items->tree(), itemsModel->index(0, 0, itemsModel->index(0, 0)));
    EXPECT_EQ(device->OPCGroups()->GetItem(0)->Name(), "G1") << "the blanks dropped";
    closeAndProcess(items);

    editor = open();
    EXPECT_EQ(textsUnder(itemOf(0, "G1", first)), QStringList{"Label1"});
    EXPECT_EQ(textsUnder(itemOf(0, "G1", second)), QStringList{"Chart1.Hum"});
    // Only the group row is under the device, so no link is shown as a row without an item.
    EXPECT_EQ(textsUnder(model->index(0, 0)), QStringList{"G1"}) << "no link without an item";
    closeAndProcess(editor);

    // A new item map makes one group "default": the links follow their item ids into it.
    getItems(device);
    // Fetching again asks one question, about replacing the single group. answers is empty, so it
    // is answered with confirmAnswer, true.
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions.front().startsWith("The device's 1 group with "))
        << questions.front().toStdString();
    editor = open();
    EXPECT_EQ(textsUnder(itemOf(0, "default", first)), QStringList{"Label1"});
    EXPECT_EQ(textsUnder(itemOf(0, "default", second)), QStringList{"Chart1.Hum"});
    EXPECT_EQ(textsUnder(model->index(0, 0)), QStringList{"default"});
    qtest::saveShot(editor, "bind_after_rename_and_new_items");
}

TEST_F(EditedBindings, LinksThatANewItemMapLeavesWithoutAnItemAreCountedKeptMarkedOrRemoved)
{
    TMyMQTTDevice *mqtt = mqttDevice({"a", "b", "c"});
    getItems(mqtt);
    TMyCustomInstallationEditorForm *editor = open();
    bind(editor, itemOf(1, "default", "a"), QStringLiteral("Chart1.Temp"));
    bind(editor, itemOf(1, "default", "b"), QStringLiteral("Label1"));
    bind(editor, itemOf(1, "default", "c"), QStringLiteral("Chart1.Hum"));
    closeAndProcess(editor);

    // The topic lines b and c taken out in the topics editor; the items fetched again.
    qtest::onModal([](QWidget *dialog) {
        auto *lines = dialog->findChild<QPlainTextEdit *>(QStringLiteral("redStrings"));
        lines->setFocus();
        QTest::keyClick(lines, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(lines, QStringLiteral("a"));
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnOK")), Qt::LeftButton);
    });
    // Execute shows the topics dialog modally. The queued action selects all the lines, types "a"
    // over them and presses OK, which leaves one topic.
    TMQTTopicsPropertyEditor topics;
    topics.setEdited(mqtt, QStringLiteral("Topics"));
    ASSERT_TRUE(topics.Execute());
    // The first answer replaces the items. The second, false, keeps the links for b and c, so all
    // three links stay on the device.
    answers = {true, false}; // replace the items; keep the links left without an item
    getItems(mqtt);
    ASSERT_EQ(questions.size(), 2);
    EXPECT_TRUE(questions[1].startsWith("The new items leave 2 links without an item:"))
        << questions[1].toStdString();
    EXPECT_EQ(mqtt->OPCGUI()->linkCount(), 3);

    editor = open();
    const QModelIndex mqttRow = model->index(1, 0);
    // Links without an item are listed under the device after its group, each as control: no item
    // "id" in group "name", and are marked as orphans.
    EXPECT_EQ(textsUnder(mqttRow),
              QStringList({"default",
                           "Label1: no item \"b\" in group \"default\"",
                           "Chart1.Hum: no item \"c\" in group \"default\""}));
    EXPECT_TRUE(model->isOrphan(model->index(1, 0, mqttRow)));
    EXPECT_EQ(textsUnder(itemOf(1, "default", "a")), QStringList{"Chart1.Temp"});
    qtest::clickRow(editor->tree(), model->index(2, 0, mqttRow));
    qtest::saveShot(editor, "bind_links_without_item");
    // Deleting the orphan Label1 row leaves the group, the orphan for c, and the links on a and c.
    deleteLinkRow(editor, model->index(1, 0, mqttRow));
    EXPECT_EQ(textsUnder(mqttRow).size(), 2);
    EXPECT_EQ(mqtt->OPCGUI()->linkCount(), 2);
    closeAndProcess(editor);

    // With both answers true, the orphan for c is removed, and only the Chart1.Temp link on a is
    // left.
    answers = {true, true}; // this time the link left over is removed
    getItems(mqtt);
    ASSERT_EQ(questions.size(), 4);
    EXPECT_TRUE(questions[3].startsWith("The new items leave 1 link without an item:"))
        << questions[3].toStdString();
    ASSERT_EQ(mqtt->OPCGUI()->linkCount(), 1);
    EXPECT_EQ(mqtt->OPCGUI()->link(0)->CtrlPropName(), "Chart1.Temp");
}

TEST_F(EditedBindings, AControlDeletedWhileTheFormIsOpenIsOfferedNoMore)
{
    TMyCustomInstallationEditorForm *editor = open();
    const QString first = item(0)->ItemID();
    bind(editor, itemOf(0, "default", first), QStringLiteral("Label1"));
    ASSERT_EQ(textsUnder(itemOf(0, "default", first)), QStringList{"Label1"});

    label->free();
    // The freed label's link goes with it, so the item row has no children once events have run.
    ASSERT_TRUE(qtest::waitUntil([&] {
        return model->rowCount() == 1 && textsUnder(itemOf(0, "default", first)).isEmpty();
    }));
    QStringList offered;
    for (int i = 0; i < editor->componentBox()->count(); ++i)
        offered << editor->componentBox()->itemText(i);
    EXPECT_EQ(offered, QStringList({"Chart1.Temp", "Chart1.Hum"}));

    // A new link gets what the box offers, and the box shows what the link holds.
    bind(editor, itemOf(0, "default", first), QStringLiteral("Chart1.Hum"));
    const QModelIndex link = model->index(0, 0, itemOf(0, "default", first));
    EXPECT_EQ(model->cellText(link), "Chart1.Hum");
    EXPECT_EQ(editor->componentBox()->currentText(), "Chart1.Hum");
    ASSERT_EQ(device->OPCGUI()->linkCount(), 1);
    EXPECT_EQ(device->OPCGUI()->link(0)->Control(), chart);
    qtest::saveShot(editor, "bind_control_deleted");
}

// A device whose items were never fetched has no rows to bind: the form says where they come
// from, under the list, until they are there.
TEST_F(EditedBindings, ADeviceWithoutItemsSaysWhereTheyComeFromUntilTheyAreFetched)
{
    auto *bare = platform::createComponent<TMyTestDevice>(form);
    bare->setName(QStringLiteral("MyTestDevice2"));
    bare->SetMyInstallation(installation);
    TMyCustomInstallationEditorForm *editor = open();
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(model->rowCount(), 2);
    QLabel *hint = editor->itemsHint();
    // Only MyTestDevice2 lacks items, so only it is named in the hint.
    ASSERT_TRUE(qtest::waitUntil([&] { return hint->isVisible(); }));
    EXPECT_TRUE(hint->text().contains("MyTestDevice2")) << qPrintable(hint->text());
    EXPECT_FALSE(hint->text().contains("MyTestDevice1")) << "it has items";
    EXPECT_TRUE(hint->text().contains("\"Get items from device\"")) << qPrintable(hint->text());
    // The geometry is compared in editor coordinates. The hint's top must be at or below the
    // tree's bottom, its right edge no further right than the tree's, and its height enough for
    // its wrapped text at its width.
    const QRect tree(editor->tree()->mapTo(editor, QPoint(0, 0)), editor->tree()->size());
    const QRect shown(hint->mapTo(editor, QPoint(0, 0)), hint->size());
    EXPECT_GE(shown.top(), tree.bottom()) << "under the list";
    EXPECT_LE(shown.right(), tree.right() + 1) << "beside the list, not the box";
    EXPECT_GE(shown.height(), hint->heightForWidth(shown.width())) << "whole";
    qtest::saveShot(editor, "bind_items_hint");

    // Fetching items for the bare device hides the hint and fills its group row with items.
    getItems(bare);
    EXPECT_TRUE(qtest::waitUntil([&] { return !hint->isVisible(); }));
    const QModelIndex fetched = model->index(0, 0, model->index(1, 0));
    EXPECT_GT(model->rowCount(fetched), 0) << "the items are there to bind";
    qtest::saveShot(editor, "bind_items_fetched");
}

// The form's commands follow the rows at once when they change elsewhere: a link that goes
// with its control leaves nothing to delete and no box to choose from.
TEST_F(EditedBindings, CommandsFollowRowsChangedElsewhereAtOnce)
{
    TMyCustomInstallationEditorForm *editor = open();
    const QString first = item(0)->ItemID();
    bind(editor, itemOf(0, "default", first), QStringLiteral("Label1"));
    ASSERT_TRUE(editor->actDeleteUIConnection->isEnabled());
    ASSERT_TRUE(editor->componentBox()->isVisible());

    // Freeing the control removes the link from outside the form. The action and the box must
    // follow without the test calling updateActions.
    label->free();
    ASSERT_TRUE(qtest::waitUntil([&] { return textsUnder(itemOf(0, "default", first)).isEmpty(); }));
    EXPECT_FALSE(editor->actDeleteUIConnection->isEnabled());
    EXPECT_FALSE(editor->componentBox()->isVisible());
}

// A series deleted in the chart's editor while the bind form is open is offered no more.
TEST_F(EditedBindings, ASeriesDeletedWhileTheFormIsOpenIsOfferedNoMore)
{
    TMyCustomInstallationEditorForm *editor = open();
    bool deleted = false;
    // Double-clicking the chart opens its series editor modally. The action clicks Temp, presses
    // the button captioned &Delete, records whether Temp left the list, and accepts.
    qtest::onModal([&](QWidget *dialog) {
        auto *series = qobject_cast<ChartSeriesEditor *>(dialog);
        ASSERT_NE(series, nullptr);
        QListWidget *list = series->seriesList();
        const QList<QListWidgetItem *> temp = list->findItems("Temp", Qt::MatchExactly);
        ASSERT_EQ(temp.size(), 1);
        QTest::mouseClick(list->viewport(),
                          Qt::LeftButton,
                          {},
                          list->visualItemRect(temp.front()).center());
        for (auto *button : series->findChildren<QPushButton *>()) {
            if (button->text() == "&Delete")
                QTest::mouseClick(button, Qt::LeftButton);
        }
        deleted = list->findItems("Temp", Qt::MatchExactly).isEmpty();
        series->accept();
    });
    EXPECT_TRUE(doubleClick(chart));
    // doubleClick returns only after the modal series editor is closed, so deleted has been
    // written by then.
    ASSERT_TRUE(deleted);
    QStringList offered;
    for (int i = 0; i < editor->componentBox()->count(); ++i)
        offered << editor->componentBox()->itemText(i);
    EXPECT_EQ(offered, QStringList({"Label1", "Chart1.Hum"}));

    // What stays offered still binds to what it names.
    bind(editor, itemOf(0, "default", item(0)->ItemID()), QStringLiteral("Chart1.Hum"));
    ASSERT_EQ(device->OPCGUI()->linkCount(), 1);
    EXPECT_EQ(device->OPCGUI()->link(0)->CtrlPropName(), "Chart1.Hum");
}

// The chart's editor renames one bound series and deletes the other: the first link follows the
// new title, the second is marked and the box shows no other series for it. A title with "."
// (as a form file of an earlier version may hold) is marked too and not offered.
TEST_F(EditedBindings, ARenamedSeriesTakesItsLinksAlongAndADeletedOneLeavesThemMarked)
{
    TMyCustomInstallationEditorForm *editor = open();
    bind(editor, itemOf(0, "default", item(0)->ItemID()), QStringLiteral("Chart1.Temp"));
    bind(editor, itemOf(0, "default", item(1)->ItemID()), QStringLiteral("Chart1.Hum"));
    ASSERT_EQ(device->OPCGUI()->linkCount(), 2);

    qtest::onModal([&](QWidget *dialog) {
        auto *series = qobject_cast<ChartSeriesEditor *>(dialog);
        ASSERT_NE(series, nullptr);
        QListWidget *list = series->seriesList();
        auto clickEntry = [&](const char *title) {
            const QList<QListWidgetItem *> found = list->findItems(title, Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1) << title;
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualItemRect(found.front()).center());
        };
        clickEntry("Temp");
        // Return commits the new title before another series is clicked.
        qtest::retype(series->titleEdit(), QStringLiteral("Temperature"));
        QTest::keyClick(series->titleEdit(), Qt::Key_Return);
        clickEntry("Hum");
        for (auto *button : series->findChildren<QPushButton *>()) {
            if (button->text() == "&Delete")
                QTest::mouseClick(button, Qt::LeftButton);
        }
        series->accept();
    });
    ASSERT_TRUE(doubleClick(chart));
    // Link 0 takes the new title; link 1 keeps the name of the deleted series.
    EXPECT_EQ(device->OPCGUI()->link(0)->CtrlPropName(), "Chart1.Temperature");
    EXPECT_EQ(device->OPCGUI()->link(1)->CtrlPropName(), "Chart1.Hum");

    const QModelIndex renamed = rowNamed(itemOf(0, "default", item(0)->ItemID()),
                                         QStringLiteral("Chart1.Temperature"));
    ASSERT_TRUE(renamed.isValid());
    EXPECT_FALSE(model->data(renamed, Qt::DecorationRole).isValid()) << "not marked";
    const QModelIndex gone = model->index(0, 0, itemOf(0, "default", item(1)->ItemID()));
    // A link whose series is gone stays, with the reason appended to its text and a red
    // foreground.
    EXPECT_EQ(model->cellText(gone), "Chart1.Hum: Chart1 has no series \"Hum\"");
    EXPECT_EQ(model->data(gone, Qt::ForegroundRole).value<QColor>(), QColor(0xb0, 0x1c, 0x1c));
    ASSERT_TRUE(qtest::waitUntil([&] {
        return editor->componentBox()->findText(QStringLiteral("Chart1.Temperature")) >= 0;
    })) << "the box lists the series under its new title";
    qtest::clickRow(editor->tree(), gone);
    editor->updateActions();
    qtest::saveShot(editor, "bind_controls_series_deleted");
    // With the marked link selected, the box selects nothing, so it does not show some other
    // series for that link.
    EXPECT_EQ(editor->componentBox()->currentIndex(), -1)
        << "shown: " << qPrintable(editor->componentBox()->currentText());
    qtest::clickRow(editor->tree(), renamed);
    EXPECT_EQ(editor->componentBox()->currentText(), "Chart1.Temperature");

    // Setting a title with a dot on the series itself also renames link 0, to Chart1.Temp.C. The
    // link is marked, and the box offers neither the old title nor the new one.
    chart->series().front()->setTitle(QStringLiteral("Temp.C"));
    EXPECT_EQ(device->OPCGUI()->link(0)->CtrlPropName(), "Chart1.Temp.C");
    const QModelIndex dotted = model->index(0, 0, itemOf(0, "default", item(0)->ItemID()));
    EXPECT_EQ(model->cellText(dotted), "Chart1.Temp.C: a series title cannot hold \".\"");
    ASSERT_TRUE(qtest::waitUntil([&] {
        return editor->componentBox()->findText(QStringLiteral("Chart1.Temperature")) < 0;
    }));
    EXPECT_LT(editor->componentBox()->findText(QStringLiteral("Chart1.Temp.C")), 0);
}

// A bound control renamed in the designer: its links and the box call it by its new name, in the
// form open meanwhile, in one opened later and in the form file.
TEST_F(EditedBindings, ARenamedControlIsListedUnderItsNewNameAlsoInTheFormFile)
{
    TMyCustomInstallationEditorForm *editor = open();
    bind(editor, itemOf(0, "default", item(0)->ItemID()), QStringLiteral("Label1"));
    bind(editor, itemOf(0, "default", item(1)->ItemID()), QStringLiteral("Chart1.Hum"));

    // Renames go through the designer's changeProperty, so they land on its undo stack, and the
    // open editor and the links pick them up.
    platform::TIDEFormDesigner *designer = engine->designerOf(file);
    ASSERT_TRUE(designer->changeProperty({label}, QStringLiteral("Name"),
                                         QStringLiteral("Temperature")));
    ASSERT_TRUE(designer->changeProperty({chart}, QStringLiteral("Name"),
                                         QStringLiteral("History")));
    EXPECT_EQ(model->cellText(model->index(0, 0, itemOf(0, "default", item(0)->ItemID()))),
              "Temperature");
    EXPECT_EQ(model->cellText(model->index(0, 0, itemOf(0, "default", item(1)->ItemID()))),
              "History.Hum");
    ASSERT_TRUE(qtest::waitUntil([&] {
        return editor->componentBox()->findText(QStringLiteral("Temperature")) >= 0;
    }));
    EXPECT_LT(editor->componentBox()->findText(QStringLiteral("Label1")), 0);
    EXPECT_GE(editor->componentBox()->findText(QStringLiteral("History.Hum")), 0);
    closeAndProcess(editor);

    const QString text = platform::writeComponentText(form);
    EXPECT_TRUE(text.contains(QStringLiteral("CtrlPropName = 'Temperature'"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("CtrlPropName = 'History.Hum'")));
    // Label1 appears nowhere in the text, because both the label and its link's stored name were
    // renamed.
    EXPECT_FALSE(text.contains(QStringLiteral("Label1")));

    // Undone, the names come back, and so do the links' names.
    designer->undoStack()->undo();
    designer->undoStack()->undo();
    editor = open();
    EXPECT_EQ(model->cellText(model->index(0, 0, itemOf(0, "default", item(0)->ItemID()))),
              "Label1");
}

// The sequence that used to end in freed memory: topics discovered on the broker and copied in
// twice, items fetched, one bound, the form opened again and the link deleted.
TEST_F(EditedBindings, TopicsCopiedInTwiceMakeOneItemWhoseLinkDeletesCleanly)
{
    TMyMQTTDevice *mqtt = mqttDevice({});
    bool discovered = false;
    // The action presses Button1 to discover, and publishes plant/temp on every poll until one
    // topic is listed. It then presses Button3 twice to copy that topic in, and presses OK.
    qtest::onModal([&](QWidget *dialog) {
        auto *discover = dialog->findChild<QPushButton *>(QStringLiteral("Button1"));
        auto *found = dialog->findChild<QListWidget *>(QStringLiteral("lstb_filter_topics"));
        QTest::mouseClick(discover, Qt::LeftButton);
        discovered = qtest::waitUntil([&] {
            broker->publish(QStringLiteral("plant/temp"), QStringLiteral("21.5"));
            return found->count() == 1;
        });
        auto *copy = dialog->findChild<QPushButton *>(QStringLiteral("Button3"));
        QTest::mouseClick(copy, Qt::LeftButton);
        QTest::mouseClick(copy, Qt::LeftButton);
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnOK")),
                          Qt::LeftButton);
    });
    TMQTTopicsPropertyEditor topics;
    topics.setEdited(mqtt, QStringLiteral("Topics"));
    ASSERT_TRUE(topics.Execute());
    ASSERT_TRUE(discovered);
    // Copying the topic twice stores it once, so the device gets a single plant/temp item.
    EXPECT_EQ(mqtt->Topics()->Strings(), QStringList{"plant/temp"});
    getItems(mqtt);

    TMyCustomInstallationEditorForm *editor = open();
    ASSERT_EQ(textsUnder(rowNamed(model->index(1, 0), "default")), QStringList{"plant/temp"});
    bind(editor, itemOf(1, "default", "plant/temp"), QStringLiteral("Label1"));
    closeAndProcess(editor);
    editor = open();
    // The delete runs in a freshly opened editor, whose rows were built from the stored link. A
    // new link is then bound on the same item.
    deleteLinkRow(editor, model->index(0, 0, itemOf(1, "default", "plant/temp")));
    EXPECT_EQ(mqtt->OPCGUI()->linkCount(), 0);
    EXPECT_TRUE(textsUnder(itemOf(1, "default", "plant/temp")).isEmpty());
    bind(editor, itemOf(1, "default", "plant/temp"), QStringLiteral("Chart1.Temp"));
    EXPECT_EQ(textsUnder(itemOf(1, "default", "plant/temp")), QStringList{"Chart1.Temp"});
    qtest::saveShot(editor, "bind_after_topics_copied_twice");
}

} // namespace
