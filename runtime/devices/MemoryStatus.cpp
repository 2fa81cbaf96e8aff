/*
 * Supplies physical memory figures from a replaceable provider or, when none is set, from
 * /proc/meminfo. The provider is a global guarded by a mutex. currentMemoryStatus copies it under
 * the lock and calls it outside the lock, so a slow provider does not hold up
 * setMemoryStatusProvider.
 */
#include "MemoryStatus.h"

#include <QByteArray>
#include <QFile>

#include <mutex>

namespace quenvaris::runtime {

namespace {

std::mutex g_providerLock;
MemoryStatusProvider g_provider;

// "MemTotal:       16314248 kB"
bool readKibibytes(const QByteArray &line, const char *key, quint64 &bytes)
{
    // Sets bytes only when the number parses, so a missing field stays 0. "MemTotal: 16314248 kB"
    // gives 16314248 * 1024 = 16705789952 bytes.
    if (!line.startsWith(key))
        return false;
    QByteArray number = line.mid(qstrlen(key)).trimmed();
    // A value without " kB" is taken as bytes.
    const bool inKib = number.endsWith(" kB");
    if (inKib)
        number.chop(3);
    bool ok = false;
    const quint64 value = number.trimmed().toULongLong(&ok);
    if (ok)
        bytes = inKib ? value * 1024 : value;
    return ok;
}

} // namespace

MemoryStatus readProcMemInfo()
{
    MemoryStatus status;
    QFile file(QStringLiteral("/proc/meminfo"));
    if (!file.open(QIODevice::ReadOnly))
        return status;
    // /proc files report no size, so atEnd() is no guide: read to the end of the data.
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray &line : lines) {
        readKibibytes(line, "MemTotal:", status.totalPhys);
        readKibibytes(line, "MemAvailable:", status.availPhys);
    }
    return status;
}

void setMemoryStatusProvider(MemoryStatusProvider provider)
{
    std::lock_guard lock(g_providerLock);
    g_provider = std::move(provider);
}

MemoryStatus currentMemoryStatus()
{
    MemoryStatusProvider provider;
    {
        std::lock_guard lock(g_providerLock);
        provider = g_provider;
    }
    return provider ? provider() : readProcMemInfo();
}

} // namespace quenvaris::runtime
