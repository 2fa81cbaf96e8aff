/*
 * Holds code completion names sorted by their case-folded spelling, with names that differ only in
 * case dropped, and shows a contiguous run of them as list rows. setEntries builds two parallel
 * lists: the names as given and their folded keys. narrow binary-searches the folded keys for the
 * run that starts with a prefix and records it in m_first and m_count. rowCount, data and nameAt
 * read the rows through those two values.
 */
#include "CompletionModel.h"

#include <algorithm>
#include <vector>

namespace quenvaris::platform {

void CompletionModel::setEntries(const QList<script::InsightEntry> &entries)
{
    // Sorting on folded keys compares plain code units: thousands of names in a long unit.
    std::vector<std::pair<QString, qsizetype>> keys;
    keys.reserve(size_t(entries.size()));
    for (qsizetype i = 0; i < entries.size(); ++i)
        keys.emplace_back(entries.at(i).name.toCaseFolded(), i);
    // Stable, so that of names differing only in case the first given is the one offered.
    std::stable_sort(keys.begin(), keys.end(), [](const auto &a, const auto &b) {
        return a.first < b.first;
    });
    beginResetModel();
    m_names.clear();
    m_foldedNames.clear();
    m_names.reserve(qsizetype(keys.size()));
    m_foldedNames.reserve(qsizetype(keys.size()));
    for (const auto &[folded, index] : keys) {
        // Sorting places case variants next to each other, so comparing with the last kept key
        // drops them: of Foo, foo and FOO only the first given stays.
        if (!m_foldedNames.isEmpty() && m_foldedNames.constLast() == folded)
            continue;
        m_foldedNames << folded;
        m_names << entries.at(index).name;
    }
    m_first = 0;
    m_count = m_names.size();
    endResetModel();
}

bool CompletionModel::narrow(const QString &prefix)
{
    const QString folded = prefix.toCaseFolded();
    // All names that start with the prefix sort together from its lower bound, so partition_point
    // finds the end of the run. For example, prefix "ab" over ab, abc and b gives first 0 and
    // count 2.
    const auto begin = std::lower_bound(m_foldedNames.cbegin(), m_foldedNames.cend(), folded);
    const auto end = std::partition_point(begin, m_foldedNames.cend(), [&](const QString &name) {
        return name.startsWith(folded);
    });
    const qsizetype first = begin - m_foldedNames.cbegin();
    const qsizetype count = end - begin;
    // The model is reset only when the run changes, so a keystroke that leaves the same rows keeps
    // the view and its current row.
    if (first != m_first || count != m_count) {
        beginResetModel();
        m_first = first;
        m_count = count;
        endResetModel();
    }
    return m_count > 0;
}

QString CompletionModel::nameAt(int row) const
{
    // row counts from m_first; a row outside the shown run gives an empty string.
    return row >= 0 && row < m_count ? m_names.at(m_first + row) : QString();
}

QString CompletionModel::longestName() const
{
    // The search covers every name, not only the shown run, so the width measured from it does not
    // change as the list narrows.
    const auto longest = std::max_element(m_names.cbegin(),
                                          m_names.cend(),
                                          [](const QString &a, const QString &b) {
                                              return a.size() < b.size();
                                          });
    return longest == m_names.cend() ? QString() : *longest;
}

int CompletionModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_count);
}

QVariant CompletionModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    return nameAt(index.row());
}

} // namespace quenvaris::platform
