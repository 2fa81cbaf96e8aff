#include "MyArduinoEthernetModBus.h"

#include "platform/core/QueuedCall.h"
#include "platform/variant/OleDate.h"
#include "platform/variant/VariantChangeType.h"
#include "platform/variant/VariantText.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <utility>

namespace quenvaris::runtime {

using platform::Variant;

namespace {

qint64 steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

bool parseModbusItemId(const QString &itemId, bool &coil, int &address)
{
    const QStringView prefix = QStringView(itemId).first(qMin<qsizetype>(4, itemId.size()));
    if (prefix.compare(u"Mb.R", Qt::CaseInsensitive) == 0)
        coil = false;
    else if (prefix.compare(u"Mb.C", Qt::CaseInsensitive) == 0)
        coil = true;
    else
        return false;
    // Every occurrence of the prefix goes, not only the first; rounds read each item, so the
    // usual id (the prefix once) is read without copying it.
    const QStringView rest = QStringView(itemId).sliced(4);
    bool ok = false;
    if (!rest.contains(prefix, Qt::CaseInsensitive)) {
        address = rest.toInt(&ok, 10);
    } else {
        QString number = itemId;
        number.remove(prefix.toString(), Qt::CaseInsensitive);
        address = number.toInt(&ok, 10);
    }
    if (!ok)
        return false;
    return address >= 0 && address < (coil ? TMyArduinoEthernetModBus::kCoilCount
                                           : TMyArduinoEthernetModBus::kRegisterCount);
}

TMyArduinoEthernetModBus::~TMyArduinoEthernetModBus()
{
    // The polling base has ended the rounds before this runs.
    m_client.abort();
    m_client.close();
}

void TMyArduinoEthernetModBus::MyBeforeDestroy()
{
    // A request waiting for its answer must not hold the main thread for the time-out.
    if (m_client.isOpen())
        disconnectClient();
    TIDEComponentOPCServerTimer::MyBeforeDestroy();
}

void TMyArduinoEthernetModBus::loaded()
{
    TIDEComponentOPCServerTimer::loaded();
    if (std::exchange(m_activateWhenLoaded, false) && !GetActive())
        SetActive(true);
}

void TMyArduinoEthernetModBus::SetActive(bool value)
{
    if (isLoading()) {
        m_activateWhenLoaded = value;
        return;
    }
    if (!value) {
        if (m_client.isOpen())
            disconnectClient();
        else
            TIDEComponentOPCServerTimer::SetActive(false);
        return;
    }
    // Open already: the rounds connect again by themselves when the link broke.
    if (m_client.isOpen()) {
        TIDEComponentOPCServerTimer::SetActive(true);
        return;
    }
    m_client.open(m_host, m_port);
    ++m_generation;
    m_failing = false;
    m_retryDelayMs = kFirstRetryMs;
    TIDEComponentOPCServerTimer::SetActive(true);
}

void TMyArduinoEthernetModBus::disconnectClient()
{
    ++m_generation;
    m_client.abort();
    TIDEComponentOPCServerTimer::SetActive(false);
    m_client.close();
}

void TMyArduinoEthernetModBus::waitForReadRounds()
{
    if (!isRoundRunning() || !m_client.isOpen()) {
        TIDEComponentOPCServerTimer::waitForReadRounds();
        return;
    }
    ++m_generation;
    m_client.abort();
    TIDEComponentOPCServerTimer::waitForReadRounds();
    m_client.close();
    try {
        m_client.open(m_host, m_port);
        ++m_generation;
    } catch (const std::exception &e) {
        SetNotifyInformation(QString::fromUtf8(e.what()));
        TIDEComponentOPCServerTimer::SetActive(false);
    }
}

bool TMyArduinoEthernetModBus::CanRead()
{
    m_roundGeneration = m_generation.load();
    if (!connectionUsable())
        return false;
    performWrites();
    const bool ok = m_client.readCoils(0, kCoilCount, MbC)
                    && m_client.readHoldingRegisters(0, kRegisterCount, MbR);
    if (!ok) {
        roundFailed();
        return false;
    }
    m_retryDelayMs = kFirstRetryMs;
    if (std::exchange(m_failing, false))
        reportLater(QStringLiteral("Reading %1 again").arg(where()));
    return true;
}

QString TMyArduinoEthernetModBus::where() const
{
    return m_host + QLatin1Char(':') + QString::number(m_port);
}

bool TMyArduinoEthernetModBus::connectionUsable()
{
    if (!m_client.isOpen())
        return false;
    if (!m_client.needsNewConnection())
        return true;
    if (steadyMs() < m_retryAtMs)
        return false;
    if (m_client.reconnect())
        return true;
    if (!std::exchange(m_failing, true))
        reportLater(QStringLiteral("Cannot connect to %1: %2").arg(where(), m_client.lastError()));
    retryLater();
    return false;
}

void TMyArduinoEthernetModBus::roundFailed()
{
    if (m_client.linkBroken()) {
        // After a good round the next one connects again at once; a link that breaks again
        // (a board that hangs up on every connection) is tried less and less often.
        if (std::exchange(m_failing, true)) {
            retryLater();
        } else {
            reportLater(
                QStringLiteral("Connection to %1 lost: %2").arg(where(), m_client.lastError()));
            m_retryAtMs = 0;
        }
    } else if (m_client.answerGarbled()) {
        // A server that answers garbage would otherwise get a new connection every round.
        if (!std::exchange(m_failing, true))
            reportLater(
                QStringLiteral("Garbled answer from %1: %2").arg(where(), m_client.lastError()));
        retryLater();
    }
}

void TMyArduinoEthernetModBus::retryLater()
{
    m_retryAtMs = steadyMs() + m_retryDelayMs;
    m_retryDelayMs = std::min(2 * m_retryDelayMs, kLongestRetryMs);
}

void TMyArduinoEthernetModBus::performWrites()
{
    std::vector<Write> writes;
    {
        std::lock_guard lock(m_writesLock);
        writes.swap(m_writes);
    }
    for (const Write &write : writes) {
        const bool ok = write.coil ? m_client.writeCoil(write.address, write.value != 0)
                                   : m_client.writeRegister(write.address, write.value);
        if (!ok)
            reportLater(QStringLiteral("Cannot write %1: %2").arg(write.itemId,
                                                                  m_client.lastError()));
        if (m_client.linkBroken())
            return;
    }
}

void TMyArduinoEthernetModBus::reportLater(const QString &text)
{
    // A notice about a connection that has been closed or replaced since is dropped: the
    // main thread ends a round's request by breaking its link.
    platform::queueOnThreadOf(this, [this, text, generation = m_roundGeneration] {
        if (generation == m_generation)
            SetNotifyInformation(text);
    });
}

bool TMyArduinoEthernetModBus::ReadOPCItem(TMyOPCItem *item)
{
    if (!item->Active())
        return false;
    bool coil = false;
    int address = 0;
    // An id that names no coil or register is never delivered; the other items still are.
    if (!parseModbusItemId(item->ItemID(), coil, address))
        return false;
    Variant value = coil ? Variant(MbC[size_t(address)] != 0) : Variant(int(MbR[size_t(address)]));
    // An item of text would get the number a Boolean converts to ("-1"); it shows the coil as
    // Booleans are shown everywhere else.
    if (coil && item->CanonicalDatatype() == platform::vt::BStr)
        value = Variant(platform::valueStr(value));
    item->SetReading(value, kQualityGood, platform::oleNow());
    return true;
}

void TMyArduinoEthernetModBus::GetItemDefinitions(TItemDefinitionList &list)
{
    const TAccessRights readWrite = accessRights({iaRead, iaWrite});
    auto add = [&](const QString &id, quint16 type) {
        TItemDefinition definition;
        definition.ItemId = id;
        definition.opctypee = type;
        definition.opcarr = readWrite;
        definition.fPinmode = pmUnknown;
        list.push_back(definition);
    };
    for (int i = 0; i < kRegisterCount; ++i)
        add(QStringLiteral("Mb.R%1").arg(i), platform::vt::I4);
    for (int i = 0; i < kCoilCount; ++i)
        add(QStringLiteral("Mb.C%1").arg(i), platform::vt::Bool);
}

bool TMyArduinoEthernetModBus::SendItemValue(TMyOPCItem *item, const Variant &value)
{
    bool coil = false;
    int address = 0;
    if (!parseModbusItemId(item->ItemID(), coil, address)) {
        SetNotifyInformation(QStringLiteral("Cannot write %1: no coil or register of the board")
                                 .arg(item->ItemID()));
        return false;
    }
    quint16 word = 0;
    if (coil) {
        word = platform::variantToBool(value) ? 1 : 0;
    } else {
        constexpr qint64 kNotANumber = std::numeric_limits<qint64>::min();
        const qint64 number = platform::variantToInt64(value, kNotANumber);
        // A register holds 16 bits; negative numbers go as their two's complement.
        if (number < -32768 || number > 65535) {
            SetNotifyInformation(QStringLiteral("Cannot write %1: %2 does not fit a register")
                                     .arg(item->ItemID(), platform::valueStr(value)));
            return false;
        }
        word = quint16(number);
    }
    {
        std::lock_guard lock(m_writesLock);
        m_writes.push_back({coil, address, word, item->ItemID()});
    }
    // The write goes with a round started now, unless one is under way already.
    if (GetActive())
        OnTimer();
    return true;
}

} // namespace quenvaris::runtime
