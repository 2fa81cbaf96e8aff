#include "PaletteRegistration.h"

#include "runtime/engine/IMyEngine.h"
#include "runtime/engine/PaletteTable.h"

namespace quenvaris::runtime {

void RegisterPaletteComponents(IMyEngine *engine)
{
    engine->BeginRegisterComponents();
    // The kit's own pages hold its standard controls, which projects do not use.
    for (const char *page : {"Dialogs", "Win32", "Additional", "Standard"})
        engine->UnregisterTab(QLatin1String(page));
    for (const PaletteEntry &entry : paletteTable())
        engine->RegisterComponent(entry.page, entry.componentClass, QString());
    engine->EndRegisterComponents();
    engine->RegisterComponentsHint();
}

} // namespace quenvaris::runtime
