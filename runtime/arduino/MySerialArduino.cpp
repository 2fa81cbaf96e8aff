#include "MySerialArduino.h"

#include "runtime/opc/Item.h"

#include "platform/variant/OleDate.h"

namespace quenvaris::runtime {

TMySerialArduino::TMySerialArduino()
    : fZELArduinoSerial(std::make_shared<TZELArduinoSerial>())
    , m_roundStatus(this, [this](const QString &detail) {
        SetNotifyInformation(portStatus(detail));
    })
{}

TMySerialArduino::~TMySerialArduino()
{
    // The polling base has ended the device's rounds before this runs, so the port can go.
    fZELArduinoSerial->Close();
}

QString TMySerialArduino::portStatus(const QString &detail)
{
    return name() + QStringLiteral(" port ") + Port() + QStringLiteral(": ") + detail;
}

void TMySerialArduino::SetPort(const QString &value)
{
    fZELArduinoSerial->SetPort(value);
    // An active device whose port could not be opened tries the new name.
    if (fActive && !isLoading() && !fZELArduinoSerial->Connected())
        openLink();
}

void TMySerialArduino::openLink()
{
    // A board that cannot be reached still polls: its items read as bad.
    if (fZELArduinoSerial->Open()) {
        setConnectionProblem(QString());
        return;
    }
    const QString problem = portStatus(fZELArduinoSerial->takeFailure());
    setConnectionProblem(problem);
    SetNotifyInformation(problem);
}

void TMySerialArduino::loaded()
{
    TIDEComponentOPCServerTimer::loaded();
    if (fActive && !fZELArduinoSerial->Connected())
        openLink();
}

void TMySerialArduino::SetActive(bool value)
{
    if (value == fActive) {
        // Asked again while the port is missing: try it again.
        if (value && !isLoading() && !fZELArduinoSerial->Connected())
            openLink();
        return;
    }
    fActive = value;
    if (value) {
        // A form file sets ActivateOnDesign before Port: the port opens once it is read.
        if (!isLoading())
            openLink();
        TIDEComponentOPCServerTimer::SetActive(true);
        return;
    }
    TIDEComponentOPCServerTimer::SetActive(false);
    fZELArduinoSerial->Close();
    fZELArduinoSerial->takeFailure();
}

bool TMySerialArduino::ReadOPCItem(TMyOPCItem *item)
{
    QString text;
    try {
        text = fZELArduinoSerial->readItemText(item->ItemID());
    } catch (const ArduinoError &e) {
        item->SetQuality(kQualityBad);
        m_roundStatus.failed(e.message());
        return false;
    }
    // A port that did not open was reported when the device was activated.
    const QString failure = fZELArduinoSerial->takeFailure();
    if (!failure.isEmpty() && fZELArduinoSerial->Connected())
        m_roundStatus.failed(failure);
    if (text.isEmpty()) {
        item->SetQuality(kQualityBad);
        return false;
    }
    item->SetReading(platform::Variant(text), kQualityGood, platform::oleNow());
    m_roundStatus.succeeded();
    return true;
}

void TMySerialArduino::GetItemDefinitions(TItemDefinitionList &list)
{
    fZELArduinoSerial->GetOPCItemsMap(list);
}

bool TMySerialArduino::SendItemValue(TMyOPCItem *item, const platform::Variant &value)
{
    platform::Variant sent = value;
    if (value.type() == platform::vt::Bool)
        sent = platform::Variant(value.boolValue() ? 1 : 0);
    try {
        return fZELArduinoSerial->WriteOPCItemValue(item->ItemID(), sent);
    } catch (const ArduinoError &e) {
        SetNotifyInformation(portStatus(e.message()));
        return false;
    }
}

} // namespace quenvaris::runtime
