/*
 * Builds the group dialog: a name field and an update-rate field in a box above Ok and Cancel,
 * with Ok as the default button. The name and rate are read and written as properties through the
 * two edits, and the rate stays text until NewUpdateGroupRate parses it. accept checks the name
 * against the list given to setTakenNames, so the duplicate check covers only names set before Ok
 * is pressed.
 */
#include "GroupEditorForm.h"

#include "EditorMessages.h"
#include "WindowTitle.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace quenvaris::runtime {

TGroupEditorForm::TGroupEditorForm(QWidget *parent)
    : QDialog(parent)
    , edGroupName(new QLineEdit)
    , edGroupRate(new QLineEdit)
{
    setWindowTitle(QStringLiteral("Create a new Item Group"));
    setObjectName(QStringLiteral("GroupEditorForm"));
    auto *box = new QGroupBox(QStringLiteral("Group information"));
    auto *fields = new QFormLayout(box);
    edGroupName->setObjectName(QStringLiteral("edGroupName"));
    edGroupName->setMinimumWidth(121);
    edGroupRate->setObjectName(QStringLiteral("edGroupRate"));
    edGroupRate->setMaximumWidth(66);
    fields->addRow(QStringLiteral("Group name"), edGroupName);
    fields->addRow(QStringLiteral("Group update rate"), edGroupRate);

    auto *buttons = new QDialogButtonBox;
    QPushButton *ok = buttons->addButton(QStringLiteral("Ok"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("Button1"));
    ok->setDefault(true);
    QPushButton *cancel = buttons->addButton(QStringLiteral("Cancel"),
                                             QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("Button2"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addWidget(buttons);
    resize(259, 143);
    widenToShowTitle(this);
}

QString TGroupEditorForm::NewGroupName() const
{
    return edGroupName->text();
}

void TGroupEditorForm::SetNewGroupName(const QString &value)
{
    edGroupName->setText(value);
}

int TGroupEditorForm::NewUpdateGroupRate() const
{
    bool ok = false;
    // The text is trimmed before parsing, so " 250 " gives 250, while empty text or "2.5" sets ok
    // to false.
    const int rate = edGroupRate->text().trimmed().toInt(&ok);
    if (!ok)
        throw std::invalid_argument(
            QStringLiteral("'%1' is not a valid integer value").arg(edGroupRate->text()).toStdString());
    return rate;
}

void TGroupEditorForm::accept()
{
    const QString name = edGroupName->text().trimmed();
    QString problem;
    // Names are compared after trimming and with case, so " Fast " is refused when "Fast" is
    // taken, but "fast" is not.
    if (name.isEmpty())
        problem = QStringLiteral("A group needs a name.");
    else if (m_takenNames.contains(name))
        problem = QStringLiteral("The device already has a group \"%1\".").arg(name);
    bool isNumber = false;
    const int rate = edGroupRate->text().trimmed().toInt(&isNumber);
    // A rate that is no number at all is refused after Ok, when the name is already applied.
    if (problem.isEmpty() && isNumber && rate < 0)
        problem = QStringLiteral("The update rate cannot be negative: %1.").arg(rate);
    if (!problem.isEmpty()) {
        EditorMessages::error()(this, problem);
        (name.isEmpty() || m_takenNames.contains(name) ? edGroupName : edGroupRate)->setFocus();
        return;
    }
    // The trimmed name is written back, so NewGroupName returns it without blanks after Ok.
    edGroupName->setText(name);
    QDialog::accept();
}

void TGroupEditorForm::SetNewUpdateGroupRate(int value)
{
    edGroupRate->setText(QString::number(value));
}

} // namespace quenvaris::runtime
