/*
 * Lists the routines that a unit's script declares, using code insight over that script alone.
 * routinesIn gives code insight a resolver that answers only for a unit named Unit, supplying the
 * given text and dialect, and keeps the routine entries in scope there. unitRoutines runs it once
 * on empty text to learn the library routines, then drops those names, ignoring case, from the
 * unit's list. headingLine finds each routine's line by searching the text. unitOfForm finds the
 * project file whose design form is a given object.
 */
#include "UnitRoutines.h"

#include "platform/ide/hooks/PublishedEvents.h"

#include "platform/core/Component.h"
#include "platform/ide/project/ProjectFile.h"
#include "platform/script/CodeInsight.h"
#include "platform/script/host/HostBridge.h"

#include <QRegularExpression>
#include <QSet>

namespace quenvaris::platform {

using script::InsightEntry;

namespace {

QList<InsightEntry> routinesIn(const QString &text, TScriptLanguage language)
{
    const script::HostBridge host;
    const auto dialect = language == slBasic ? script::ast::Dialect::Basic
                                             : script::ast::Dialect::Pascal;
    const script::CodeInsight insight(
        host, [&](const QString &name, QString *unitText, script::ast::Dialect *unitDialect) {
            // Any other unit name is unknown to this lookup, so only the given text is read.
            if (name.compare(QLatin1String("Unit"), Qt::CaseInsensitive) != 0)
                return false;
            *unitText = text;
            *unitDialect = dialect;
            return true;
        });
    QList<InsightEntry> routines;
    for (const InsightEntry &entry : insight.namesInScope(QStringLiteral("Unit"), 1, 1)) {
        if (entry.kind == InsightEntry::Kind::Routine)
            routines << entry;
    }
    return routines;
}

int headingLine(const QString &text, const QString &name)
{
    // Matches the first line that starts, after blanks, with procedure, function or sub followed
    // by the name as a whole word, in any case. "Sub Foo" is found for Foo, but "Sub FooBar" is
    // not. Escaping keeps characters in the name literal.
    const QRegularExpression heading(QStringLiteral("^[ \\t]*(procedure|function|sub)\\s+%1\\b")
                                         .arg(QRegularExpression::escape(name)),
                                     QRegularExpression::CaseInsensitiveOption
                                         | QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = heading.match(text);
    // The line number is one more than the newlines before the match: a heading on the third line
    // has two newlines before it. No match gives 0.
    return match.hasMatch() ? int(text.left(match.capturedStart()).count(u'\n')) + 1 : 0;
}

} // namespace

QList<UnitRoutine> unitRoutines(const TIDEProjectFile &unit)
{
    // What code insight lists for an empty unit is the run-time library, not the unit's own.
    QSet<QString> library;
    // Only lowered names are compared, so a unit routine that shares a library routine's name in
    // any case is dropped as well.
    for (const InsightEntry &entry : routinesIn(QString(), unit.Language))
        library.insert(entry.name.toLower());
    QList<UnitRoutine> routines;
    for (const InsightEntry &entry : routinesIn(unit.Script, unit.Language)) {
        if (library.contains(entry.name.toLower()))
            continue;
        UnitRoutine routine;
        routine.name = entry.name;
        routine.heading = entry.type;
        routine.parameterCount = parameterCount(headingParameters(entry.type));
        // isFunction comes from the heading's first word, tested without case, so a Basic
        // "Function" heading counts too.
        routine.isFunction = entry.type.startsWith(QLatin1String("function"), Qt::CaseInsensitive);
        routine.line = headingLine(unit.Script, entry.name);
        routines << routine;
    }
    return routines;
}

TIDEProjectFile *unitOfForm(const TIDEProjectFiles &files, const QObject *form)
{
    for (const auto &file : files) {
        if (file->IsForm() && file->Form()->object() == form)
            return file.get();
    }
    return nullptr;
}

} // namespace quenvaris::platform
