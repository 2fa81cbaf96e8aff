/*
 * Answers the form designer's questions about event handlers from the script unit that holds the
 * form: it lists, finds, inserts and shows routines there. Each call first finds the form's unit
 * among the engine's project files and does nothing without one. A new routine is typed into the
 * script editor as one undo step when the editor shows that unit, otherwise written straight into
 * the unit's text.
 */
#include "EngineCodeHook.h"

#include "IDEEngine.h"

#include "platform/ide/hooks/PublishedEvents.h"
#include "platform/ide/inspector/UnitRoutines.h"
#include "platform/ide/memo/IDEMemo.h"

namespace quenvaris::platform {

EngineCodeHook::EngineCodeHook(TIDEEngine &engine)
    : m_engine(engine)
{}

void EngineCodeHook::setMemo(TIDEMemo *memo)
{
    m_memo = memo;
}

TIDEProjectFile *EngineCodeHook::unitOf(const QObject *form) const
{
    return form ? unitOfForm(m_engine.Files(), form) : nullptr;
}

QStringList EngineCodeHook::compatibleHandlers(const QObject *form,
                                               const QString &eventParameters) const
{
    TIDEProjectFile *unit = unitOf(form);
    if (!unit)
        return {};
    QStringList names;
    for (const UnitRoutine &routine : unitRoutines(*unit)) {
        // Functions are left out, whatever their parameters.
        if (!routine.isFunction
            && routineFitsEvent(eventParameters, headingParameters(routine.heading)))
            names << routine.name;
    }
    return names;
}

QString EngineCodeHook::existingHandler(const QObject *form, const QString &routine) const
{
    TIDEProjectFile *unit = unitOf(form);
    if (!unit)
        return {};
    for (const UnitRoutine &declared : unitRoutines(*unit)) {
        // Returns the name as the unit spells it, matched ignoring case.
        if (declared.name.compare(routine, Qt::CaseInsensitive) == 0)
            return declared.name;
    }
    return {};
}

bool EngineCodeHook::createHandler(const QObject *form,
                                   const QString &routine,
                                   const QString &eventParameters)
{
    TIDEProjectFile *unit = unitOf(form);
    if (!unit)
        return false;
    // The script editor comes to the unit first, so that the routine is typed there.
    if (m_memo && m_memo->file() != unit && m_showLine)
        m_showLine(unit, 1, 1);
    int line = 0;
    const QString before = unit->Script;
    const QString after = insertHandlerStub(before, unit->Language, routine, eventParameters, &line);
    // Without an editor, or if it still shows another unit after the switch, the unit's text is
    // replaced whole and marked modified.
    if (!m_memo || m_memo->file() != unit) {
        unit->Script = after;
        unit->Modified = true;
        return true;
    }
    // Only the stub is typed in, so that the editor's undo takes back exactly it.
    qsizetype head = 0;
    // The stub is taken as one run of new text: the common prefix ends where it begins, and it is
    // as long as the text grew.
    while (head < before.size() && before.at(head) == after.at(head))
        ++head;
    const QString inserted = after.mid(head, after.size() - before.size());
    const QString prefix = before.left(head);
    const int memoLine = int(prefix.count(u'\n'));
    const int memoIndex = int(head - (prefix.lastIndexOf(u'\n') + 1));
    m_memo->beginUndoAction();
    m_memo->insertAt(inserted, memoLine, memoIndex);
    m_memo->endUndoAction();
    return true;
}

void EngineCodeHook::showHandler(const QObject *form, const QString &routine)
{
    TIDEProjectFile *unit = unitOf(form);
    if (!unit || !m_showLine)
        return;
    int line = 0;
    for (const UnitRoutine &declared : unitRoutines(*unit)) {
        if (declared.name.compare(routine, Qt::CaseInsensitive) == 0)
            line = declared.line + (unit->Language == slPascal ? 2 : 1);
    }
    // The caret goes where the body's first line begins: after its indentation.
    const QStringList lines = unit->Script.split(u'\n');
    const QString body = line >= 1 && line <= lines.size() ? lines.at(line - 1) : QString();
    qsizetype indent = 0;
    // Four leading spaces give column 5.
    while (indent < body.size() && (body.at(indent) == u' ' || body.at(indent) == u'\t'))
        ++indent;
    m_showLine(unit, line, int(indent) + 1);
}

} // namespace quenvaris::platform
