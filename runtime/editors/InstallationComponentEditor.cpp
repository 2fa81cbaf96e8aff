#include "InstallationComponentEditor.h"

#include "InstallationEditorForm.h"

#include "runtime/devices/MyCustomIntallationI.h"

#include "platform/core/Component.h"
#include "platform/core/Roles.h"

namespace quenvaris::runtime {

void TIDECustomInstallationComponentEditor::Edit()
{
    TIDEComponentEditor::Edit();
    QObject *edited = component() ? component()->object() : nullptr;
    auto *installation = platform::supports<IZELCustomInstallation>(edited);
    if (!installation)
        return;
    // A window of its own that frees itself when it is closed.
    auto *form = new TMyCustomInstallationEditorForm;
    form->SetInstallationToEdit(installation);
    form->show();
}

} // namespace quenvaris::runtime
