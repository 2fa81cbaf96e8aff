#pragma once

#include <QDialog>

class QLineEdit;

namespace quenvaris::runtime {

// The group form: a group's name and update rate, confirmed with Ok or dropped with Cancel.
class TGroupEditorForm : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString NewGroupName READ NewGroupName WRITE SetNewGroupName)
    Q_PROPERTY(int NewUpdateGroupRate READ NewUpdateGroupRate WRITE SetNewUpdateGroupRate)

public:
    explicit TGroupEditorForm(QWidget *parent = nullptr);

    QString NewGroupName() const;
    void SetNewGroupName(const QString &value);
    // The rate text as a whole number; throws std::invalid_argument with the platform's
    // message when it is not one.
    int NewUpdateGroupRate() const;
    void SetNewUpdateGroupRate(int value);

    // The names of the device's other groups, which this group cannot take.
    void setTakenNames(const QStringList &names) { m_takenNames = names; }
    // Ok takes a name that is not empty (surrounding blanks dropped) nor another group's, and a
    // rate that is not negative; otherwise it says what is wrong and the form stays open.
    void accept() override;

    QLineEdit *edGroupName;
    QLineEdit *edGroupRate;

private:
    QStringList m_takenNames;
};

} // namespace quenvaris::runtime
