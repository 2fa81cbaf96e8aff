#include "MQTTPropertyEditors.h"

#include "runtime/component/PropertyEditors.h"
#include "runtime/devices/MyMQTTDevice.h"
#include "runtime/editors/EditorMessages.h"
#include "runtime/editors/MQTTBrokerForm.h"
#include "runtime/editors/MQTTTopicsForm.h"
#include "runtime/engine/IMyEngine.h"

#include <exception>

namespace quenvaris::runtime {

bool TMQTTopicsPropertyEditor::Execute()
{
    auto *device = qobject_cast<TMyMQTTDevice *>(component());
    if (!device)
        return false;
    TfrmMQTTTopics form(device);
    form.setStrings(device->Topics()->Strings());
    if (form.exec() != QDialog::Accepted)
        return false;
    device->SetTopics(form.Strings());
    return true;
}

bool TMQTBrokerHostNamePropertyEditor::Execute()
{
    auto *device = qobject_cast<TMyMQTTDevice *>(component());
    if (!device)
        return false;
    TMQTTBrokerHostNamePropertyEditorForm form;
    form.SetMQTTBrokerHostName(device->BrokerHostName());
    form.SetMQTTBrokerHostPort(device->BrokerPort());
    if (form.exec() != QDialog::Accepted)
        return false;
    // Host and port change together, as one step of the device's form: the project counts as
    // modified and the step can be undone.
    auto change = [&] {
        device->SetBrokerHostName(form.MQTTBrokerHostName());
        device->SetBrokerPort(form.MQTTBrokerHostPort());
    };
    try {
        if (IMyEngine *engine = GetMyEngine())
            engine->ChangeDesign(device, QStringLiteral("Change BrokerHostName"), change);
        else
            change();
    } catch (const std::exception &e) {
        // The host name stays applied; the port is said to be wrong where the user looks.
        EditorMessages::error()(nullptr, QString::fromUtf8(e.what()));
    }
    return true;
}

void registerMQTTPropertyEditors()
{
    RegisterPropertyEditor(&TMQTTopicsPropertyEditor::staticMetaObject,
                           &TMQTTTopics::staticMetaObject, QString());
    RegisterPropertyEditor(&TMQTBrokerHostNamePropertyEditor::staticMetaObject,
                           &TMyMQTTDevice::staticMetaObject, QStringLiteral("BrokerHostName"));
}

} // namespace quenvaris::runtime
