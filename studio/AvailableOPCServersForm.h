#pragma once

#include <QWidget>

class QListWidget;

namespace quenvaris::studio {

// The OPC DA servers installed on this machine, by the program identifier an OPC server device
// takes as its server name. Each use of the command opens another such window.
class TZELAvailableOPCServersForm : public QWidget
{
    Q_OBJECT

public:
    explicit TZELAvailableOPCServersForm(QWidget *parent = nullptr);

    QListWidget *ListBox1;
};

} // namespace quenvaris::studio
