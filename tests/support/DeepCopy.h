#pragma once

#include <QByteArray>
#include <QList>

namespace quenvaris::testing {

// Copies that share no buffer with their original, for what a fixture hands across threads.
// Qt's implicit sharing would leave the test and the fixture's thread on one buffer, and Qt
// reads its reference count without ordering when it decides whether a change may be made in
// place: the thread that changes the buffer later is not ordered after the other's reads.
inline QByteArray deepCopy(const QByteArray &bytes)
{
    return QByteArray(bytes.constData(), bytes.size());
}

inline QList<QByteArray> deepCopy(const QList<QByteArray> &list)
{
    QList<QByteArray> copy;
    copy.reserve(list.size());
    for (const QByteArray &bytes : list)
        copy.append(deepCopy(bytes));
    return copy;
}

} // namespace quenvaris::testing
