#pragma once

#include "platform/script/CodeInsight.h"

#include <QListView>

namespace quenvaris::platform {

class CompletionModel;

// The list of names code completion offers, in a window of its own under the word being typed.
// It never takes the focus: the editor keeps the keys and hands it those that move the choice.
class CompletionPopup : public QListView
{
    Q_OBJECT
public:
    explicit CompletionPopup(QWidget *editor);

    void setEntries(const QList<script::InsightEntry> &entries);
    // Offers the names starting with `prefix`, the first chosen; answers whether there is one.
    bool narrow(const QString &prefix);
    QStringList shownNames() const;
    QString chosenName() const;
    // Up, Down, PageUp, PageDown, Home and End move the choice; answers whether `key` is one.
    bool moveChoice(Qt::Key key);
    // Shows the list under `word` (global coordinates: the word's start and the line's height),
    // above it where the screen ends below.
    void showUnder(const QRect &word);

signals:
    void nameInserted(const QString &name);

private:
    int textMargin() const;

    CompletionModel *m_model;
    int m_width = 0;
};

} // namespace quenvaris::platform
