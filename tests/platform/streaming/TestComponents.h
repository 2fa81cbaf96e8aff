/*
 * Declares Qt meta-object classes whose Q_PROPERTY lines, "Default." and "Type." class infos and
 * STORED flag are what the form reader and writer work with; their getters and setters only hold
 * values. The form and label are widgets that also derive from Component and return themselves
 * from object(). The other classes derive from TComponent, TCollectionItem or plain QObject. A
 * device owns a server with a collection of groups and a settings object, and it refers to an
 * installation and a partner device. formLines, loadedLog and registerTestClasses are helpers for
 * the tests.
 */
#pragma once

#include "platform/core/Collection.h"
#include "platform/core/Component.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringList>
#include <QWidget>

// Small component classes with one property of every kind the form text stores. They live in
// a namespace of their own, as the product's classes do, so that class names are stored
// without it.
namespace streamtest {

using quenvaris::platform::Component;
using quenvaris::platform::TCollection;
using quenvaris::platform::TCollectionItem;
using quenvaris::platform::TComponent;

// A form text of these lines, each ended by CR LF as the writer ends them.
inline QString formLines(const QStringList &lines)
{
    // {"a", "b"} gives "a\r\nb\r\n", and an empty list gives a lone "\r\n".
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// Every loaded() call, as "Name", in call order.
QStringList &loadedLog();

class TTestForm : public QWidget, public Component
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
    Q_PROPERTY(int ClientHeight READ clientHeight WRITE setClientHeight)
    Q_PROPERTY(QStringList SaveProps READ saveProps WRITE setSaveProps)
    Q_PROPERTY(QObject *MainDevice READ mainDevice WRITE setMainDevice)

public:
    // Q_INVOKABLE constructors let the class be built through its meta-object by
    // QMetaObject::newInstance.
    Q_INVOKABLE TTestForm() = default;
    // Returns the widget itself as the QObject behind this component.
    QObject *object() override { return this; }
    void loaded() override;

    QString caption() const { return m_caption; }
    void setCaption(const QString &v) { m_caption = v; }
    int clientHeight() const { return m_clientHeight; }
    void setClientHeight(int v) { m_clientHeight = v; }
    QStringList saveProps() const { return m_saveProps; }
    void setSaveProps(const QStringList &v) { m_saveProps = v; }
    QObject *mainDevice() const { return m_mainDevice; }
    void setMainDevice(QObject *v) { m_mainDevice = v; }

private:
    QString m_caption;
    int m_clientHeight = 0;
    QStringList m_saveProps;
    QObject *m_mainDevice = nullptr;
};

// A control: its position is the widget's own.
class TTestLabel : public QWidget, public Component
{
    Q_OBJECT
    Q_PROPERTY(int Left READ left WRITE setLeft)
    Q_CLASSINFO("Default.Left", "0")
    Q_PROPERTY(int Top READ top WRITE setTop)
    Q_CLASSINFO("Default.Top", "0")
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)

public:
    Q_INVOKABLE TTestLabel() = default;
    QObject *object() override { return this; }
    void loaded() override;

    // Left and Top have no fields of their own: they read x() and y() and write through move(),
    // keeping the other coordinate.
    int left() const { return x(); }
    void setLeft(int v) { move(v, y()); }
    int top() const { return y(); }
    void setTop(int v) { move(x(), v); }
    QString caption() const { return m_caption; }
    void setCaption(const QString &v) { m_caption = v; }

private:
    QString m_caption;
};

// Adds no property, but is a separate class with its own name, registered on its own.
class TTestPanel : public TTestLabel
{
    Q_OBJECT

public:
    Q_INVOKABLE TTestPanel() = default;
};

// A collection item with a Name and a Rate whose declared default is 0.
class TTestGroup : public TCollectionItem
{
    Q_OBJECT
    Q_PROPERTY(QString Name READ name WRITE setName)
    Q_PROPERTY(int Rate READ rate WRITE setRate)
    Q_CLASSINFO("Default.Rate", "0")

public:
    Q_INVOKABLE TTestGroup() = default;
    QString name() const { return m_name; }
    void setName(const QString &v) { m_name = v; }
    int rate() const { return m_rate; }
    void setRate(int v) { m_rate = v; }

private:
    QString m_name;
    int m_rate = 0;
};

// The server object a device owns and streams inline.
class TTestServer : public TComponent
{
    Q_OBJECT
    Q_PROPERTY(int UpdateRate READ updateRate WRITE setUpdateRate)
    Q_CLASSINFO("Default.UpdateRate", "1000")
    Q_PROPERTY(quenvaris::platform::TCollection *Groups READ groups)

public:
    Q_INVOKABLE TTestServer();
    void loaded() override;
    int updateRate() const { return m_updateRate; }
    void setUpdateRate(int v) { m_updateRate = v; }
    TCollection *groups() const { return m_groups; }

private:
    // The initial value 1000 matches the declared default for UpdateRate.
    int m_updateRate = 1000;
    // Created in the constructor with TTestGroup's meta-object and this server as parent.
    TCollection *m_groups;
};

// A persistent object that is no component.
class TTestSettings : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Host READ host WRITE setHost)
    Q_PROPERTY(int Port READ port WRITE setPort)
    Q_CLASSINFO("Default.Port", "0")

public:
    using QObject::QObject;
    QString host() const { return m_host; }
    void setHost(const QString &v) { m_host = v; }
    int port() const { return m_port; }
    void setPort(int v) { m_port = v; }

private:
    QString m_host;
    int m_port = 0;
};

class TTestInstallation : public TComponent
{
    Q_OBJECT

public:
    Q_INVOKABLE TTestInstallation() = default;
    void loaded() override;
};

class TTestDevice : public TComponent
{
    Q_OBJECT

public:
    // Q_ENUM makes the names known to the meta-object, which is why the default for Mode can be
    // written as "mdOn".
    enum TMode { mdOff, mdOn, mdAuto };
    Q_ENUM(TMode)
    enum TOption { opRead = 1, opWrite = 2, opLog = 4 };
    Q_DECLARE_FLAGS(TOptions, TOption)
    Q_FLAG(TOptions)

private:
    // moc reads Q_PROPERTY no matter which access section it stands in.
    Q_PROPERTY(int GUIDSource READ guidSource WRITE setGuidSource)
    Q_PROPERTY(int Rate READ rate WRITE setRate)
    Q_CLASSINFO("Default.Rate", "1000")
    Q_PROPERTY(qint64 Big READ big WRITE setBig)
    Q_CLASSINFO("Default.Big", "0")
    Q_PROPERTY(double Ratio READ ratio WRITE setRatio)
    Q_CLASSINFO("Default.Ratio", "0")
    Q_PROPERTY(float Gain READ gain WRITE setGain)
    Q_CLASSINFO("Default.Gain", "0")
    Q_PROPERTY(double Price READ price WRITE setPrice)
    Q_CLASSINFO("Default.Price", "0")
    Q_CLASSINFO("Type.Price", "Currency")
    Q_PROPERTY(QDateTime Stamp READ stamp WRITE setStamp)
    Q_PROPERTY(bool Active READ active WRITE setActive)
    Q_CLASSINFO("Default.Active", "False")
    Q_PROPERTY(TMode Mode READ mode WRITE setMode)
    Q_CLASSINFO("Default.Mode", "mdOn")
    Q_PROPERTY(TOptions Options READ options WRITE setOptions)
    Q_CLASSINFO("Default.Options", "[opRead]")
    Q_PROPERTY(QString Text READ text WRITE setText)
    Q_PROPERTY(QStringList Lines READ lines WRITE setLines)
    Q_PROPERTY(QByteArray Data READ data WRITE setData)
    Q_PROPERTY(QString Secret READ secret WRITE setSecret STORED false)
    Q_PROPERTY(streamtest::TTestServer *OPCServer READ opcServer)
    Q_PROPERTY(streamtest::TTestSettings *Settings READ settings)
    Q_PROPERTY(streamtest::TTestInstallation *MyInstallation READ installation WRITE
                   setInstallation)
    Q_PROPERTY(streamtest::TTestDevice *Partner READ partner WRITE setPartner)

public:
    Q_INVOKABLE TTestDevice();
    void loaded() override;

    int guidSource() const { return m_guidSource; }
    void setGuidSource(int v) { m_guidSource = v; }
    int rate() const { return m_rate; }
    void setRate(int v) { m_rate = v; }
    qint64 big() const { return m_big; }
    void setBig(qint64 v) { m_big = v; }
    double ratio() const { return m_ratio; }
    void setRatio(double v) { m_ratio = v; }
    float gain() const { return m_gain; }
    void setGain(float v) { m_gain = v; }
    double price() const { return m_price; }
    void setPrice(double v) { m_price = v; }
    QDateTime stamp() const { return m_stamp; }
    void setStamp(const QDateTime &v) { m_stamp = v; }
    bool active() const { return m_active; }
    void setActive(bool v) { m_active = v; }
    TMode mode() const { return m_mode; }
    void setMode(TMode v) { m_mode = v; }
    TOptions options() const { return m_options; }
    void setOptions(TOptions v) { m_options = v; }
    QString text() const { return m_text; }
    void setText(const QString &v) { m_text = v; }
    QStringList lines() const { return m_lines; }
    void setLines(const QStringList &v) { m_lines = v; }
    QByteArray data() const { return m_data; }
    void setData(const QByteArray &v) { m_data = v; }
    QString secret() const { return m_secret; }
    void setSecret(const QString &v) { m_secret = v; }
    TTestServer *opcServer() const { return m_server; }
    TTestSettings *settings() const { return m_settings; }
    TTestInstallation *installation() const { return m_installation; }
    void setInstallation(TTestInstallation *v) { m_installation = v; }
    TTestDevice *partner() const { return m_partner; }
    void setPartner(TTestDevice *v) { m_partner = v; }

private:
    int m_guidSource = 0;
    // Each initial value matches its declared default, as m_mode does with mdOn and m_options with
    // [opRead].
    int m_rate = 1000;
    qint64 m_big = 0;
    double m_ratio = 0;
    float m_gain = 0;
    double m_price = 0;
    // Stamp has no "Default." class info; this is only its initial value.
    QDateTime m_stamp = QDateTime(QDate(1899, 12, 30), QTime(0, 0));
    bool m_active = false;
    TMode m_mode = mdOn;
    TOptions m_options = opRead;
    QString m_text;
    QStringList m_lines;
    QByteArray m_data;
    QString m_secret;
    // Set in the constructor body through createComponent, while m_settings is set in the
    // initializer list.
    TTestServer *m_server;
    TTestSettings *m_settings;
    TTestInstallation *m_installation = nullptr;
    TTestDevice *m_partner = nullptr;
};

// Lets TOption values be combined with | into a TOptions value.
Q_DECLARE_OPERATORS_FOR_FLAGS(TTestDevice::TOptions)

// A setter that refuses, as a component may for a value out of its range.
class TTestStrict : public TComponent
{
    Q_OBJECT
    Q_PROPERTY(int Level READ level WRITE setLevel)

public:
    Q_INVOKABLE TTestStrict() = default;
    int level() const { return m_level; }
    // Defined out of line; throws ComponentError for any value above 10.
    void setLevel(int v);

private:
    int m_level = 0;
};

// A component that cannot start: its loaded() fails.
class TTestFailingLoad : public TComponent
{
    Q_OBJECT

public:
    Q_INVOKABLE TTestFailingLoad() = default;
    // Throws ComponentError after calling the base loaded().
    void loaded() override;
};

// Registers every class above once.
void registerTestClasses();

} // namespace streamtest
