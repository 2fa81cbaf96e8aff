/*
 * Implements the board's line protocol on top of the locked port primitives. Each public command
 * takes the exchange lock once, checks its text, sends it as one CR-ended line and, for reads and
 * the item list, parses the reply before letting the lock go. Reply bytes become characters one by
 * one, and a small state machine turns the item list into item definitions. readCatalogue and
 * readFrame share m_lineFeedOwed, so an LF left over from an item list is skipped at the start of
 * the next reply. Text that would break a line or turn a read into a write raises ArduinoError
 * before anything is sent.
 */
#include "Serial.h"

#include "platform/variant/VariantText.h"

#include <QElapsedTimer>

#include <optional>
#include <utility>

namespace quenvaris::runtime {

namespace {

constexpr char kCR = 13;
constexpr char kLF = 10;

// Whole numbers as the boards' catalogue texts give them: optional blanks before, a sign,
// decimal or hexadecimal with "$" or "0x", within 32 bits; nothing after the digits.
std::optional<qint32> wholeNumber(const QString &text)
{
    // Example: "  -$1F" loses the blanks and the sign, is read in base 16 and gives -31.
    QStringView rest(text);
    while (!rest.isEmpty() && rest.front() == QLatin1Char(' '))
        rest = rest.mid(1);
    bool negative = false;
    if (!rest.isEmpty() && (rest.front() == QLatin1Char('-') || rest.front() == QLatin1Char('+'))) {
        negative = rest.front() == QLatin1Char('-');
        rest = rest.mid(1);
    }
    int base = 10;
    if (rest.startsWith(QLatin1Char('$'))) {
        base = 16;
        rest = rest.mid(1);
    } else if (rest.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        rest = rest.mid(2);
    }
    // A second sign, as in "--5" or "$-5", is refused here because toLongLong would accept it.
    if (rest.isEmpty() || rest.front() == QLatin1Char('+') || rest.front() == QLatin1Char('-'))
        return std::nullopt;
    bool ok = false;
    // A magnitude too large for 64 bits fails the conversion and gives no value.
    const qint64 magnitude = rest.toLongLong(&ok, base);
    if (!ok)
        return std::nullopt;
    const qint64 value = negative ? -magnitude : magnitude;
    // Example: "-2147483649" converts, but it lies outside 32 bits and gives no value.
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(value);
}

TAccessRights accessOfText(const QString &text)
{
    // Only the single characters '0', '1' and '2' reach arduinoAccessRights; anything else, an
    // empty field included, yields 0.
    if (text.size() != 1 || text[0] < QLatin1Char('0') || text[0] > QLatin1Char('2'))
        return 0;
    return arduinoAccessRights(text[0].unicode() - '0');
}

// A CR, LF or NUL inside a command would end it early and start another one on the board.
bool breaksLine(const QByteArray &bytes)
{
    return bytes.contains(kCR) || bytes.contains(kLF) || bytes.contains('\0');
}

// Printable form of a text that holds control bytes, for error messages.
QString shown(const QString &text)
{
    QString out;
    for (QChar c : text)
        out += (c.unicode() & 0xFF) < 32 ? QChar(u'?') : c;
    return out;
}

// The board takes "id=value" as a write: an id that holds "=" would turn each read into one.
void checkItemId(const QString &id)
{
    if (id.contains(QLatin1Char('=')))
        throw ArduinoError(
            QStringLiteral("The item id \"%1\" holds an \"=\" and is not sent").arg(shown(id)));
}

} // namespace

// 8 data bits, no parity, one stop bit and no hardware flow control; the port name and baud rate
// keep the values the base gave them.
TZELArduinoSerial::TZELArduinoSerial()
{
    platform::SerialSettings &settings = ComPort().settings();
    settings.dataBits = 8;
    settings.parity = platform::SerialSettings::Parity::None;
    settings.stopBits = 1;
    settings.hardwareFlowControl = false;
    settings.readIntervalMs = 1000;
    settings.readTotalMultiplierMs = 100;
}

void TZELArduinoSerial::sendText(const QString &text, const char *what)
{
    // The check runs on the bytes, not the characters, so a character such as U+010D also counts
    // as a CR.
    const QByteArray bytes = toLineBytes(text);
    if (breaksLine(bytes)) {
        throw ArduinoError(QStringLiteral("The %1 \"%2\" holds a line break or NUL and is not sent")
                               .arg(QLatin1String(what), shown(text)));
    }
    // The CR is added after the check, so it is the only line end the board gets.
    sendBytes(bytes + kCR);
}

void TZELArduinoSerial::Send13()
{
    // A bare CR asks for the item list, but no reply is read here; the next command clears it from
    // the input.
    Exchange lock(exchangeLock());
    sendBytes(QByteArray(1, kCR));
}

void TZELArduinoSerial::SendOPCItemName(const QString &opcItemName)
{
    // SendOPCItemName and GetArduinoFrame each hold the lock only for themselves, so another
    // exchange can come between them; readItemText holds it for both.
    Exchange lock(exchangeLock());
    checkItemId(opcItemName);
    sendText(opcItemName, "item id");
}

bool TZELArduinoSerial::GetArduinoFrame(QString &AFrame)
{
    Exchange lock(exchangeLock());
    return readFrame(AFrame);
}

bool TZELArduinoSerial::readFrame(QString &frame)
{
    frame.clear();
    int taken = 0;
    char byte = 0;
    while (readByte(byte)) {
        // Only the first byte after an item list can be that owed LF; std::exchange clears the
        // flag whatever the byte is.
        if (std::exchange(m_lineFeedOwed, false) && byte == kLF)
            continue;
        if (byte == kLF)
            return true;
        if (byte == kCR || byte == '\0')
            continue;
        // CR and NUL are dropped before this count, so only kept bytes count: the 4097th kept byte
        // throws.
        if (++taken > kMaxReplyBytes) {
            frame.clear();
            throw ArduinoError(
                QStringLiteral("The board sent more than %1 bytes without a line end")
                    .arg(kMaxReplyBytes));
        }
        // Each byte becomes the character with the same code, e.g. 0xB0 becomes U+00B0.
        frame += QChar(char16_t(uchar(byte)));
    }
    // Silence returns false and leaves what was gathered so far in frame.
    return false;
}

QString TZELArduinoSerial::readItemText(const QString &opcItemName)
{
    Exchange lock(exchangeLock());
    checkItemId(opcItemName);
    sendText(opcItemName, "item id");
    QString text;
    // A line cut short by silence counts like a complete one.
    readFrame(text);
    return text;
}

bool TZELArduinoSerial::WriteOPCItemValue(const QString &opcItemName,
                                          const platform::Variant &aValue)
{
    Exchange lock(exchangeLock());
    checkItemId(opcItemName);
    const QString value = platform::valueStr(aValue);
    // The value is checked on its own first, so the error names it; a break inside the id is
    // caught by sendText over the whole command.
    if (breaksLine(toLineBytes(value))) {
        throw ArduinoError(QStringLiteral("The value \"%1\" for %2 holds a line break or NUL and "
                                          "is not sent")
                               .arg(shown(value), shown(opcItemName)));
    }
    sendText(opcItemName + QLatin1Char('=') + value, "item id");
    return true;
}

void TZELArduinoSerial::GetOPCItemsMap(TItemDefinitionList &aOPCItemsMap)
{
    Exchange lock(exchangeLock());
    // The bare CR and the list are read under one hold, so no other command can clear the input
    // before the reply is read.
    sendBytes(QByteArray(1, kCR));
    readCatalogue(aOPCItemsMap);
}

void TZELArduinoSerial::readCatalogue(TItemDefinitionList &list)
{
    // Bytes before "<" are skipped, and so is every byte after "<" up to a '0'; then each comma
    // moves on to the next field.
    enum State { Waiting, AfterOpen, AfterZero, Name, Access, Type, AfterClose };
    State state = Waiting;
    QString name, access, type;
    // A missing or malformed type throws after the earlier entries were already pushed into list.
    auto add = [&] {
        const std::optional<qint32> code = wholeNumber(type);
        if (!code)
            throw ArduinoError(QStringLiteral("'%1' is not a valid integer value").arg(type));
        list.push_back(arduinoItemDefinition(name, accessOfText(access), arduinoVarType(*code)));
    };
    QElapsedTimer clock;
    clock.start();
    int taken = 0;
    char byte = 0;
    // Silence ends the loop without error and keeps the entries added so far, even when ">" never
    // came.
    while (state != AfterClose && readByte(byte)) {
        // A board that never stops talking must not hold the caller for ever, neither by
        // streaming nor by trickling bytes just inside the read time-out.
        if (++taken > kMaxCatalogueBytes || clock.elapsed() > m_catalogueTimeLimitMs)
            throw ArduinoError(QStringLiteral("The board's item list did not end"));
        const QChar c = QChar(char16_t(uchar(byte)));
        switch (state) {
        case Waiting:
            if (byte == '<')
                state = AfterOpen;
            break;
        case AfterOpen:
            if (byte == '0')
                state = AfterZero;
            break;
        case AfterZero:
            if (byte == ',') {
                name.clear();
                state = Name;
            }
            break;
        case Name:
            if (byte == ',') {
                access.clear();
                state = Access;
            } else {
                name += c;
            }
            break;
        case Access:
            if (byte == ',') {
                type.clear();
                state = Type;
            } else {
                access += c;
            }
            break;
        // Example: "<0,Temp,1,5,Led,2,11>" adds Temp when the comma after 5 arrives and Led at
        // ">", with access texts "1" and "2" and type codes 5 and 11.
        case Type:
            if (byte == ',') {
                add();
                name.clear();
                state = Name;
            } else if (byte == '>') {
                // One more byte is read after the last entry; the flag is set only when that byte
                // is CR, and silence leaves it false.
                add();
                // The byte after ">" belongs to the frame.
                m_lineFeedOwed = readByte(byte) && byte == kCR;
                state = AfterClose;
            } else {
                type += c;
            }
            break;
        case AfterClose:
            break;
        }
    }
}

} // namespace quenvaris::runtime
