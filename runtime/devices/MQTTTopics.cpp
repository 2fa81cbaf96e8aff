/*
 * Keeps the topic lines, their states and a text-to-index map in parallel, all guarded by one
 * mutex. SetStrings rebuilds the states line by line, reusing the old state of any line text that
 * stays.
 */
#include "MQTTTopics.h"

#include "platform/variant/OleDate.h"

namespace quenvaris::runtime {

QStringList TMQTTTopics::Strings() const
{
    std::lock_guard lock(m_lock);
    return m_lines;
}

int TMQTTTopics::Count() const
{
    std::lock_guard lock(m_lock);
    return int(m_lines.size());
}

void TMQTTTopics::SetStrings(const QStringList &lines)
{
    std::lock_guard lock(m_lock);
    std::vector<TItemValue> records;
    records.reserve(size_t(lines.size()));
    QHash<QString, int> index;
    for (int i = 0; i < lines.size(); ++i) {
        const int old = m_index.value(lines[i], -1);
        if (old >= 0) {
            records.push_back(m_records[size_t(old)]);
        } else {
            TItemValue fresh;
            // A new line starts with the default state, stamped with the current time.
            fresh.TimeStamp = platform::oleNow();
            records.push_back(fresh);
        }
        // A repeated line keeps its first index, so for the lines "a", "b", "a" the map gives 0
        // for "a".
        index.insert(lines[i], index.value(lines[i], i));
    }
    m_lines = lines;
    m_records = std::move(records);
    m_index = std::move(index);
}

void TMQTTTopics::resetLocked()
{
    const double now = platform::oleNow();
    for (TItemValue &record : m_records) {
        record = TItemValue();
        record.TimeStamp = now;
    }
}

} // namespace quenvaris::runtime
