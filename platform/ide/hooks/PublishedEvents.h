#pragma once

#include "platform/ide/project/ScriptLanguage.h"

#include <QList>
#include <QMetaObject>
#include <QString>


namespace quenvaris::platform {

// An event that a class publishes, with the parameters its handlers take, written in the Pascal
// form ("Sender: TObject; var Action: TCloseAction").
struct PublishedEvent
{
    QString name;
    QString parameters = QStringLiteral("Sender: TObject");
};

// Events are declared per class once at start-up; a class publishes its own and its ancestors'
// events.
void registerPublishedEvents(const QMetaObject *meta, const QList<PublishedEvent> &events);
// By name, sorted ignoring case.
QList<PublishedEvent> publishedEvents(const QMetaObject *meta);

// The script routine bound to an event of an object (a form keeps its own in SaveEvents).
QString eventHandlerOf(const QObject *object, const QString &event);
void setEventHandlerOf(QObject *object, const QString &event, const QString &routine);

// One parameter of a parameter list in either dialect's form ("Sender: TObject; var Key: Char",
// "Sender, BYREF Action AS Integer"): passed by reference or not, and its type when written.
struct ParameterShape
{
    bool byReference = false;
    QString type;
};
QList<ParameterShape> parameterShapes(const QString &parameters);
int parameterCount(const QString &parameters);
// A routine can handle an event when it takes as many parameters, each passed the same way and of
// the same type where both name one.
bool routineFitsEvent(const QString &eventParameters, const QString &routineParameters);
// The parameter list of a routine heading as code insight writes it, between its brackets.
QString headingParameters(const QString &heading);

// An empty handler routine in the unit's dialect, ending with a line end.
QString handlerStub(TScriptLanguage language, const QString &routine, const QString &parameters,
                    const QString &lineEnd);
// The unit text with the stub placed before the Pascal main block (or at the end); *line receives
// the 1-based line of the stub's empty body line.
QString insertHandlerStub(const QString &unitText, TScriptLanguage language, const QString &routine,
                          const QString &parameters, int *line);

} // namespace quenvaris::platform
