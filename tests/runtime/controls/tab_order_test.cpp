// Tab goes through a form's controls in their TabOrder, whether the form file lists them in that
// order or not, and the form opens on the first of them.
#include "runtime/controls/MyEdit.h"
#include "runtime/controls/MyLabel.h"
#include "runtime/controls/MyPanel.h"
#include "runtime/controls/TabOrder.h"

#include "platform/core/ClassRegistry.h"
#include "platform/streaming/ComponentText.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace platform = quenvaris::platform;
using namespace quenvaris::runtime;

namespace {

struct TabCase
{
    const char *name;
    std::vector<int> tabOrders; // of Edit1, Edit2, ... as the form file lists them
};

// A panel as the form, with a label before each edit: labels take no focus.
QString formText(const std::vector<int> &tabOrders)
{
    QString text = QStringLiteral("object Panel1: TMyPanel\r\n  Width = 300\r\n  Height = 400\r\n");
    for (size_t i = 0; i < tabOrders.size(); ++i) {
        const int n = int(i) + 1;
        text += QStringLiteral("  object Label%1: TMyLabel\r\n    Left = 4\r\n    Top = %2\r\n"
                               "    Caption = 'Value %1'\r\n  end\r\n"
                               "  object Edit%1: TMyEdit\r\n    Left = 80\r\n    Top = %2\r\n"
                               "    TabOrder = %3\r\n  end\r\n")
                    .arg(n)
                    .arg(n * 30)
                    .arg(tabOrders[i]);
    }
    return text + QStringLiteral("end\r\n");
}

class TabOrder : public ::testing::TestWithParam<TabCase>
{};

} // namespace

TEST_P(TabOrder, TabFollowsTheTabOrderFromTheFirstControl)
{
    platform::registerClass<TMyPanel>();
    platform::registerClass<TMyLabel>();
    platform::registerClass<TMyEdit>();
    const std::vector<int> &orders = GetParam().tabOrders;
    platform::Component *root = platform::readComponentRoot(formText(orders), nullptr);
    ASSERT_TRUE(root);
    auto *form = qobject_cast<QWidget *>(root->object());
    ASSERT_TRUE(form);
    std::vector<QString> expected(orders.size());
    for (size_t i = 0; i < orders.size(); ++i)
        expected[size_t(orders[i])] = QStringLiteral("Edit%1").arg(i + 1);

    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    focusFirstControl(form);
    std::vector<QString> visited;
    for (size_t step = 0; step <= orders.size(); ++step) {
        QWidget *focus = QApplication::focusWidget();
        auto *edit = focus ? qobject_cast<TMyEdit *>(focus->parentWidget()) : nullptr;
        ASSERT_TRUE(edit) << "step " << step;
        visited.push_back(edit->name());
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    // Round once, and back to the first.
    expected.push_back(expected.front());
    EXPECT_EQ(visited, expected);
    root->free();
}

INSTANTIATE_TEST_SUITE_P(Forms,
                         TabOrder,
                         ::testing::Values(TabCase{"InOrder", {0, 1, 2, 3}},
                                           TabCase{"Reversed", {3, 2, 1, 0}},
                                           TabCase{"Mixed", {2, 0, 3, 1}},
                                           TabCase{"OneOutOfPlace", {0, 3, 1, 2}}),
                         [](const auto &info) { return std::string(info.param.name); });
