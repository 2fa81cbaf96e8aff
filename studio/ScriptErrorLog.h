#pragma once

#include <QObject>
#include <QPersistentModelIndex>
#include <QString>

#include <functional>

namespace quenvaris::platform::script {
struct ScriptError;
}

namespace quenvaris::studio {

class TLogTree;

// Errors of the running project's event handlers as error entries of the Timeline: the time,
// "Error", the unit, line and text. The same error again (a handler on a timer) counts on its
// entry instead of adding one per tick; each new error also shows its line.
class ScriptErrorLog : public QObject
{
    Q_OBJECT

public:
    ScriptErrorLog(TLogTree *timeline,
                   std::function<QString()> timeOfDay,
                   QObject *parent = nullptr);

    void report(const platform::script::ScriptError &error);

    // Shows where a new error is (the studio marks the line in the memo).
    std::function<void(const platform::script::ScriptError &error)> OnNewError;

private:
    TLogTree *m_timeline;
    std::function<QString()> m_timeOfDay;
    QPersistentModelIndex m_last;
    QString m_lastText;
    QString m_lastLine;
    int m_count = 0;
};

} // namespace quenvaris::studio
