#pragma once

#include <QList>

class QWidget;

namespace quenvaris::runtime {

// The controls of a form in the platform's tab order: the controls of each container by their
// TabOrder (those the form file gave none after them, in the order they were created), each
// container's own controls right after it.
QList<QWidget *> tabOrderChain(QWidget *form);

// Makes Tab and Shift+Tab follow that order and gives the first control that can take the
// focus (enabled, shown, a tab stop) the focus the form has when it is activated.
void focusFirstControl(QWidget *form);

} // namespace quenvaris::runtime
