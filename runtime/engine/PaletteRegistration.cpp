#include "PaletteRegistration.h"

#include "runtime/engine/IMyEngine.h"
#include "runtime/engine/PaletteTable.h"

#include "runtime/controls/LineSeries.h"

#include "platform/core/ClassRegistry.h"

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
    // Chart series are not on the palette but stand in form files inside their chart.
    platform::registerClass<TLineSeries>();
    engine->RegisterComponentsHint();
}

} // namespace quenvaris::runtime
