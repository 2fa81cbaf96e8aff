#pragma once

#include <QObject>
#include <QString>

namespace quenvaris::platform::script {

// The object a script handler sees as E in "on E: Exception do", and that
// Exception.Create('...') makes for a raise.
// True when an exception of class `className` is caught by "on E: ancestor do": the class
// itself, Exception, and the families of the math and the integer errors.
bool exceptionInherits(const QString &className, const QString &ancestor);

class ExceptionObject : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Message READ message WRITE setMessage)
    Q_PROPERTY(QString ClassName READ exceptionClass)

public:
    ExceptionObject(const QString &className, const QString &message, QObject *parent = nullptr)
        : QObject(parent)
        , m_class(className)
        , m_message(message)
    {}

    QString message() const { return m_message; }
    void setMessage(const QString &message) { m_message = message; }
    QString exceptionClass() const { return m_class; }

private:
    QString m_class;
    QString m_message;
};

} // namespace quenvaris::platform::script
