#include "Version.h"

#include "VersionNumbers.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <array>
#include <optional>

#define QUENVARIS_STRINGIFY_(x) #x
#define QUENVARIS_STRINGIFY(x) QUENVARIS_STRINGIFY_(x)

namespace quenvaris::runtime {

namespace {

// Kept by the linker in every program that uses this file, and found there by scanning.
[[gnu::used]] const char kFileVersionMarker[]
    = "QUENVARIS-FILE-VERSION:" QUENVARIS_STRINGIFY(QUENVARIS_VERSION_MAJOR) "." QUENVARIS_STRINGIFY(
        QUENVARIS_VERSION_MINOR) "." QUENVARIS_STRINGIFY(QUENVARIS_VERSION_RELEASE) "." QUENVARIS_STRINGIFY(QUENVARIS_VERSION_BUILD);

// The prefix is taken from the marker itself, so the program holds the prefix only once.
constexpr qsizetype kPrefixLength = sizeof("QUENVARIS-FILE-VERSION:") - 1;
// Four 16-bit parts, as in a Windows version resource: "65535.65535.65535.65535".
constexpr qsizetype kLongestVersion = 23;
constexpr qsizetype kChunkSize = 1024 * 1024;

QByteArrayView markerPrefix()
{
    return QByteArrayView(kFileVersionMarker, kPrefixLength);
}

// "1.1.0.186" followed by a non-digit (or nothing) into "1.1.0 build 186".
std::optional<QString> parseVersion(QByteArrayView text)
{
    std::array<unsigned, 4> parts{};
    qsizetype i = 0;
    for (size_t part = 0; part < parts.size(); ++part) {
        if (part > 0) {
            if (i >= text.size() || text[i] != '.')
                return std::nullopt;
            ++i;
        }
        const qsizetype start = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i - start < 6) {
            parts[part] = parts[part] * 10 + unsigned(text[i] - '0');
            ++i;
        }
        if (i == start || parts[part] > 0xFFFF)
            return std::nullopt;
    }
    if (i < text.size() && (text[i] >= '0' && text[i] <= '9'))
        return std::nullopt;
    return QStringLiteral("%1.%2.%3 build %4").arg(parts[0]).arg(parts[1]).arg(parts[2]).arg(parts[3]);
}

} // namespace

QString GetFileVersionText(const QString &fileName)
{
    // Only regular files: a device or pipe could be read for ever.
    if (!QFileInfo(fileName).isFile())
        return QString();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QString();

    // A marker may straddle two chunks: the tail that could start one is carried over.
    constexpr qsizetype overlap = kPrefixLength + kLongestVersion + 1;
    QByteArray window;
    for (;;) {
        const QByteArray chunk = file.read(kChunkSize);
        if (file.error() != QFileDevice::NoError)
            return QString();
        const bool atEnd = chunk.isEmpty();
        window += chunk;
        const qsizetype decidable = atEnd ? window.size() : window.size() - overlap;
        for (qsizetype at = window.indexOf(markerPrefix()); at >= 0 && at < decidable;
             at = window.indexOf(markerPrefix(), at + 1)) {
            const QByteArrayView rest = QByteArrayView(window).sliced(at + kPrefixLength);
            if (const auto version = parseVersion(rest))
                return *version;
        }
        if (atEnd)
            return QString();
        if (window.size() > overlap)
            window = window.right(overlap);
    }
}

QString GetAppVersion()
{
    return GetFileVersionText(QCoreApplication::applicationFilePath());
}

} // namespace quenvaris::runtime
