/*
 * Wraps a control's write to its item's device so that no exception escapes: the refusal text,
 * after the control's object name, is logged as a warning and set as the device's notify
 * information where it has a status interface.
 */
#include "ControlWrite.h"

#include "runtime/component/ComponentStatus.h"
#include "runtime/opc/Item.h"

#include "platform/core/Roles.h"

namespace quenvaris::runtime {

namespace {

void reportRefusal(QObject *control, TMyOPCItem *item, const QString &reason)
{
    const QString text = (control ? control->objectName() : QString()) + QStringLiteral(": ")
                         + reason;
    qWarning("%s", qPrintable(text));
    if (auto *status = platform::supports<IIDEComponentStatus>(item->OwningDevice())) {
        // A failure setting the status is dropped as well.
        try {
            status->SetNotifyInformation(text);
        } catch (...) {
        }
    }
}

} // namespace

void sendValueFromControl(QObject *control, TMyOPCItem *item, const platform::Variant &value)
{
    if (!item)
        return;
    try {
        item->SendValueToDevice(value);
    } catch (const std::exception &e) {
        reportRefusal(control, item, QString::fromUtf8(e.what()));
    } catch (...) {
        reportRefusal(control, item, QStringLiteral("the device refused the value"));
    }
}

} // namespace quenvaris::runtime
