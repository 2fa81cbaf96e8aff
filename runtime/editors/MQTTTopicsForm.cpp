/*
 * Runs the topics dialog: the left edit holds the topic lines that are returned, and the right
 * list collects topics seen live on the device's broker. Discovery connects the dialog's own MQTT
 * client; its callbacks subscribe with the filter once connected and add each new published topic
 * to the list, and the subscribe button merges that list into the lines. OK checks every line as a
 * topic filter and for duplicates before accepting, and closing the dialog either way disconnects
 * the client. The destructor clears the callbacks so that none of them runs into a form being
 * destroyed.
 */
#include "MQTTTopicsForm.h"

#include "EditorMessages.h"

#include "runtime/devices/MyMQTTDevice.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quenvaris::runtime {

namespace {

const QString kDiscoverCaption = QStringLiteral("Auto discovery MQTT topics");

QPushButton *button(const QString &text, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    // Not auto-default, so Enter in the edits triggers only OK, the one default button.
    b->setAutoDefault(false);
    return b;
}

} // namespace

TfrmMQTTTopics::TfrmMQTTTopics(TMyMQTTDevice *device, QWidget *parent)
    : QDialog(parent)
    , fMQTTComponent(new TTMSMQTTClient(this))
{
    setObjectName(QStringLiteral("frmMQTTTopics"));
    setWindowTitle(QStringLiteral("MQTT Topics Editor"));
    resize(658, 539);

    lblCount = new QLabel(QStringLiteral("0 topics"), this);
    lblCount->setObjectName(QStringLiteral("lblCount"));
    Label1 = new QLabel(QStringLiteral("You can get MQTT topics using auto discovery or add your  "
                                       "items manually in the down edit box - one per line"),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    redStrings = new QPlainTextEdit(this);
    redStrings->setObjectName(QStringLiteral("redStrings"));
    redStrings->setLineWrapMode(QPlainTextEdit::NoWrap);
    redStrings->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    redStrings->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Button1 = button(kDiscoverCaption, "Button1", this);
    edFilter = new QLineEdit(QStringLiteral("#"), this);
    edFilter->setObjectName(QStringLiteral("edFilter"));
    lstb_filter_topics = new QListWidget(this);
    lstb_filter_topics->setObjectName(QStringLiteral("lstb_filter_topics"));
    lstb_filter_topics->setSortingEnabled(true);
    Button2 = button(QStringLiteral("&Clear"), "Button2", this);
    Button3 = button(QStringLiteral("<<-- subscribe"), "Button3", this);
    btnClear = button(QStringLiteral("&Clear"), "btnClear", this);
    btnOK = button(QStringLiteral("OK"), "btnOK", this);
    btnOK->setDefault(true);
    btnCancel = button(QStringLiteral("Cancel"), "btnCancel", this);

    auto *left = new QVBoxLayout;
    left->addWidget(Label1);
    left->addWidget(lblCount);
    left->addWidget(redStrings, 1);
    auto *rightTop = new QHBoxLayout;
    rightTop->addWidget(Button1, 1);
    rightTop->addWidget(Button2);
    auto *right = new QVBoxLayout;
    right->addLayout(rightTop);
    right->addWidget(edFilter);
    right->addWidget(lstb_filter_topics, 1);
    auto *columns = new QHBoxLayout;
    columns->addLayout(left, 3);
    columns->addLayout(right, 2);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(btnClear);
    bottom->addWidget(Button3);
    bottom->addStretch(1);
    bottom->addWidget(btnOK);
    bottom->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addLayout(bottom);

    connect(redStrings, &QPlainTextEdit::textChanged, this, [this] { redStringsChange(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(btnClear, &QPushButton::clicked, this, [this] { btnClearClick(); });
    // OK goes to this class's accept(), which checks the lines before closing; Cancel closes at
    // once.
    connect(btnOK, &QPushButton::clicked, this, &TfrmMQTTTopics::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Only the topic of a received message is used; the other arguments are ignored.
    fMQTTComponent->OnPublishReceived =
        [this](quint16, const QString &topic, const QByteArray &, const QString &) {
            DoPublishReceived(topic);
        };
    fMQTTComponent->OnConnectedStatusChanged = [this](bool connected,
                                                      TTMSMQTTConnectionStatus status) {
        DoConnectedStatusChanged(connected, status);
    };
    fMQTTComponent->OnError = [this](const QString &text) { showError(text); };
    // Without a device the client has no broker host, and discovery stays disabled below because
    // the host name is empty.
    if (device) {
        fMQTTComponent->BrokerHostName = device->BrokerHostName();
        fMQTTComponent->BrokerPort = device->BrokerPort();
    }
    Button1->setEnabled(!fMQTTComponent->BrokerHostName.isEmpty());
}

TfrmMQTTTopics::~TfrmMQTTTopics()
{
    // The callbacks capture this; the client is a child of the form and outlives this body until
    // QObject deletes it, so the callbacks are cleared first.
    fMQTTComponent->OnPublishReceived = nullptr;
    fMQTTComponent->OnConnectedStatusChanged = nullptr;
    fMQTTComponent->OnError = nullptr;
}

QStringList TfrmMQTTTopics::Strings() const
{
    QString text = redStrings->toPlainText();
    // An empty edit gives no lines rather than one empty line, and one trailing newline is dropped
    // so it adds no empty last line: "a\nb\n" gives a and b.
    if (text.isEmpty())
        return {};
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.split(QLatin1Char('\n'));
}

void TfrmMQTTTopics::setStrings(const QStringList &lines)
{
    redStrings->setPlainText(lines.join(QLatin1Char('\n')));
}

void TfrmMQTTTopics::done(int result)
{
    // done() is reached by accept, reject and closing the window alike, so the client is
    // disconnected whichever way the dialog closes.
    if (fMQTTComponent->ConnectionStatus() != csNotConnected)
        fMQTTComponent->Disconnect();
    QDialog::done(result);
}

void TfrmMQTTTopics::Button1Click()
{
    try {
        // The button toggles: not connected starts a connection, connected disconnects, and in any
        // other state a click does nothing.
        switch (fMQTTComponent->ConnectionStatus()) {
        case csNotConnected:
            fMQTTComponent->Connect(true);
            break;
        case csConnected:
            fMQTTComponent->Disconnect();
            break;
        default:
            break;
        }
    } catch (const std::exception &e) {
        // An exception from the client shows in the error box instead of leaving the slot.
        showError(QString::fromUtf8(e.what()));
    }
}

void TfrmMQTTTopics::DoConnectedStatusChanged(bool connected, int status)
{
    // The subscription is made on each connect, with the filter text as it is at that moment; the
    // default "#" takes every topic.
    if (connected) {
        Button1->setText(QStringLiteral("Connected..."));
        try {
            fMQTTComponent->Subscribe(edFilter->text(), qosAtMostOnce);
        } catch (const std::exception &e) {
            showError(QString::fromUtf8(e.what()));
        }
        return;
    }
    // On disconnect the caption goes back to the discovery text, so the next click connects again.
    if (status == csNotConnected)
        Button1->setText(kDiscoverCaption);
    else if (status == csConnecting)
        Button1->setText(QStringLiteral("Connecting"));
}

void TfrmMQTTTopics::DoPublishReceived(const QString &topic)
{
    // Topics differ by letter case as MQTT has it.
    if (lstb_filter_topics->findItems(topic, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty()) {
        lstb_filter_topics->addItem(topic);
        // The count label is refreshed so that its available number follows the list.
        redStringsChange();
    }
}

void TfrmMQTTTopics::Button3Click()
{
    // A topic already among the lines is not added again: two lines of one topic would be two
    // items of one id.
    QStringList lines = Strings();
    for (int i = 0; i < lstb_filter_topics->count(); ++i) {
        const QString topic = lstb_filter_topics->item(i)->text();
        // Both the raw and the trimmed topic are looked for, so a received " a" is not added when
        // "a" is already a line.
        if (!lines.contains(topic) && !lines.contains(topic.trimmed()))
            lines << topic;
    }
    setStrings(lines);
}

void TfrmMQTTTopics::accept()
{
    const QStringList lines = Strings();
    QStringList topics;
    QList<int> lineOf;
    for (int i = 0; i < lines.size(); ++i) {
        // Blank lines and the blanks around a topic are plainly not meant as part of it.
        const QString topic = lines[i].trimmed();
        if (topic.isEmpty())
            continue;
        QString problem = topicFilterProblem(topic);
        // A topic with a filter problem is reported for that problem, not as a duplicate.
        if (const qsizetype first = topics.indexOf(topic); first >= 0 && problem.isEmpty())
            problem = QStringLiteral("is listed twice, on lines %1 and %2")
                          .arg(lineOf[first] + 1)
                          .arg(i + 1);
        if (!problem.isEmpty()) {
            EditorMessages::error()(this,
                                    QStringLiteral("The topic \"%1\" %2.").arg(topic, problem));
            redStrings->setFocus();
            // Returning without QDialog::accept keeps the dialog open so the line can be
            // corrected.
            return;
        }
        topics << topic;
        lineOf << i;
    }
    // The edit is rewritten with the trimmed, non-blank topics, so Strings() afterwards returns
    // exactly what was checked.
    setStrings(topics);
    QDialog::accept();
}

void TfrmMQTTTopics::Button2Click()
{
    lstb_filter_topics->clear();
}

void TfrmMQTTTopics::btnClearClick()
{
    redStrings->clear();
}

void TfrmMQTTTopics::redStringsChange()
{
    // The first count is of the edit's lines, blank ones included; the second is of the topics in
    // the list.
    lblCount->setText(QStringLiteral("%1 topic / %2 available")
                          .arg(Strings().size())
                          .arg(lstb_filter_topics->count()));
}

QString TfrmMQTTTopics::topicFilterProblem(const QString &topic)
{
    // Checks the wildcards level by level: "#" only as the whole last level, "+" only as a whole
    // level. "a/#" and "+/b" pass; "a/#/b", "a#" and "a+/b" fail.
    const QStringList levels = topic.split(QLatin1Char('/'));
    for (qsizetype i = 0; i < levels.size(); ++i) {
        const QString &level = levels[i];
        if (level.contains(QLatin1Char('#'))
            && (level != QLatin1String("#") || i != levels.size() - 1))
            return QStringLiteral("has a \"#\" that is not the whole last level");
        if (level.contains(QLatin1Char('+')) && level != QLatin1String("+"))
            return QStringLiteral("has a \"+\" that is not a whole level");
    }
    // The limit is on the UTF-8 byte length, the most an MQTT string can hold.
    if (topic.toUtf8().size() > 65535)
        return QStringLiteral("is longer than MQTT allows");
    return {};
}

void TfrmMQTTTopics::showError(const QString &text)
{
    // Not modal on its own: the discovery goes on behind it.
    auto *box = new QMessageBox(QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("discoveryError"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

} // namespace quenvaris::runtime
