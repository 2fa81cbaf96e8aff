#pragma once

#include <QWidget>

class QListWidget;

namespace quenvaris::runtime {

class TMemo;

// A small window that lists what code completion offers at the start of the memo's active unit, one
// line per entry. Each window keeps the list of the moment it was first shown.
class TCodeWizardForm : public QWidget
{
    Q_OBJECT
public:
    // Owned by the memo, which frees it; closing only hides it.
    explicit TCodeWizardForm(TMemo *memo);

    QListWidget *ListBox1() const { return m_listBox; }

    // Fills the list: one line per entry, "property Caption: string" or a routine's heading.
    void FormShow();

protected:
    void showEvent(QShowEvent *event) override;

private:
    TMemo *m_memo;
    QListWidget *m_listBox;
    bool m_filled = false;
};

} // namespace quenvaris::runtime
