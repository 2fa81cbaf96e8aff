#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace quenvaris::testing {

// The Qt warnings printed while it lives (one at a time: it takes over the message handler).
class CollectedWarnings
{
public:
    CollectedWarnings()
        : m_before(qInstallMessageHandler(&CollectedWarnings::collect))
    {
        lines().clear();
    }
    ~CollectedWarnings() { qInstallMessageHandler(m_before); }
    CollectedWarnings(const CollectedWarnings &) = delete;
    CollectedWarnings &operator=(const CollectedWarnings &) = delete;

    // The warnings so far that hold the text.
    QStringList containing(const QString &text) const { return lines().filter(text); }

private:
    static QStringList &lines()
    {
        static QStringList collected;
        return collected;
    }
    static void collect(QtMsgType type, const QMessageLogContext &, const QString &text)
    {
        if (type == QtWarningMsg)
            lines() << text;
    }

    QtMessageHandler m_before;
};

} // namespace quenvaris::testing
