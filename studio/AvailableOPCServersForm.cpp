/*
 * A separate window that lists, once while it is being built, the program identifier of each
 * registered OPC DA server, with an hourglass cursor shown meanwhile.
 */
#include "AvailableOPCServersForm.h"

#include "runtime/component/Cursor.h"

#include "platform/opcda/ServerRegistry.h"

#include <QListWidget>
#include <QVBoxLayout>

namespace quenvaris::studio {

TZELAvailableOPCServersForm::TZELAvailableOPCServersForm(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , ListBox1(new QListWidget)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Available OPC Servers"));
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ListBox1);
    resize(416, 228);

    runtime::SetHourglassCursor();
    // The guard restores the default cursor whenever the constructor leaves, so the hourglass goes
    // away even if reading the registry throws.
    struct DefaultCursorAfter
    {
        ~DefaultCursorAfter() { runtime::SetDefaultCursor(); }
    } restore;
    for (const platform::opcda::ServerInfo &server : platform::opcda::registeredServers())
        ListBox1->addItem(server.progId);
}

} // namespace quenvaris::studio
