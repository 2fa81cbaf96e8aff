/*
 * Builds completion lists for script editors. Given a unit name and a cursor position,
 * namesInScope either lists the members of the object that a dotted chain before the cursor leads
 * to, or lists every name visible there. Unit text and dialect come through the m_units callback
 * and are parsed by parsedUnit; host classes and objects come from m_host. Visible names are
 * gathered in this order: the enclosing routine's parameters, Result, locals and constants; the
 * unit's globals, constants and routines; the form's components and members; used units; then host
 * objects, host classes, the dialect's builtins, exception classes and builtin constants. Member
 * lists are read from Qt meta-objects.
 */
#include "CodeInsight.h"
#include "ParsedUnits.h"

#include "platform/script/host/HostBridge.h"
#include "platform/script/library/RuntimeLibrary.h"
#include "platform/script/resolve/BasicTypes.h"
#include "platform/script/resolve/Resolver.h"
#include "platform/script/syntax/Parser.h"
#include "platform/script/syntax/ScriptError.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/PublishedProperties.h"

#include <QMetaMethod>
#include <QMetaProperty>
#include <QRegularExpression>
#include <QStringList>

namespace quenvaris::platform::script {

using namespace ast;

QString insightKindName(InsightEntry::Kind kind)
{
    switch (kind) {
    case InsightEntry::Kind::Routine: return QStringLiteral("routine");
    case InsightEntry::Kind::Variable: return QStringLiteral("variable");
    case InsightEntry::Kind::Constant: return QStringLiteral("constant");
    case InsightEntry::Kind::Property: return QStringLiteral("property");
    case InsightEntry::Kind::Method: return QStringLiteral("method");
    case InsightEntry::Kind::Type: return QStringLiteral("type");
    }
    // Reached only for a value outside the enumerators, and gives empty text.
    return QString();
}

namespace {

QString typeText(const std::shared_ptr<TypeSpec> &spec)
{
    // An inferred type, like one with no name, is shown as Variant.
    if (spec && spec->inferred)
        return QStringLiteral("Variant");
    const TypeInfo info = typeOfSpec(spec.get());
    return info.name.isEmpty() ? QStringLiteral("Variant") : info.name;
}

// Type names as the dialects write them (Integer, string, the class of an object).
QString metaTypeText(QMetaType type, const QMetaObject **valueClass = nullptr)
{
    if (valueClass)
        *valueClass = nullptr;
    // A QObject pointer is named after its class. If it has no meta-object, the switch below names
    // it from type.name().
    if (type.flags() & QMetaType::PointerToQObject) {
        const QMetaObject *meta = type.metaObject();
        if (valueClass)
            *valueClass = meta;
        if (meta)
            return Component::classNameOf(meta);
    }
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    // LongLong and UInt are shown as Integer too, and Float as Double.
    case QMetaType::UInt: return QStringLiteral("Integer");
    case QMetaType::Double:
    case QMetaType::Float: return QStringLiteral("Double");
    case QMetaType::Bool: return QStringLiteral("Boolean");
    case QMetaType::QString: return QStringLiteral("string");
    case QMetaType::QVariant: return QStringLiteral("Variant");
    default: return QString::fromLatin1(type.name());
    }
}

QString propertyTypeText(const QMetaProperty &property, const QMetaObject **valueClass)
{
    *valueClass = nullptr;
    // An enum property is named after its enumerator, and its valueClass stays null.
    if (property.isEnumType())
        return QString::fromLatin1(property.enumerator().name());
    return metaTypeText(property.metaType(), valueClass);
}

const QMetaObject *classNamed(const HostBridge &host, const QString &name)
{
    if (name.isEmpty())
        return nullptr;
    if (const HostBridge::ClassEntry *entry = host.findClass(name))
        return entry->metaObject;
    return nullptr;
}

// Only a published property that holds a QObject pointer leads on to a class. Anything else gives
// null, for which membersOf returns an empty list.
const QMetaObject *memberClass(const QMetaObject *meta, const QString &name)
{
    if (!meta)
        return nullptr;
    if (auto property = publishedProperty(meta, name)) {
        const QMetaType type = property->metaType();
        if (type.flags() & QMetaType::PointerToQObject)
            return type.metaObject();
    }
    return nullptr;
}

const ConstDecl &declared(const ConstDecl &decl)
{
    return decl;
}

// The two overloads let addConsts walk lists of plain and of Declared<> constants with the same
// code.
const ConstDecl &declared(const Declared<ConstDecl> &decl)
{
    return *decl;
}

bool contains(const RoutineSpan &routine, int line)
{
    // A lastLine of 0 leaves the span open, so every line from firstLine on counts as inside it.
    return routine.firstLine <= line && (routine.lastLine == 0 || line <= routine.lastLine);
}

} // namespace

QStringList dottedNamesBefore(const QString &text, int line, int column, int *firstColumn)
{
    // The line found by counting line ends: a long unit is not split into lines for it.
    qsizetype start = 0;
    for (int n = 1; n < line && start >= 0; ++n) {
        start = text.indexOf(u'\n', start);
        start = start < 0 ? -1 : start + 1;
    }
    if (line < 1 || start < 0)
        return {};
    const qsizetype end = text.indexOf(u'\n', start);
    // Keeps the first column-1 characters of that line; a column of 1 or less leaves nothing.
    const QString before = QStringView(text)
                               .mid(start, (end < 0 ? text.size() : end) - start)
                               .left(std::max(column - 1, 0))
                               .toString();
    // Matches one or more identifiers, each followed by a dot (spaces allowed around it), then a
    // partial word up to the cursor. For "  x := Form1.Edit1.Te" the capture is "Form1.Edit1."
    // starting at index 7, so firstColumn is 8 and the names are Form1 and Edit1.
    static const QRegularExpression chain(
        QStringLiteral("((?:[A-Za-z_][A-Za-z0-9_]*\\s*\\.\\s*)+)[A-Za-z0-9_]*$"));
    const QRegularExpressionMatch match = chain.match(before);
    if (!match.hasMatch())
        return {};
    if (firstColumn)
        *firstColumn = int(match.capturedStart(1)) + 1;
    QStringList names;
    // Splitting drops the empty piece after the trailing dot, and trimming removes the spaces that
    // were allowed around the dots.
    for (QString part : match.captured(1).split(u'.', Qt::SkipEmptyParts)) {
        part = part.trimmed();
        if (!part.isEmpty())
            names << part;
    }
    return names;
}

QList<InsightEntry> CodeInsight::membersOf(const QMetaObject *meta)
{
    QList<InsightEntry> entries;
    if (!meta)
        return entries;
    for (const QMetaProperty &property : publishedProperties(meta)) {
        InsightEntry entry;
        entry.name = QString::fromLatin1(property.name());
        entry.kind = InsightEntry::Kind::Property;
        entry.type = propertyTypeText(property, &entry.propertyClass);
        entries << entry;
    }
    QStringList seen;
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.access() != QMetaMethod::Public || method.methodType() == QMetaMethod::Signal
            || method.methodType() == QMetaMethod::Constructor)
            continue;
        const QString name = QString::fromLatin1(method.name());
        // Among overloads and names that differ only in case, only the first method is listed;
        // names starting with an underscore are hidden.
        if (seen.contains(name, Qt::CaseInsensitive) || name.startsWith(u'_'))
            continue;
        seen << name;
        InsightEntry entry;
        entry.name = name;
        entry.kind = InsightEntry::Kind::Method;
        QStringList params;
        // When parameter names are missing, value(p) gives an empty name, which leaves just ": "
        // and the type.
        for (int p = 0; p < method.parameterCount(); ++p)
            params << QString::fromLatin1(method.parameterNames().value(p)) + QStringLiteral(": ")
                          + metaTypeText(method.parameterMetaType(p));
        const bool isFunction = method.returnMetaType().id() != QMetaType::Void;
        // For example, int count(QString key) becomes "function count(key: string): Integer", and
        // void clear() becomes "procedure clear".
        entry.type
            = (isFunction ? QStringLiteral("function ") : QStringLiteral("procedure ")) + name
              + (params.isEmpty() ? QString() : u'(' + params.join(QStringLiteral("; ")) + u')')
              + (isFunction ? QStringLiteral(": ") + metaTypeText(method.returnMetaType())
                            : QString());
        entries << entry;
    }
    return entries;
}

QList<InsightEntry> CodeInsight::namesInScope(const QString &unitName, int line, int column) const
{
    QString text;
    Dialect dialect = Dialect::Pascal;
    // A unit the callback does not know gives an empty list.
    if (!m_units(unitName, &text, &dialect))
        return {};
    const std::shared_ptr<const UnitDeclarations> parsed = parsedUnit(unitName, text, dialect);
    const UnitDeclarations &unit = *parsed;
    const HostBridge::ClassEntry *form
        = unit.form ? m_host.findClass(unit.form->className) : nullptr;

    const RoutineDecl *routine = nullptr;
    // If several spans contain the line, the last one in the list wins.
    for (const RoutineSpan &span : unit.routines) {
        if (contains(span, line))
            routine = span.decl;
    }

    // The class a name has in this unit, for what follows a dot.
    auto classOfName = [&](const QString &name) -> const QMetaObject * {
        // Only the first declaration with the name counts; its type is resolved to a host class by
        // type name.
        auto fromDecls = [&](const auto &decls) -> const QMetaObject * {
            for (const auto &decl : decls) {
                for (const auto &[declared, at] : decl->names) {
                    if (declared.compare(name, Qt::CaseInsensitive) == 0)
                        return classNamed(m_host, typeOfSpec(decl->type.get()).name);
                }
            }
            return nullptr;
        };
        // The search order lets parameters hide locals, and locals hide globals of the same name.
        // Self and Me are matched only when the unit has a form.
        if (routine) {
            for (const Param &p : routine->params) {
                if (p.name.compare(name, Qt::CaseInsensitive) == 0)
                    return classNamed(m_host, typeOfSpec(p.type.get()).name);
            }
            if (const QMetaObject *meta = fromDecls(routine->locals))
                return meta;
        }
        if (const QMetaObject *meta = fromDecls(unit.globals))
            return meta;
        if (form
            && (name.compare(QLatin1String("Self"), Qt::CaseInsensitive) == 0
                || name.compare(QLatin1String("Me"), Qt::CaseInsensitive) == 0))
            return form->metaObject;
        if (form && form->components) {
            // Component keys are lower case, so the name is lowered before the lookup.
            if (const QMetaObject *meta = form->components->value(name.toLower()))
                return meta;
        }
        if (const HostBridge::ObjectEntry *entry = m_host.findObject(name); entry && entry->object)
            return entry->object->metaObject();
        return nullptr;
    };

    const QStringList chain = dottedNamesBefore(text, line, column);
    // When a chain is found only members are listed, and the scope's names are skipped.
    if (!chain.isEmpty()) {
        const QMetaObject *meta = classOfName(chain.front());
        // Each further name must be a published object property. An unknown name sets meta to
        // null, which stops the loop and leaves an empty list.
        for (qsizetype i = 1; i < chain.size() && meta; ++i)
            meta = memberClass(meta, chain.at(i));
        return membersOf(meta);
    }

    QList<InsightEntry> entries;
    auto add = [&](const QString &name, InsightEntry::Kind kind, const QString &type,
                   const QMetaObject *valueClass = nullptr) {
        entries << InsightEntry{name, kind, type, valueClass};
    };
    auto addVars = [&](const auto &decls) {
        for (const auto &decl : decls) {
            const QString type = typeText(decl->type);
            for (const auto &[name, at] : decl->names)
                add(name, InsightEntry::Kind::Variable, type, classNamed(m_host, type));
        }
    };
    auto addConsts = [&](const auto &consts) {
        for (const auto &item : consts) {
            const ConstDecl &c = declared(item);
            add(c.name, InsightEntry::Kind::Constant, c.type ? typeText(c.type) : QString());
        }
    };
    auto addUnit = [&](const UnitDeclarations &source) {
        addVars(source.globals);
        addConsts(source.consts);
        for (const RoutineSpan &span : source.routines) {
            const RoutineDecl *decl = span.decl;
            Routine heading;
            heading.name = decl->name;
            heading.isFunction = decl->isFunction;
            for (const Param &p : decl->params)
                heading.params.push_back({p.name, p.mode, TypeTag::Variant,
                                          p.type ? typeText(p.type) : QString(), std::nullopt});
            if (decl->returnType)
                heading.resultTypeName = typeText(decl->returnType);
            // The signature is built in the unit's own dialect, so a used unit's routines appear
            // in that unit's syntax.
            add(decl->name, InsightEntry::Kind::Routine, heading.signature(source.dialect));
        }
    };

    if (routine) {
        for (const Param &p : routine->params)
            add(p.name, InsightEntry::Kind::Variable, typeText(p.type),
                classNamed(m_host, typeText(p.type)));
        // Result is offered only to Pascal functions.
        if (routine->isFunction && unit.dialect == Dialect::Pascal)
            add(QStringLiteral("Result"), InsightEntry::Kind::Variable,
                typeText(routine->returnType));
        addVars(routine->locals);
        addConsts(routine->consts);
    }
    addUnit(unit);
    if (form) {
        if (form->components) {
            for (auto it = form->components->cbegin(); it != form->components->cend(); ++it)
                add(it.key(), InsightEntry::Kind::Variable,
                    it.value() ? Component::classNameOf(it.value()) : QString(), it.value());
        }
        entries << membersOf(form->metaObject);
    }
    for (const Declared<UsesEntry> &usedEntry : unit.uses) {
        const UsesEntry &used = *usedEntry;
        QString usedText;
        Dialect usedDialect = Dialect::Pascal;
        // Units that use themselves, or that the callback cannot supply, are skipped. Only units
        // named directly in uses are added, not the units they use in turn.
        if (used.name.compare(unitName, Qt::CaseInsensitive) == 0
            || !m_units(used.name, &usedText, &usedDialect))
            continue;
        addUnit(*parsedUnit(used.name, usedText, usedDialect));
    }
    for (const HostBridge::ObjectEntry &object : m_host.objects()) {
        if (object.object)
            add(object.name, InsightEntry::Kind::Variable,
                Component::classNameOf(object.object->metaObject()), object.object->metaObject());
    }
    for (const HostBridge::ClassEntry &entry : m_host.classes())
        add(entry.name, InsightEntry::Kind::Type,
            entry.metaObject ? Component::classNameOf(entry.metaObject) : entry.name,
            entry.metaObject);
    for (const Builtin &builtin : builtins()) {
        // A builtin tied to one dialect is hidden from units written in another.
        if (builtin.dialect && *builtin.dialect != unit.dialect)
            continue;
        add(QString::fromLatin1(builtin.name), InsightEntry::Kind::Routine,
            QString::fromLatin1(builtin.signature));
    }
    for (const QString &name : exceptionClassNames())
        add(name, InsightEntry::Kind::Type, name);
    for (const QString &constant : builtinConstantNames())
        add(constant, InsightEntry::Kind::Constant, QString());
    // Nothing is removed as a duplicate, so a name can appear more than once, for example a local
    // and a global with the same name.
    return entries;
}

} // namespace quenvaris::platform::script
