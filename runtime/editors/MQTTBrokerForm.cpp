/*
 * Builds the broker dialog: a Custom box with host and port edits, a Predefined box with one tool
 * button per host from presetHosts(), and OK and Cancel. A preset button's click calls
 * choosePreset() with its index, which writes that host and port 1883 into the edits. An event
 * filter on the same buttons turns a double-click into choosePreset() followed by a click on OK.
 * The two edits are the dialog's only state: the getters read them back, and the port getter
 * checks the text only when it is read.
 */
#include "MQTTBrokerForm.h"

#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace quenvaris::runtime {

namespace {

// A broker drawn as a hub with three spokes.
QIcon brokerPicture()
{
    // The icon is drawn on a transparent 48 by 48 pixmap, the same size the preset buttons show
    // their icon at.
    QPixmap picture(48, 48);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x3b, 0x6e, 0xa5), 3));
    const QPointF hub(24, 24);
    for (const QPointF end : {QPointF(8, 10), QPointF(40, 10), QPointF(24, 42)}) {
        painter.drawLine(hub, end);
        // The light brush is set for each end circle and then replaced for the hub, which is drawn
        // last, over the point where the spokes meet.
        painter.setBrush(QColor(0x9c, 0xc3, 0xe6));
        painter.drawEllipse(end, 5, 5);
    }
    painter.setBrush(QColor(0x3b, 0x6e, 0xa5));
    painter.drawEllipse(hub, 8, 8);
    return QIcon(picture);
}

} // namespace

TMQTTBrokerHostNamePropertyEditorForm::TMQTTBrokerHostNamePropertyEditorForm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("MQTTBrokerHostNamePropertyEditorForm"));
    setWindowTitle(QStringLiteral("MQTT Broker property editor"));
    resize(487, 387);

    GroupBox1 = new QGroupBox(QStringLiteral("Custom"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    lbledHostName = new QLineEdit(GroupBox1);
    lbledHostName->setObjectName(QStringLiteral("lbledHostName"));
    lbledPort = new QLineEdit(GroupBox1);
    lbledPort->setObjectName(QStringLiteral("lbledPort"));
    auto *custom = new QFormLayout(GroupBox1);
    custom->addRow(QStringLiteral("Host name"), lbledHostName);
    custom->addRow(QStringLiteral("Port"), lbledPort);

    GroupBox2 = new QGroupBox(QStringLiteral("Predefined"), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    // Auto fill with a white Window colour gives the preset box a white background instead of the
    // dialog's own.
    GroupBox2->setAutoFillBackground(true);
    QPalette white = GroupBox2->palette();
    white.setColor(QPalette::Window, Qt::white);
    GroupBox2->setPalette(white);
    auto *presets = new QHBoxLayout(GroupBox2);
    const QIcon picture = brokerPicture();
    const QStringList hosts = presetHosts();
    for (int i = 0; i < hosts.size(); ++i) {
        auto *preset = new QToolButton(GroupBox2);
        // Names count from 1, so the buttons are predefined1, predefined2 and so on.
        preset->setObjectName(QStringLiteral("predefined%1").arg(i + 1));
        preset->setIcon(picture);
        preset->setIconSize(QSize(48, 48));
        // The port shown under each host is the same 1883 that choosePreset() writes into the port
        // edit.
        preset->setText(hosts[i] + QStringLiteral("\n1883"));
        preset->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        preset->setAutoRaise(true);
        preset->setMinimumSize(140, 110);
        // The dialog filters each preset button's events so that eventFilter() can catch its
        // double-click.
        preset->installEventFilter(this);
        // The index is captured by value, so each button chooses its own preset.
        connect(preset, &QToolButton::clicked, this, [this, i] { choosePreset(i); });
        presets->addWidget(preset);
        m_presets << preset;
    }
    presets->addStretch(1);

    Button1 = new QPushButton(QStringLiteral("Ok"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("Cancel"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addWidget(GroupBox2, 1);
    layout->addLayout(buttons);
}

QStringList TMQTTBrokerHostNamePropertyEditorForm::presetHosts()
{
    // Brokers on this machine only: the studio offers no broker of others.
    return {QStringLiteral("localhost"), QStringLiteral("127.0.0.1")};
}

QToolButton *TMQTTBrokerHostNamePropertyEditorForm::preset(int index) const
{
    // QList::value gives nullptr for an index outside the presets instead of failing.
    return m_presets.value(index);
}

QString TMQTTBrokerHostNamePropertyEditorForm::MQTTBrokerHostName() const
{
    return lbledHostName->text();
}

void TMQTTBrokerHostNamePropertyEditorForm::SetMQTTBrokerHostName(const QString &value)
{
    lbledHostName->setText(value);
}

int TMQTTBrokerHostNamePropertyEditorForm::MQTTBrokerHostPort() const
{
    bool ok = false;
    // Blanks around the number are ignored: "8080 " gives 8080, while "abc", "0" or "70000" throw.
    const int port = lbledPort->text().trimmed().toInt(&ok, 10);
    if (!ok || port < 1 || port > 65535)
        throw std::runtime_error(QStringLiteral("'%1' is not a valid port number")
                                     .arg(lbledPort->text())
                                     .toStdString());
    return port;
}

void TMQTTBrokerHostNamePropertyEditorForm::SetMQTTBrokerHostPort(int value)
{
    lbledPort->setText(QString::number(value));
}

void TMQTTBrokerHostNamePropertyEditorForm::choosePreset(int index)
{
    // An index outside the presets gives an empty host name through QList::value.
    lbledHostName->setText(presetHosts().value(index));
    lbledPort->setText(QStringLiteral("1883"));
}

bool TMQTTBrokerHostNamePropertyEditorForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        // qobject_cast gives nullptr for anything that is not a tool button, and indexOf then
        // gives -1, so double-clicks on other watched objects go on to the base filter.
        const int index = m_presets.indexOf(qobject_cast<QToolButton *>(watched));
        if (index >= 0) {
            choosePreset(index);
            // The click reaches accept() through the connection made in the constructor, so the
            // dialog closes as accepted with the preset already filled in.
            Button1->click();
            // Returning true keeps the double-click from reaching the button itself.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace quenvaris::runtime
