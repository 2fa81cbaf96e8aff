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

    QLineEdit *edGroupName;
    QLineEdit *edGroupRate;
};

} // namespace quenvaris::runtime
