#include "DeviceComponentEditor.h"

#include "EditorMessages.h"
#include "OPCServerEditorForm.h"

#include "runtime/component/IEditingRestriction.h"
#include "runtime/opc/Dispatcher.h"

#include "platform/core/Component.h"
#include "platform/core/Roles.h"

namespace quenvaris::runtime {

bool TIDEComponentOPCServerCustomEditor::HasEditor()
{
    QObject *edited = component() ? component()->object() : nullptr;
    return platform::supports<IZELCustomOPCDispatcher>(edited) != nullptr;
}

void TIDEComponentOPCServerCustomEditor::Edit()
{
    TIDEComponentEditor::Edit();
    QObject *edited = component() ? component()->object() : nullptr;
    auto *device = platform::supports<IZELCustomOPCDispatcher>(edited);
    if (!device)
        return;
    // A device that is not configured enough to be edited says why instead of a form.
    if (auto *restriction = platform::supports<IEditingRestriction>(edited)) {
        QString reason;
        if (!restriction->EditingAllowed(reason)) {
            EditorMessages::error()(nullptr, reason);
            return;
        }
    }
    // A window of its own that frees itself when it is closed.
    auto *form = new TIDEComponentOPCServerEditorForm;
    form->show();
    form->SetOPCDispacher(device);
}

} // namespace quenvaris::runtime
