/*
 * Declares the non-modal find and replace window for one TIDEMemo: fields for the searched text
 * and its replacement, case, whole-word and backwards options, replace buttons and a status label;
 * the memo either creates it or switches the mode of the existing one.
 */
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quenvaris::platform {

class TIDEMemo;

// The memo's non-modal find and replace window.
class FindReplaceDialog : public QDialog
{
    Q_OBJECT
public:
    FindReplaceDialog(TIDEMemo *memo, bool replace);
    void setReplaceMode(bool replace);

private:
    void findNext();
    void replaceOne();
    void replaceEverything();
    QRect foundArea() const;
    void moveOffFoundText();

    TIDEMemo *m_memo;
    QLineEdit *m_find;
    QLineEdit *m_replace;
    QLabel *m_replaceLabel;
    QCheckBox *m_case;
    QCheckBox *m_word;
    QCheckBox *m_backwards;
    QPushButton *m_replaceButton;
    QPushButton *m_replaceAllButton;
    QLabel *m_status;
};

} // namespace quenvaris::platform
