#include "ParsedUnits.h"

#include "platform/script/resolve/BasicTypes.h"
#include "platform/script/syntax/Parser.h"
#include "platform/script/syntax/ScriptError.h"
#include "platform/text/ChangedSpan.h"

#include <algorithm>
#include <climits>
#include <list>
#include <mutex>

namespace quenvaris::platform::script {

namespace {

using ast::Dialect;
using ast::UnitAst;

// Enough for the units of a large project; the least recently read go first.
constexpr std::size_t keptUnits = 512;

// A reading of a whole text: what later readings of a routine or of the unit's end start from.
struct Base
{
    QString text;
    Dialect dialect = Dialect::Pascal;
    std::shared_ptr<const UnitAst> unit;
    bool formFromParser = false;
    // A forward heading lends its parameters to a body further on: no routine reads alone.
    bool hasForward = false;
    std::vector<qsizetype> lineStarts; // the offset of each line's start, line 1 first

    qsizetype offsetOf(const ast::SourcePos &pos) const
    {
        return lineStarts[pos.line - 1] + pos.column - 1;
    }
    qsizetype lineEnd(int line) const
    {
        const qsizetype end = text.indexOf(u'\n', lineStarts[line - 1]);
        return end < 0 ? text.size() : end;
    }
    int lineOf(qsizetype offset) const
    {
        return int(std::upper_bound(lineStarts.begin(), lineStarts.end(), offset)
                   - lineStarts.begin());
    }
    QString lineText(qsizetype from, qsizetype to) const
    {
        return QStringView(text).mid(from, to - from).toString().simplified().toLower();
    }
};

struct Reading
{
    std::shared_ptr<UnitAst> unit;
    bool failed = false;
};

Reading read(const QString &name, const QString &text, Dialect dialect, bool inferTypes)
{
    Reading reading{std::make_shared<UnitAst>()};
    reading.unit->name = name;
    try {
        if (dialect == Dialect::Basic) {
            parseBasic(text, *reading.unit);
            if (inferTypes)
                inferBasicTypes(*reading.unit);
        } else {
            parsePascal(text, *reading.unit);
        }
    } catch (const ScriptException &) {
        // What was read before the error is still offered.
        reading.failed = true;
    }
    return reading;
}

// Adds what `unit` declares on lines `from` to `to`, its routines moved by `shift` lines.
void addDeclarations(UnitDeclarations &into, const std::shared_ptr<const UnitAst> &unit, int from,
                     int to, int shift)
{
    auto within = [&](const ast::SourcePos &pos) { return pos.line >= from && pos.line <= to; };
    for (const ast::UsesEntry &used : unit->uses) {
        if (within(used.pos))
            into.uses.push_back(&used);
    }
    for (const auto &decl : unit->globals) {
        if (within(decl->pos))
            into.globals.push_back(decl.get());
    }
    for (const ast::ConstDecl &decl : unit->consts) {
        if (within(decl.pos))
            into.consts.push_back(&decl);
    }
    for (const auto &routine : unit->routines) {
        if (within(routine->pos))
            into.routines.push_back({routine.get(), routine->pos.line + shift,
                                     routine->endPos.line ? routine->endPos.line + shift : 0});
    }
    into.trees.push_back(unit);
}

std::shared_ptr<const Base> readWhole(const QString &name, const QString &text, Dialect dialect)
{
    auto base = std::make_shared<Base>();
    base->text = text;
    base->dialect = dialect;
    Reading reading = read(name, text, dialect, true);
    base->formFromParser = reading.unit->form.has_value();
    if (!reading.unit->form)
        reading.unit->form = scanFormDirective(text, dialect);
    base->unit = std::move(reading.unit);
    base->hasForward = dialect == Dialect::Pascal
                       && text.contains(QLatin1String("forward"), Qt::CaseInsensitive);
    base->lineStarts.push_back(0);
    for (qsizetype at = text.indexOf(u'\n'); at >= 0; at = text.indexOf(u'\n', at + 1))
        base->lineStarts.push_back(at + 1);
    return base;
}

std::shared_ptr<const UnitDeclarations> declarationsOf(const Base &base)
{
    auto declarations = std::make_shared<UnitDeclarations>();
    declarations->dialect = base.dialect;
    declarations->form = base.unit->form;
    addDeclarations(*declarations, base.unit, INT_MIN, INT_MAX, 0);
    return declarations;
}

// The routine's heading starts its first line and its end fills its last one, so that its lines
// can be read apart from the rest of the unit.
bool standsOnItsOwnLines(const Base &base, const ast::RoutineDecl &routine)
{
    if (routine.endPos.line == 0)
        return false;
    const QString keyword = base.lineText(base.lineStarts[routine.pos.line - 1],
                                          base.offsetOf(routine.pos));
    const QString end = base.lineText(base.offsetOf(routine.endPos),
                                      base.lineEnd(routine.endPos.line));
    if (base.dialect == Dialect::Pascal)
        return (keyword == u"function" || keyword == u"procedure") && end == u"end;";
    static const QStringList headings = {
        QStringLiteral("sub"),         QStringLiteral("function"),
        QStringLiteral("public sub"),  QStringLiteral("public function"),
        QStringLiteral("private sub"), QStringLiteral("private function")};
    return headings.contains(keyword) && (end == u"end sub" || end == u"end function");
}

// The declarations of `text` with only the part of `base` holding the change read again; null
// when the change is not within one part or the part read alone might read differently than
// within the whole text.
std::shared_ptr<const UnitDeclarations> spliced(const QString &name, const Base &base,
                                                const QString &text)
{
    const QString &old = base.text;
    const auto [prefix, suffix] = changedSpan(old, text);
    const qsizetype oldChangeEnd = old.size() - suffix;
    const qsizetype delta = text.size() - old.size();

    const auto &routines = base.unit->routines;
    if (routines.empty())
        return nullptr;
    const int changeLine = base.lineOf(prefix);
    const auto after = std::upper_bound(routines.begin(), routines.end(), changeLine,
                                        [](int line, const auto &r) {
                                            return line < r->pos.line;
                                        });
    // The part read again: a routine, the declarations between two routines, or all after the
    // last routine (the main block); its lines in the unit as it was.
    enum class Part { None, Routine, Between, End } kind = Part::None;
    int firstLine = 0;
    int lastLine = INT_MAX;
    qsizetype oldEnd = old.size();
    const ast::RoutineDecl *before = after != routines.begin() ? std::prev(after)->get() : nullptr;
    const ast::RoutineDecl *next = after != routines.end() ? after->get() : nullptr;
    if (before && standsOnItsOwnLines(base, *before)) {
        if (prefix >= base.offsetOf(before->pos)
            && oldChangeEnd <= base.lineEnd(before->endPos.line)) {
            kind = Part::Routine;
            firstLine = before->pos.line;
            lastLine = before->endPos.line;
            oldEnd = base.lineEnd(lastLine);
        } else if (std::size_t(before->endPos.line) < base.lineStarts.size()
                   && prefix >= base.lineStarts[before->endPos.line]) {
            firstLine = before->endPos.line + 1;
            if (!next) {
                kind = Part::End;
            } else if (standsOnItsOwnLines(base, *next)
                       && oldChangeEnd < base.lineStarts[next->pos.line - 1]) {
                // Up to the line end before the next heading, which the change leaves alone.
                kind = Part::Between;
                lastLine = next->pos.line - 1;
                oldEnd = base.lineStarts[next->pos.line - 1];
            }
        }
    }
    if (kind == Part::None)
        return nullptr;
    const qsizetype start = base.lineStarts[firstLine - 1];
    const QString part = text.mid(start, oldEnd + delta - start);
    if (firstLine < 2
        || (base.dialect == Dialect::Pascal
            && (base.hasForward || part.contains(QLatin1String("forward"), Qt::CaseInsensitive))))
        return nullptr;

    // Read alone on the lines it has in the unit, behind a first line that leaves the parser
    // where it is after a routine (past the unit's heading and leading uses), as in the unit.
    QString source;
    source.reserve(firstLine + part.size() + 32);
    source += base.dialect == Dialect::Pascal ? QStringLiteral("procedure Q; begin end;")
                                              : QStringLiteral("Option Explicit");
    source += QString(firstLine - 1, u'\n');
    source += part;
    Reading reading = read(name, source, base.dialect, false);
    UnitAst &read = *reading.unit;
    if (base.dialect == Dialect::Pascal && !read.routines.empty())
        read.routines.erase(read.routines.begin());
    if (read.form)
        return nullptr;
    // What follows the part must be read as it was: the part reads without error and leaves the
    // parser where a routine's end does. A Basic main statement ends with its line; a Pascal one
    // would end the unit's declarations.
    const bool pascalMain = base.dialect == Dialect::Pascal && read.main;
    if (kind == Part::Routine
        && (reading.failed || read.routines.size() != 1 || !read.globals.empty()
            || !read.consts.empty() || !read.uses.empty() || pascalMain
            || (read.main && !read.main->body.empty())))
        return nullptr;
    if (kind == Part::Between
        && (reading.failed || !read.routines.empty() || !read.uses.empty() || pascalMain))
        return nullptr;
    if (base.formFromParser && base.unit->form->pos.line >= firstLine
        && base.unit->form->pos.line <= lastLine)
        return nullptr;

    auto declarations = std::make_shared<UnitDeclarations>();
    declarations->dialect = base.dialect;
    declarations->form = base.formFromParser ? base.unit->form
                                             : scanFormDirective(text, base.dialect);
    addDeclarations(*declarations, base.unit, INT_MIN, firstLine - 1, 0);
    addDeclarations(*declarations, std::move(reading.unit), INT_MIN, INT_MAX, 0);
    if (kind != Part::End) {
        const qsizetype newChangeEnd = text.size() - suffix;
        const int shift
            = int(QStringView(text).mid(prefix, newChangeEnd - prefix).count(u'\n')
                  - QStringView(old).mid(prefix, oldChangeEnd - prefix).count(u'\n'));
        addDeclarations(*declarations, base.unit, lastLine + 1, INT_MAX, shift);
    }
    return declarations;
}

struct Parsed
{
    QString name;
    Dialect dialect;
    QString text;
    std::shared_ptr<const UnitDeclarations> declarations;
    std::shared_ptr<const Base> base;
};

class Cache
{
public:
    // The declarations kept for the text, or null with the unit's last whole reading.
    std::shared_ptr<const UnitDeclarations> find(const QString &name, const QString &text,
                                                 Dialect dialect,
                                                 std::shared_ptr<const Base> *base)
    {
        const std::lock_guard lock(m_mutex);
        for (auto it = m_recent.begin(); it != m_recent.end(); ++it) {
            if (it->dialect == dialect && it->name == name) {
                m_recent.splice(m_recent.begin(), m_recent, it);
                if (it->text == text)
                    return it->declarations;
                *base = it->base;
                return nullptr;
            }
        }
        return nullptr;
    }

    void keep(Parsed parsed)
    {
        const std::lock_guard lock(m_mutex);
        // A unit being edited replaces its older text.
        m_recent.remove_if([&](const Parsed &p) {
            return p.name == parsed.name && p.dialect == parsed.dialect;
        });
        m_recent.push_front(std::move(parsed));
        if (m_recent.size() > keptUnits)
            m_recent.pop_back();
    }

private:
    std::mutex m_mutex;
    std::list<Parsed> m_recent; // most recently read first
};

Cache &cache()
{
    static Cache instance;
    return instance;
}

} // namespace

std::shared_ptr<const UnitDeclarations> parsedUnit(const QString &name, const QString &text,
                                                   Dialect dialect)
{
    std::shared_ptr<const Base> base;
    if (auto declarations = cache().find(name, text, dialect, &base))
        return declarations;
    std::shared_ptr<const UnitDeclarations> declarations;
    if (base)
        declarations = spliced(name, *base, text);
    if (!declarations) {
        base = readWhole(name, text, dialect);
        declarations = declarationsOf(*base);
    }
    cache().keep({name, dialect, text, declarations, base});
    return declarations;
}

} // namespace quenvaris::platform::script
