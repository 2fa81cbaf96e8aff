#pragma once

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace quenvaris::runtime {

// The broker editor: host name and port together, or one of the preset brokers on this
// machine (a click fills them in, a double-click also closes with OK).
class TMQTTBrokerHostNamePropertyEditorForm : public QDialog
{
    Q_OBJECT

public:
    explicit TMQTTBrokerHostNamePropertyEditorForm(QWidget *parent = nullptr);

    QString MQTTBrokerHostName() const;
    void SetMQTTBrokerHostName(const QString &value);
    // Throws std::runtime_error when the port text is no port number.
    int MQTTBrokerHostPort() const;
    void SetMQTTBrokerHostPort(int value);

    // The host names of the presets, in the order they are shown.
    static QStringList presetHosts();
    QToolButton *preset(int index) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void choosePreset(int index);

    QGroupBox *GroupBox1;
    QLineEdit *lbledHostName;
    QLineEdit *lbledPort;
    QGroupBox *GroupBox2;
    QList<QToolButton *> m_presets;
    QPushButton *Button1;
    QPushButton *Button2;
};

} // namespace quenvaris::runtime
