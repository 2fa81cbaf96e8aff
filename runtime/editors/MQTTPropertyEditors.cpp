#include "MQTTPropertyEditors.h"

#include "runtime/component/PropertyEditors.h"
#include "runtime/devices/MyMQTTDevice.h"
#include "runtime/editors/MQTTBrokerForm.h"
#include "runtime/editors/MQTTTopicsForm.h"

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
    const int port = form.MQTTBrokerHostPort(); // before anything changes
    device->SetBrokerHostName(form.MQTTBrokerHostName());
    device->SetBrokerPort(port);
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
