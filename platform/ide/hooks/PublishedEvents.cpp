/*
 * Keeps a registry of the events each class publishes and the binding of events to script
 * routines, and handles parameter lists and handler text for both script dialects. Events
 * registered for a class and its ancestors are merged by name, and the nearest class wins.
 * Bindings go to a form's SaveEvents lines or to the component itself. Parameter lists are reduced
 * to shapes so a routine can be matched against an event. Handler stubs are generated, inserted
 * into unit text, and the line of their body is reported back.
 */
#include "PublishedEvents.h"

#include "platform/core/Component.h"
#include "platform/ide/project/ScriptFormBase.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace quenvaris::platform {

namespace {

// A function-local static, made on first use, maps each class to the events registered directly
// for it; an ancestor's events stay under the ancestor's own entry.
QHash<const QMetaObject *, QList<PublishedEvent>> &eventRegistry()
{
    static QHash<const QMetaObject *, QList<PublishedEvent>> registry;
    return registry;
}

QString saveEventsEntry(const TScriptForm *form, const QString &event)
{
    // SaveEvents holds "Event=Routine" lines. The key before the first '=' is matched ignoring
    // case and surrounding blanks, lines without '=' or with nothing before it are skipped, and
    // the first match wins.
    for (const QString &line : form->SaveEvents()) {
        const int eq = line.indexOf(u'=');
        if (eq > 0 && line.left(eq).trimmed().compare(event, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1).trimmed();
    }
    return {};
}

void setSaveEventsEntry(TScriptForm *form, const QString &event, const QString &routine)
{
    QStringList lines = form->SaveEvents();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int eq = lines.at(i).indexOf(u'=');
        if (eq > 0 && lines.at(i).left(eq).trimmed().compare(event, Qt::CaseInsensitive) == 0) {
            // An empty routine removes the line; otherwise the line is rewritten with the event
            // spelt as passed in.
            if (routine.isEmpty())
                lines.removeAt(i);
            else
                lines[i] = event + u'=' + routine;
            form->setSaveEvents(lines);
            return;
        }
    }
    // An event not yet listed is appended only when a routine is given, so unbinding an absent
    // event leaves SaveEvents as it was.
    if (!routine.isEmpty())
        form->setSaveEvents(lines << event + u'=' + routine);
}

// Whether the "begin" on that line opens a routine's body: going back over declarations, a
// routine heading comes before the end of anything else.
bool beginsRoutineBody(const QStringList &lines, qsizetype beginLine)
{
    static const QRegularExpression heading(
        QStringLiteral("^(procedure|function|constructor|destructor)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression blockEnd(QStringLiteral("^(end|uses|implementation)\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    // Walks up from the line above the begin. "end", "uses" or "implementation" at a line's start
    // means the begin follows some other block. Reaching the top without a heading also answers
    // false.
    for (qsizetype i = beginLine - 1; i >= 0; --i) {
        const QString line = lines.at(i).trimmed();
        if (heading.match(line).hasMatch())
            return true;
        if (blockEnd.match(line).hasMatch())
            return false;
    }
    return false;
}

} // namespace

void registerPublishedEvents(const QMetaObject *meta, const QList<PublishedEvent> &events)
{
    // operator[] creates the class's list on first registration. A later event with the same name,
    // ignoring case, replaces the earlier one and moves to the end, so registering an event twice
    // keeps one entry.
    QList<PublishedEvent> &entries = eventRegistry()[meta];
    for (const PublishedEvent &event : events) {
        auto same = [&](const PublishedEvent &e) {
            return e.name.compare(event.name, Qt::CaseInsensitive) == 0;
        };
        entries.erase(std::remove_if(entries.begin(), entries.end(), same), entries.end());
        entries << event;
    }
}

QList<PublishedEvent> publishedEvents(const QMetaObject *meta)
{
    QList<PublishedEvent> result;
    // Walks from the class to its root. The class comes before its ancestors and a name already
    // taken is skipped, so a class's own registration hides an ancestor's event of that name. A
    // null meta gives an empty list.
    for (; meta; meta = meta->superClass()) {
        for (const PublishedEvent &event : eventRegistry().value(meta)) {
            const bool known = std::any_of(result.begin(), result.end(), [&](const auto &e) {
                return e.name.compare(event.name, Qt::CaseInsensitive) == 0;
            });
            if (!known)
                result << event;
        }
    }
    // Sorting by name ignoring case makes the order independent of where in the hierarchy each
    // event was registered.
    std::sort(result.begin(), result.end(), [](const auto &a, const auto &b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    return result;
}

QString eventHandlerOf(const QObject *object, const QString &event)
{
    // For a form, a non-empty SaveEvents entry wins. An empty one falls back to the component-side
    // binding, but only when the form is also a component.
    const Component *component = Component::fromObject(object);
    if (auto *form = qobject_cast<const TScriptForm *>(object)) {
        // Forms saved by earlier versions may hold their own events as a component does.
        const QString saved = saveEventsEntry(form, event);
        if (!saved.isEmpty() || !component)
            return saved;
    }
    return component ? component->eventHandler(event) : QString();
}

void setEventHandlerOf(QObject *object, const QString &event, const QString &routine)
{
    // A form's binding always goes to SaveEvents, and the component-side binding is cleared, so
    // eventHandlerOf then answers from SaveEvents alone.
    if (auto *form = qobject_cast<TScriptForm *>(object)) {
        setSaveEventsEntry(form, event, routine);
        // Nothing left where earlier versions put it, to be read instead.
        static_cast<Component *>(form)->setEventHandler(event, QString());
        return;
    }
    // Any other object binds through its Component; an object that has none is left unchanged.
    if (Component *component = Component::fromObject(object))
        component->setEventHandler(event, routine);
}

QList<ParameterShape> parameterShapes(const QString &parameters)
{
    QList<ParameterShape> shapes;
    // Each ';' group is one or more names sharing a mode and type. "Sender: TObject; var Key:
    // Char" gives (by value, TObject) and (by reference, Char). "Sender, BYREF Action AS Integer"
    // gives (by value, no type) and (by reference, Integer).
    for (const QString &group : parameters.split(u';', Qt::SkipEmptyParts)) {
        // Pascal: "var A, B: Integer"; Basic: "BYREF A AS Integer, B".
        const qsizetype colon = group.indexOf(u':');
        const QString type = colon >= 0 ? group.mid(colon + 1).trimmed() : QString();
        QString names = colon >= 0 ? group.left(colon) : group;
        bool groupByRef = false;
        // A leading var or out marks the whole group by reference; const is stripped but stays by
        // value. The prefixes include a trailing blank, so a name such as "Variant" is not read as
        // var.
        for (const QLatin1String mode :
             {QLatin1String("var "), QLatin1String("out "), QLatin1String("const ")}) {
            if (names.trimmed().startsWith(mode, Qt::CaseInsensitive)) {
                groupByRef = mode != QLatin1String("const ");
                names = names.trimmed().mid(mode.size());
            }
        }
        for (QString name : names.split(u',', Qt::SkipEmptyParts)) {
            name = name.trimmed();
            if (name.isEmpty())
                continue;
            ParameterShape shape{groupByRef, type};
            // Basic marks by-reference per name, and its type follows " AS " with blanks around
            // it, overriding any group type.
            if (name.startsWith(QLatin1String("BYREF "), Qt::CaseInsensitive))
                shape.byReference = true;
            const qsizetype as = name.indexOf(QLatin1String(" AS "), 0, Qt::CaseInsensitive);
            if (as >= 0)
                shape.type = name.mid(as + 4).trimmed();
            shapes << shape;
        }
    }
    return shapes;
}

int parameterCount(const QString &parameters)
{
    // Counts names, not groups: "A, B: Integer" counts 2.
    return int(parameterShapes(parameters).size());
}

bool routineFitsEvent(const QString &eventParameters, const QString &routineParameters)
{
    const QList<ParameterShape> wanted = parameterShapes(eventParameters);
    const QList<ParameterShape> given = parameterShapes(routineParameters);
    if (wanted.size() != given.size())
        return false;
    // Names never matter; only position, mode and type do. Types are compared ignoring case, so
    // "Sender: TObject" fits "S: tobject".
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        if (wanted.at(i).byReference != given.at(i).byReference)
            return false;
        // An untyped parameter (Basic) takes any value.
        if (!wanted.at(i).type.isEmpty() && !given.at(i).type.isEmpty()
            && wanted.at(i).type.compare(given.at(i).type, Qt::CaseInsensitive) != 0)
            return false;
    }
    return true;
}

QString headingParameters(const QString &heading)
{
    // Takes the text between the first '(' and the last ')'. A heading without brackets, or with
    // ')' before '(', gives an empty text, as does "()".
    const qsizetype open = heading.indexOf(u'(');
    const qsizetype close = heading.lastIndexOf(u')');
    if (open < 0 || close < open)
        return {};
    return heading.mid(open + 1, close - open - 1);
}

QString handlerStub(TScriptLanguage language, const QString &routine, const QString &parameters,
                    const QString &lineEnd)
{
    // The body's line is indented already: the caret waits there for the first statement.
    const QString body = QStringLiteral("  ") + lineEnd;
    // For routine Button1Click with "Sender: TObject", Pascal gives four lines: "procedure
    // Button1Click(Sender: TObject);", "begin", the two-blank body and "end;".
    if (language == slPascal)
        return QStringLiteral("procedure %1(%2);").arg(routine, parameters) + lineEnd
               + QStringLiteral("begin") + lineEnd + body + QStringLiteral("end;") + lineEnd;
    // Basic takes the names alone; a var parameter is BYREF.
    QStringList names;
    // The Pascal list is rewritten for Basic. Types are dropped, names are kept, and var or out
    // names get BYREF: "Sender: TObject; var Action: TCloseAction" becomes "Sender, BYREF Action".
    for (const QString &group : parameters.split(u';', Qt::SkipEmptyParts)) {
        QString declared = group.section(u':', 0, 0).trimmed();
        bool byRef = false;
        for (const QLatin1String mode :
             {QLatin1String("var "), QLatin1String("out "), QLatin1String("const ")}) {
            if (declared.startsWith(mode, Qt::CaseInsensitive)) {
                byRef = mode != QLatin1String("const ");
                declared = declared.mid(mode.size()).trimmed();
            }
        }
        for (const QString &name : declared.split(u',', Qt::SkipEmptyParts))
            names << (byRef ? QStringLiteral("BYREF ") : QString()) + name.trimmed();
    }
    return QStringLiteral("SUB %1(%2)").arg(routine, names.join(QStringLiteral(", "))) + lineEnd
           + body + QStringLiteral("END SUB") + lineEnd;
}

QString insertHandlerStub(const QString &unitText, TScriptLanguage language, const QString &routine,
                          const QString &parameters, int *line)
{
    // The unit's line end is CRLF as soon as one appears anywhere, else LF, so the stub matches
    // the text it goes into.
    const QString lineEnd = unitText.contains(QLatin1String("\r\n")) ? QStringLiteral("\r\n")
                                                                     : QStringLiteral("\n");
    // The extra line end leaves a blank line after the stub.
    const QString stub = handlerStub(language, routine, parameters, lineEnd) + lineEnd;
    QStringList lines = unitText.split(lineEnd);
    qsizetype at = -1;
    if (language == slPascal) {
        // The main block is the last "begin" written at the start of a line, unless that
        // begin is a routine's own (a unit without main block).
        static const QRegularExpression mainBegin(QStringLiteral("^begin\\b"),
                                                  QRegularExpression::CaseInsensitiveOption);
        // Scans from the bottom and stops at the first match, which is the last begin written at
        // column 0; an indented begin never counts.
        for (qsizetype i = lines.size() - 1; i >= 0 && at < 0; --i) {
            if (mainBegin.match(lines.at(i)).hasMatch())
                at = i;
        }
        // A begin that opens a routine's body means the unit has no main block, so the stub goes
        // to the end.
        if (at >= 0 && beginsRoutineBody(lines, at))
            at = -1;
    }
    QString text;
    int stubLine = 0;
    if (at < 0) {
        text = unitText;
        if (!text.isEmpty() && !text.endsWith(lineEnd))
            text += lineEnd;
        if (!text.isEmpty() && !text.endsWith(lineEnd + lineEnd))
            text += lineEnd;
        stubLine = int(text.count(lineEnd)) + 1;
        text += stub;
    } else {
        // The stub's own trailing line end is dropped because join adds one between it and the
        // begin line, which still leaves a blank line before the begin.
        lines.insert(at, stub.chopped(lineEnd.size()));
        text = lines.join(lineEnd);
        // The inserted element sits at index at, so its heading is line at + 1.
        stubLine = int(at) + 1;
    }
    if (line)
        *line = stubLine + (language == slPascal ? 2 : 1);
    return text;
}

} // namespace quenvaris::platform
