#pragma once

#include "platform/script/CodeInsight.h"

#include <QAbstractListModel>
#include <QStringList>

namespace quenvaris::platform {

// The names code completion offers at one place, each once whatever its case, in the order of
// their case-folded spelling; the rows are those starting with the word typed so far.
class CompletionModel : public QAbstractListModel
{
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    void setEntries(const QList<script::InsightEntry> &entries);
    // Shows the names starting with `prefix` (any case); answers whether there is one.
    bool narrow(const QString &prefix);

    QStringList shownNames() const { return m_names.mid(m_first, m_count); }
    QString nameAt(int row) const;
    // The longest of all the names, shown or not.
    QString longestName() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QStringList m_names;
    QStringList m_foldedNames;
    qsizetype m_first = 0;
    qsizetype m_count = 0;
};

} // namespace quenvaris::platform
