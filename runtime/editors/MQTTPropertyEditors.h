#pragma once

#include "runtime/editors/PropertyEditor.h"

#include <functional>

class QDialog;

namespace quenvaris::runtime {

// Opens the topics editor on an MQTT device's Topics; OK replaces the device's lines.
class TMQTTopicsPropertyEditor : public TPropertyEditor
{
    Q_OBJECT

public:
    Q_INVOKABLE TMQTTopicsPropertyEditor() = default;
    bool Execute() override;
};

// Opens the broker editor on an MQTT device's BrokerHostName and BrokerPort.
class TMQTBrokerHostNamePropertyEditor : public TPropertyEditor
{
    Q_OBJECT

public:
    Q_INVOKABLE TMQTBrokerHostNamePropertyEditor() = default;
    // On OK the host name is applied; a port text that is no port number is then said in a
    // message and leaves the port as it was.
    bool Execute() override;
};

// Registers both editors in the property-editor registry.
void registerMQTTPropertyEditors();

} // namespace quenvaris::runtime
