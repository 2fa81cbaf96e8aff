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

// A reading of a text, whole or with one part read again: what later readings of a part start
// from.
struct Base
{
    QString text;
    std::vector<qsizetype> lineStarts; // the offset of each line's start, line 1 first
    std::shared_ptr<const UnitDeclarations> declarations;
    // The form directive is the text's first directive token, at this line; otherwise it was
    // looked for in the text alone.
    bool formFromParser = false;
    int formLine = 0;
    // The routines declared forward: a forward heading lends its parameters to the body of
    // its name further on, so neither of them reads alone. Not known when a reading of a text
    // with forward headings stopped at an error: then no routine reads alone.
    QStringList forwards;
    bool forwardsUnknown = false;

    Base(QString text)
        : text(std::move(text))
    {
        lineStarts.push_back(0);
        for (qsizetype at = this->text.indexOf(u'\n'); at >= 0;
             at = this->text.indexOf(u'\n', at + 1))
            lineStarts.push_back(at + 1);
    }
    qsizetype offsetOf(int line, int column) const { return lineStarts[line - 1] + column - 1; }
    qsizetype lineEnd(int line) const
    {
        return std::size_t(line) < lineStarts.size() ? lineStarts[line] - 1 : text.size();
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
    ast::SourcePos error; // where a failed reading stopped
};

Reading read(const QString &name, const QString &text, Dialect dialect, bool inferTypes)
{
    Reading reading;
    reading.unit = std::make_shared<UnitAst>();
    reading.unit->name = name;
    try {
        if (dialect == Dialect::Basic) {
            parseBasic(text, *reading.unit);
            if (inferTypes)
                inferBasicTypes(*reading.unit);
        } else {
            parsePascal(text, *reading.unit);
        }
    } catch (const ScriptException &e) {
        // What was read before the error is still offered.
        reading.failed = true;
        reading.error = {e.error().line, e.error().column};
    }
    return reading;
}

bool tokenizes(const QString &text, Dialect dialect)
{
    try {
        if (dialect == Dialect::Basic)
            tokenizeBasic(text, QString());
        else
            tokenizePascal(text, QString());
        return true;
    } catch (const ScriptException &) {
        return false;
    }
}

// Keeps each tree the declarations point into once.
void keepTree(UnitDeclarations &into, const std::shared_ptr<const UnitAst> &tree)
{
    if (std::none_of(into.trees.begin(), into.trees.end(), [&](const auto &kept) {
            return kept == tree;
        }))
        into.trees.push_back(tree);
}

// Adds all that a fresh reading declares, at the lines it has in its tree.
void addTree(UnitDeclarations &into, const std::shared_ptr<const UnitAst> &unit)
{
    const UnitAst *tree = unit.get();
    for (const ast::UsesEntry &used : unit->uses)
        into.uses.push_back({&used, used.pos.line, tree});
    for (const auto &decl : unit->globals)
        into.globals.push_back({decl.get(), decl->pos.line, tree});
    for (const ast::ConstDecl &decl : unit->consts)
        into.consts.push_back({&decl, decl.pos.line, tree});
    for (const auto &routine : unit->routines)
        into.routines.push_back({routine.get(), routine->pos.line, routine->endPos.line, tree});
    into.trees.push_back(unit);
}

// Adds what `from` declares on lines `first` to `last`, moved by `shift` lines.
void addLines(UnitDeclarations &into, const Base &from, int first, int last, int shift)
{
    const UnitDeclarations &source = *from.declarations;
    std::vector<const UnitAst *> used;
    auto note = [&](const UnitAst *tree) {
        if (used.empty() || used.back() != tree)
            used.push_back(tree);
    };
    auto copy = [&](const auto &entries, auto &to) {
        for (auto entry : entries) {
            if (entry.line >= first && entry.line <= last) {
                entry.line += shift;
                note(entry.tree);
                to.push_back(entry);
            }
        }
    };
    copy(source.uses, into.uses);
    copy(source.globals, into.globals);
    copy(source.consts, into.consts);
    for (RoutineSpan span : source.routines) {
        if (span.firstLine >= first && span.firstLine <= last) {
            span.firstLine += shift;
            if (span.lastLine)
                span.lastLine += shift;
            note(span.tree);
            into.routines.push_back(span);
        }
    }
    std::sort(used.begin(), used.end());
    used.erase(std::unique(used.begin(), used.end()), used.end());
    for (const auto &tree : source.trees) {
        if (std::binary_search(used.begin(), used.end(), tree.get()))
            keepTree(into, tree);
    }
}

std::shared_ptr<const Base> readWhole(const QString &name, const QString &text, Dialect dialect)
{
    auto base = std::make_shared<Base>(text);
    Reading reading = read(name, text, dialect, true);
    base->formFromParser = reading.unit->form.has_value();
    if (reading.unit->form)
        base->formLine = reading.unit->form->pos.line;
    else
        reading.unit->form = scanFormDirective(text, dialect);
    base->forwards = reading.unit->forwardNames;
    base->forwardsUnknown = reading.failed && dialect == Dialect::Pascal
                            && text.contains(QLatin1String("forward"), Qt::CaseInsensitive);
    auto declarations = std::make_shared<UnitDeclarations>();
    declarations->dialect = dialect;
    declarations->form = reading.unit->form;
    addTree(*declarations, std::move(reading.unit));
    base->declarations = std::move(declarations);
    return base;
}

// The routine's heading starts its first line and its end fills its last one, so that its lines
// can be read apart from the rest of the unit.
bool standsOnItsOwnLines(const Base &base, const RoutineSpan &routine)
{
    if (routine.lastLine == 0)
        return false;
    const ast::RoutineDecl &decl = *routine.decl;
    const QString keyword = base.lineText(base.lineStarts[routine.firstLine - 1],
                                          base.offsetOf(routine.firstLine, decl.pos.column));
    const QString end = base.lineText(base.offsetOf(routine.lastLine, decl.endPos.column),
                                      base.lineEnd(routine.lastLine));
    if (base.declarations->dialect == Dialect::Pascal)
        return (keyword == u"function" || keyword == u"procedure") && end == u"end;";
    static const QStringList headings = {
        QStringLiteral("sub"),         QStringLiteral("function"),
        QStringLiteral("public sub"),  QStringLiteral("public function"),
        QStringLiteral("private sub"), QStringLiteral("private function")};
    return headings.contains(keyword) && (end == u"end sub" || end == u"end function");
}

// The part of a unit read again: a routine, the declarations before the first routine or
// between two, or all after the last routine (the main block); its lines in the unit as it was,
// and the end of its text.
struct Part
{
    enum class Kind { None, Routine, Head, Between, End } kind = Kind::None;
    int firstLine = 0;
    int lastLine = INT_MAX;
    qsizetype oldEnd = 0;
    const ast::RoutineDecl *routine = nullptr; // the routine read again
};

Part partHolding(const Base &base, qsizetype changeStart, qsizetype oldChangeEnd)
{
    const auto &routines = base.declarations->routines;
    Part part;
    part.oldEnd = base.text.size();
    if (routines.empty())
        return part;
    const int changeLine = base.lineOf(changeStart);
    const auto after = std::upper_bound(routines.begin(),
                                        routines.end(),
                                        changeLine,
                                        [](int line, const RoutineSpan &r) {
                                            return line < r.firstLine;
                                        });
    const RoutineSpan *before = after != routines.begin() ? &*std::prev(after) : nullptr;
    const RoutineSpan *next = after != routines.end() ? &*after : nullptr;
    // Up to the line end before the next heading, which the change leaves alone.
    auto upToNext = [&](Part::Kind kind) {
        if (standsOnItsOwnLines(base, *next)
            && oldChangeEnd < base.lineStarts[next->firstLine - 1]) {
            part.kind = kind;
            part.lastLine = next->firstLine - 1;
            part.oldEnd = base.lineStarts[next->firstLine - 1];
        }
    };
    if (!before) {
        part.firstLine = 1;
        upToNext(Part::Kind::Head);
        return part;
    }
    if (!standsOnItsOwnLines(base, *before))
        return part;
    if (changeStart >= base.offsetOf(before->firstLine, before->decl->pos.column)
        && oldChangeEnd <= base.lineEnd(before->lastLine)) {
        part.kind = Part::Kind::Routine;
        part.routine = before->decl;
        part.firstLine = before->firstLine;
        part.lastLine = before->lastLine;
        part.oldEnd = base.lineEnd(part.lastLine);
    } else if (std::size_t(before->lastLine) < base.lineStarts.size()
               && changeStart >= base.lineStarts[before->lastLine]) {
        part.firstLine = before->lastLine + 1;
        if (!next)
            part.kind = Part::Kind::End;
        else
            upToNext(Part::Kind::Between);
    }
    return part;
}

// A failed reading of a routine stops where a reading of the whole text stops: the error lies
// before the routine's closing words, so that no token after the part decided it.
bool failsAsInTheWhole(const Reading &reading, const QString &partText, int lastLine)
{
    if (!reading.failed || reading.error.line <= 0)
        return false;
    const qsizetype lastLineStart = partText.lastIndexOf(u'\n') + 1;
    qsizetype endWord = lastLineStart;
    while (endWord < partText.size() && partText.at(endWord).isSpace())
        ++endWord;
    const int endColumn = int(endWord - lastLineStart) + 1;
    return reading.error.line < lastLine
           || (reading.error.line == lastLine && reading.error.column <= endColumn);
}

struct Splice
{
    std::shared_ptr<const UnitDeclarations> declarations;
    // The reading to start the next splice from; null when the text reads with an error in
    // the part, which the last base reading serves better.
    std::shared_ptr<const Base> base;
};

// The declarations of `text` with only the part of `base` holding the change read again; none
// when the change is not within one part or the part read alone might read differently than
// within the whole text.
Splice spliced(const QString &name, const Base &base, const QString &text)
{
    const QString &old = base.text;
    const Dialect dialect = base.declarations->dialect;
    const auto [prefix, suffix] = changedSpan(old, text);
    const qsizetype oldChangeEnd = old.size() - suffix;
    const qsizetype delta = text.size() - old.size();

    const Part part = partHolding(base, prefix, oldChangeEnd);
    if (part.kind == Part::Kind::None || base.forwardsUnknown)
        return {};
    const qsizetype start = base.lineStarts[part.firstLine - 1];
    const QString partText = text.mid(start, part.oldEnd + delta - start);
    if (dialect == Dialect::Pascal
        && partText.contains(QLatin1String("forward"), Qt::CaseInsensitive))
        return {};
    const qsizetype newChangeEnd = text.size() - suffix;
    const int shift = int(QStringView(text).mid(prefix, newChangeEnd - prefix).count(u'\n')
                          - QStringView(old).mid(prefix, oldChangeEnd - prefix).count(u'\n'));

    // Read alone on the lines it has in the unit, behind a first line that leaves the parser
    // where it is after a routine (past the unit's heading and leading uses), as in the unit.
    QString source;
    if (part.kind == Part::Kind::Head) {
        source = partText;
    } else {
        source.reserve(part.firstLine + partText.size() + 32);
        source += dialect == Dialect::Pascal ? QStringLiteral("procedure Q; begin end;")
                                             : QStringLiteral("Option Explicit");
        source += QString(part.firstLine - 1, u'\n');
        source += partText;
    }
    // A text the scanner refuses yields nothing at all as a whole.
    if (!tokenizes(source, dialect))
        return {};
    Reading reading = read(name, source, dialect, false);
    UnitAst &read = *reading.unit;
    if (part.kind != Part::Kind::Head && dialect == Dialect::Pascal && !read.routines.empty())
        read.routines.erase(read.routines.begin());
    // What follows the part must be read as it was: the part reads without error and leaves the
    // parser where a routine's end does. A Basic main statement ends with its line; a Pascal one
    // would end the unit's declarations.
    const bool pascalMain = dialect == Dialect::Pascal && read.main;
    // A body takes the parameters of the forward heading of its name.
    const auto isForward = [&](const QString &routine) {
        return base.forwards.contains(routine, Qt::CaseInsensitive);
    };
    if (std::any_of(read.routines.begin(), read.routines.end(),
                    [&](const auto &routine) { return isForward(routine->name); }))
        return {};
    bool continues = !reading.failed;
    switch (part.kind) {
    case Part::Kind::Routine:
        if (isForward(part.routine->name))
            return {};
        if (read.routines.size() != 1 || !read.globals.empty() || !read.consts.empty()
            || !read.uses.empty() || pascalMain || (read.main && !read.main->body.empty()))
            continues = false;
        if (!continues && !failsAsInTheWhole(reading, partText, part.lastLine + shift))
            return {};
        break;
    case Part::Kind::Head:
    case Part::Kind::Between:
        if (!read.routines.empty() || (part.kind == Part::Kind::Between && !read.uses.empty()))
            return {};
        // A declaration being typed: the error must lie on a line of its own before the next
        // heading, so that neither the heading nor the end of the part decided it.
        if (reading.failed
            && !(reading.error.line > 0 && reading.error.line < part.lastLine + shift))
            return {};
        // Before the first routine, statements of a Pascal main block end the unit's
        // declarations: a whole reading stops at the next heading at the latest, which no
        // statement takes. Between routines a name may call an earlier one instead.
        if (pascalMain && part.kind == Part::Kind::Between)
            return {};
        if (pascalMain)
            continues = false;
        break;
    case Part::Kind::End:
    case Part::Kind::None:
        break;
    }

    // The form directive is the text's first directive token.
    auto declarations = std::make_shared<UnitDeclarations>();
    declarations->dialect = dialect;
    if (base.formFromParser && base.formLine < part.firstLine) {
        declarations->form = base.declarations->form;
    } else if (read.form) {
        declarations->form = read.form;
    } else if (base.formFromParser && base.formLine <= part.lastLine) {
        return {}; // taken out: which directive comes next is not known here
    } else if (base.formFromParser) {
        declarations->form = base.declarations->form;
        declarations->form->pos.line += shift;
    }
    const bool formFromParser = declarations->form.has_value();
    if (!formFromParser)
        declarations->form = scanFormDirective(text, dialect);
    addLines(*declarations, base, INT_MIN, part.firstLine - 1, 0);
    addTree(*declarations, std::move(reading.unit));
    if (!continues) {
        // The whole reading stops in the part too.
        return {std::move(declarations), nullptr};
    }
    if (part.kind != Part::Kind::End)
        addLines(*declarations, base, part.lastLine + 1, INT_MAX, shift);
    auto next = std::make_shared<Base>(text);
    next->forwards = base.forwards;
    next->formFromParser = formFromParser;
    next->formLine = formFromParser ? declarations->form->pos.line : 0;
    next->declarations = declarations;
    return {std::move(declarations), std::move(next)};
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
    if (base) {
        Splice splice = spliced(name, *base, text);
        declarations = std::move(splice.declarations);
        if (splice.base)
            base = std::move(splice.base);
    }
    if (!declarations) {
        base = readWhole(name, text, dialect);
        declarations = base->declarations;
    }
    cache().keep({name, dialect, text, declarations, base});
    return declarations;
}

} // namespace quenvaris::platform::script
