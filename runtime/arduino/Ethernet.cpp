/*
 * An HTTP/JSON board transport built on libcurl. requestUrl builds and checks the address from the
 * server and port copied under m_configLock. get then performs one GET on the single reusable curl
 * handle while holding m_httpLock. The read, catalogue and reach-check methods parse that reply.
 * The atomic abort flag is checked before each request and polled by curl's progress callback
 * during it; oversized replies and non-2xx statuses become ArduinoErrors.
 */
#include "Ethernet.h"

#include "runtime/opc/Item.h"

#include "platform/variant/OleDate.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <curl/curl.h>

#include <cmath>

namespace quenvaris::runtime {

namespace {

void initCurlOnce()
{
    static std::once_flag once;
    // curl_global_init is not thread-safe, so it runs once per process, from the first
    // constructor, before any handle is created.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A reply's JSON: UTF-8 as sent, or, when it is not valid UTF-8, each byte as one character.
QJsonDocument parseReply(const QByteArray &body, bool *ok)
{
    QJsonParseError error{};
    QJsonDocument document = QJsonDocument::fromJson(body, &error);
    // Only the illegal-UTF-8 error triggers the retry; any other parse error is kept.
    if (error.error == QJsonParseError::IllegalUTF8String)
        document = QJsonDocument::fromJson(QString::fromLatin1(body).toUtf8(), &error);
    *ok = error.error == QJsonParseError::NoError && document.isObject();
    return document;
}

// A number as JSON writes it: "21.5", "7".
QString numberText(double value)
{
    // Serialising a one-element array gives "[21.5]", and mid strips the two brackets.
    QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromLatin1(text.mid(1, text.size() - 2));
}

std::optional<qint64> wholeMember(const QJsonObject &element, const char *key)
{
    const QJsonValue value = element.value(QLatin1String(key));
    if (value.isDouble()) {
        const double d = value.toDouble();
        // Accepts only whole numbers within the int32 magnitude, so 2.5 or 3e10 give nothing.
        if (std::trunc(d) == d && std::fabs(d) <= 2147483647.0)
            return qint64(d);
        return std::nullopt;
    }
    if (value.isString()) {
        bool ok = false;
        // A string must parse entirely as an int: "12" gives 12, while "12a" gives nothing.
        const int n = value.toString().toInt(&ok);
        if (ok)
            return n;
    }
    return std::nullopt;
}

} // namespace

// Per-transport curl state: the easy handle is reused across requests, and get resets the body,
// the overflow flag and the error text before each one.
struct TZELArduinoEthernet::Http
{
    CURL *curl = nullptr;
    QByteArray body;
    bool tooLong = false;
    // Points at the owning transport's m_aborting, which lives as long as this object does.
    const std::atomic<bool> *aborting = nullptr;
    char errorText[CURL_ERROR_SIZE] = {};

    Http() { curl = curl_easy_init(); }
    ~Http()
    {
        if (curl)
            curl_easy_cleanup(curl);
    }

    static size_t onData(char *data, size_t size, size_t count, void *user)
    {
        auto *http = static_cast<Http *>(user);
        const size_t n = size * count;
        // Returning fewer bytes than offered makes curl fail the transfer. tooLong lets get tell
        // this case from other errors; for example, with 1048570 bytes held, a 100-byte chunk is
        // refused.
        if (http->body.size() + qsizetype(n) > kMaxReplyBytes) {
            http->tooLong = true;
            return 0;
        }
        http->body.append(data, qsizetype(n));
        return n;
    }
    static int onProgress(void *user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        // A non-zero return aborts the transfer with CURLE_ABORTED_BY_CALLBACK, so setAborting on
        // another thread stops a request that is under way.
        return static_cast<Http *>(user)->aborting->load(std::memory_order_acquire) ? 1 : 0;
    }
};

TZELArduinoEthernet::TZELArduinoEthernet()
{
    initCurlOnce();
    fIdHTTP = std::make_unique<Http>();
    fIdHTTP->aborting = &m_aborting;
}

TZELArduinoEthernet::~TZELArduinoEthernet() = default;

QString TZELArduinoEthernet::BaseURL() const
{
    std::lock_guard lock(m_configLock);
    return QStringLiteral("http://") + fServer + QLatin1Char(':') + fPort + QLatin1Char('/');
}

QString TZELArduinoEthernet::GetServer() const
{
    std::lock_guard lock(m_configLock);
    return fServer;
}

void TZELArduinoEthernet::SetServer(const QString &value)
{
    std::lock_guard lock(m_configLock);
    fServer = value;
}

QString TZELArduinoEthernet::GetPort() const
{
    std::lock_guard lock(m_configLock);
    return fPort;
}

void TZELArduinoEthernet::SetPort(const QString &value)
{
    std::lock_guard lock(m_configLock);
    fPort = value;
}

void TZELArduinoEthernet::setTimeouts(int connectMs, int totalMs)
{
    std::lock_guard lock(m_configLock);
    m_connectTimeoutMs = connectMs;
    m_totalTimeoutMs = totalMs;
}

QString TZELArduinoEthernet::requestUrl(const QString &name) const
{
    // Copies the values and releases the lock before validating, so setters never wait on this
    // work.
    QString server, port;
    {
        std::lock_guard lock(m_configLock);
        server = fServer;
        port = fPort;
    }
    if (server.isEmpty())
        throw ArduinoError(QStringLiteral("No server address is set"));
    // The server is a host alone: a text that would change the rest of the address is refused.
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(server, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) {
        throw ArduinoError(QStringLiteral("\"%1\" is not a server address").arg(server));
    }
    if (!port.isEmpty()) {
        bool ok = false;
        const int number = port.toInt(&ok);
        // Example: "8080" passes, while "0", "70000" or "http" fail. With no port set, the URL
        // carries none and HTTP's port 80 applies.
        if (!ok || number < 1 || number > 65535)
            throw ArduinoError(QStringLiteral("\"%1\" is not a port number").arg(port));
        url.setPort(number);
    }
    // The name is one path segment: "/" or "?" in an item id never reach another resource.
    return url.toString(QUrl::FullyEncoded) + basePath()
           + QString::fromLatin1(QUrl::toPercentEncoding(name));
}

QByteArray TZELArduinoEthernet::get(const QString &name)
{
    // Built before either lock is taken, so an invalid address fails without touching the HTTP
    // handle.
    const QByteArray url = requestUrl(name).toUtf8();
    int connectMs, totalMs;
    {
        std::lock_guard lock(m_configLock);
        connectMs = m_connectTimeoutMs;
        totalMs = m_totalTimeoutMs;
    }
    // Held for the whole transfer, so a second caller can wait up to the total time-out.
    std::lock_guard lock(m_httpLock);
    Http &http = *fIdHTTP;
    if (!http.curl)
        throw ArduinoError(QStringLiteral("The HTTP client could not be created"));
    // An abort raised between requests is caught here, because the progress callback runs only
    // during a transfer.
    if (m_aborting.load(std::memory_order_acquire))
        throw ArduinoError(QStringLiteral("The request was cancelled"));
    // The handle and buffers carry the previous request's leftovers, so they are reset.
    http.body.clear();
    http.tooLong = false;
    http.errorText[0] = 0;
    CURL *curl = http.curl;
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    // Only plain HTTP is allowed and redirects are not followed, so a reply cannot send the
    // request to another place.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // Boards are reached directly, whatever proxy the environment names.
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    // Stops curl from using signals for its time-outs, which matters when requests run off the
    // main thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(connectMs));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(totalMs));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Http::onData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &http);
    // Progress reporting must be switched on for the abort callback to be called at all.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Http::onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &http);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, http.errorText);
    const CURLcode code = curl_easy_perform(curl);
    if (code != CURLE_OK) {
        // Overflow is checked first because it too shows up as a curl write failure.
        if (http.tooLong)
            throw ArduinoError(QStringLiteral("The reply is longer than %1 bytes")
                                   .arg(kMaxReplyBytes));
        if (code == CURLE_ABORTED_BY_CALLBACK)
            throw ArduinoError(QStringLiteral("The request was cancelled"));
        // Uses curl's detailed message when there is one, otherwise the generic text for the code.
        const QString detail = http.errorText[0] ? QString::fromLocal8Bit(http.errorText)
                                                 : QString::fromLatin1(curl_easy_strerror(code));
        throw ArduinoError(detail);
    }
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    // Example: a 404 gives "HTTP error 404"; a 3xx also fails here, since redirects are not
    // followed.
    if (status < 200 || status > 299)
        throw ArduinoError(QStringLiteral("HTTP error %1").arg(status));
    // Moves the body out and leaves the shared buffer empty for the next request.
    return std::exchange(http.body, QByteArray());
}

bool TZELArduinoEthernet::ReadOPCItemValue(TMyOPCItem *item)
{
    const QString id = item->ItemID();
    bool isObject = false;
    const QJsonDocument reply = parseReply(get(id), &isObject);
    // A reply that is not an object marks the item bad without throwing, so the caller sees no
    // error.
    if (!isObject) {
        item->SetQuality(kQualityBad);
        return true;
    }
    const QJsonObject object = reply.object();
    const auto v = object.constFind(QLatin1String("V"));
    if (v == object.constEnd())
        throw ArduinoError(QStringLiteral("The reply for %1 has no \"V\"").arg(id));
    platform::Variant value;
    switch (v->type()) {
    case QJsonValue::String: value = platform::Variant(v->toString()); break;
    // A JSON number always has a decimal point; as text it would not convert where the
    // process's decimal separator is a comma.
    case QJsonValue::Double: value = platform::Variant(v->toDouble()); break;
    case QJsonValue::Bool:
        // A boolean becomes the text "true" or "false", not a boolean variant.
        value = platform::Variant(v->toBool() ? QStringLiteral("true") : QStringLiteral("false"));
        break;
    default:
        // null, an object or an array is no value of an item.
        item->SetQuality(kQualityBad);
        return true;
    }
    // Good quality and the current time are set only when there is a usable value.
    item->SetReading(value, kQualityGood, platform::oleNow());
    return true;
}

QString TZELArduinoEthernet::reachFailure()
{
    try {
        get(QStringLiteral("itemsmap"));
    } catch (const ArduinoError &e) {
        return e.message();
    }
    return {};
}

void TZELArduinoEthernet::GetOPCItemsMap(TItemDefinitionList &aOPCItemsMap)
{
    QByteArray body;
    try {
        body = get(QStringLiteral("itemsmap"));
    } catch (const ArduinoError &) {
        return; // an unreachable board has an empty catalogue
    }
    // An empty body is treated as an empty catalogue rather than as a parse error.
    if (body.isEmpty())
        return;
    bool isObject = false;
    const QJsonDocument reply = parseReply(body, &isObject);
    if (!isObject)
        return;
    const QJsonValue members = reply.object().value(QLatin1String("M"));
    if (!members.isArray())
        return;
    const QJsonArray elements = members.toArray();
    for (qsizetype i = 0; i < elements.size(); ++i) {
        // An element that is not an object becomes an empty object and then fails the check below.
        const QJsonObject element = elements.at(i).toObject();
        const QJsonValue id = element.value(QLatin1String("I"));
        const std::optional<qint64> rights = wholeMember(element, "R");
        const std::optional<qint64> type = wholeMember(element, "T");
        // One bad element ends the catalogue with an error, but the definitions already appended
        // stay in the list.
        if (!(id.isString() || id.isDouble()) || !rights || !type) {
            throw ArduinoError(QStringLiteral("Item %1 of the board's item list has no whole "
                                              "\"I\", \"R\" and \"T\"")
                                   .arg(i + 1));
        }
        // A numeric id is written the way JSON writes it, so 7 becomes "7".
        const QString name = id.isString() ? id.toString() : numberText(id.toDouble());
        aOPCItemsMap.push_back(
            arduinoItemDefinition(name, arduinoAccessRights(*rights), arduinoVarType(*type)));
    }
}

} // namespace quenvaris::runtime
