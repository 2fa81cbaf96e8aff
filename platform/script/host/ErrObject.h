#pragma once

#include <QObject>
#include <QString>

namespace quenvaris::platform::script {

class ScriptException;

// The text Basic gives a run-time error, from the same table as Err.Number: "Type mismatch"
// for a value that does not convert, "Subscript out of range" for an index outside the bounds,
// and so on as VB words them; an error VB has no text for keeps its message. Handlers that
// catch the exception object (TRY ... CATCH E) see the exception's own message.
QString basicErrorText(const ScriptException &error);

// Basic's Err: the number and text of the last error that ON ERROR RESUME NEXT skipped.
class ErrObject : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int Number MEMBER m_number)
    Q_PROPERTY(QString Description MEMBER m_description)
    Q_PROPERTY(QString Source MEMBER m_source)

public:
    using QObject::QObject;

    Q_INVOKABLE void Clear();
    // Err.Raise Number[, Source[, Description]]: raises an error that keeps its number.
    Q_INVOKABLE void Raise(int number);
    Q_INVOKABLE void Raise(int number, const QString &source);
    Q_INVOKABLE void Raise(int number, const QString &source, const QString &description);

    // Records an error that was skipped: Basic's number for the exception's class (11 for a
    // division by zero, 9 for an index out of range, ...), or the number Raise gave; Basic's
    // text for it; the unit it happened in as the source, unless Raise named one.
    void take(const ScriptException &error);

private:
    int m_number = 0;
    QString m_description;
    QString m_source;
    int m_raised = 0;
};

} // namespace quenvaris::platform::script
