/*
 * Pairs each component class with its designer editor class by their Qt meta-objects: the custom
 * OPC server component gets the device editor, the custom installation gets the bind controls
 * editor, and the chart gets the chart editor. The MQTT property editors are registered first, by
 * their own function.
 */
#include "EditorRegistrations.h"

#include "ChartComponentEditor.h"
#include "DeviceComponentEditor.h"
#include "InstallationComponentEditor.h"
#include "MQTTPropertyEditors.h"

#include "runtime/controls/MyChart.h"
#include "runtime/devices/MyCustomIDEOPCServer.h"
#include "runtime/devices/MyCustomIntallation.h"

#include "platform/ide/designer/ComponentEditor.h"

namespace quenvaris::runtime {

void registerDesignEditors()
{
    registerMQTTPropertyEditors();
    platform::RegisterComponentEditor(&TIDEComponentOPCServerCustom::staticMetaObject,
                                      &TIDEComponentOPCServerCustomEditor::staticMetaObject);
    platform::RegisterComponentEditor(&TMyCustomInstallation::staticMetaObject,
                                      &TIDECustomInstallationComponentEditor::staticMetaObject);
    platform::RegisterComponentEditor(&TMyChart::staticMetaObject,
                                      &TIDEComponentChartCustomEditor::staticMetaObject);
}

} // namespace quenvaris::runtime
