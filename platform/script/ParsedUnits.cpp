#include "ParsedUnits.h"

#include "platform/script/resolve/BasicTypes.h"
#include "platform/script/syntax/Parser.h"
#include "platform/script/syntax/ScriptError.h"

#include <QHash>

#include <list>
#include <mutex>

namespace quenvaris::platform::script {

namespace {

// Enough for the units of a large project; the least recently read go first.
constexpr std::size_t keptUnits = 512;

struct Parsed
{
    QString name;
    QString text;
    ast::Dialect dialect;
    std::shared_ptr<const ast::UnitAst> unit;
};

std::shared_ptr<const ast::UnitAst> parse(const QString &name, const QString &text,
                                          ast::Dialect dialect)
{
    auto unit = std::make_shared<ast::UnitAst>();
    unit->name = name;
    try {
        if (dialect == ast::Dialect::Basic) {
            parseBasic(text, *unit);
            inferBasicTypes(*unit);
        } else {
            parsePascal(text, *unit);
        }
    } catch (const ScriptException &) {
        // What was read before the error is still offered.
    }
    if (!unit->form)
        unit->form = scanFormDirective(text, dialect);
    return unit;
}

class Cache
{
public:
    std::shared_ptr<const ast::UnitAst> find(const QString &name, const QString &text,
                                             ast::Dialect dialect)
    {
        const std::lock_guard lock(m_mutex);
        for (auto it = m_recent.begin(); it != m_recent.end(); ++it) {
            if (it->dialect == dialect && it->name == name && it->text == text) {
                m_recent.splice(m_recent.begin(), m_recent, it);
                return it->unit;
            }
        }
        return nullptr;
    }

    void keep(const QString &name, const QString &text, ast::Dialect dialect,
              std::shared_ptr<const ast::UnitAst> unit)
    {
        const std::lock_guard lock(m_mutex);
        // A unit being edited replaces its older text.
        m_recent.remove_if([&](const Parsed &p) { return p.name == name && p.dialect == dialect; });
        m_recent.push_front({name, text, dialect, std::move(unit)});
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

std::shared_ptr<const ast::UnitAst> parsedUnit(const QString &name, const QString &text,
                                               ast::Dialect dialect)
{
    if (auto unit = cache().find(name, text, dialect))
        return unit;
    auto unit = parse(name, text, dialect);
    cache().keep(name, text, dialect, unit);
    return unit;
}

} // namespace quenvaris::platform::script
