#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace quenvaris::runtime {

class TMyMQTTDevice;
class TTMSMQTTClient;

// The topics editor: the topic lines of an MQTT device, and the discovery of topics on the
// device's broker with a client of its own.
class TfrmMQTTTopics : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmMQTTTopics(TMyMQTTDevice *device, QWidget *parent = nullptr);
    ~TfrmMQTTTopics() override;

    QStringList Strings() const;
    void setStrings(const QStringList &lines);
    TTMSMQTTClient *discoveryClient() const { return fMQTTComponent; }

    // OK takes the lines without blank lines and the blanks around each topic; a topic listed
    // twice or no valid topic filter is said, and the editor stays open.
    void accept() override;
    void done(int result) override;
    // What makes the text no MQTT topic filter, or nothing.
    static QString topicFilterProblem(const QString &topic);

private:
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void btnClearClick();
    void redStringsChange();
    void DoConnectedStatusChanged(bool connected, int status);
    void DoPublishReceived(const QString &topic);
    void showError(const QString &text);

    TTMSMQTTClient *fMQTTComponent;
    QLabel *lblCount;
    QLabel *Label1;
    QPlainTextEdit *redStrings;
    QPushButton *Button1;
    QLineEdit *edFilter;
    QListWidget *lstb_filter_topics;
    QPushButton *Button2;
    QPushButton *Button3;
    QPushButton *btnClear;
    QPushButton *btnOK;
    QPushButton *btnCancel;
};

} // namespace quenvaris::runtime
