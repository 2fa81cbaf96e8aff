/*
 * Turns clipboard text into form text that can be read into a designer's form. The text must start
 * like a block; it is then parsed as the children of a hidden root. Names that clash are renamed,
 * references are rewritten to follow the renames, and references to components that will not exist
 * are dropped. preparePaste runs it in two passes over all top-level blocks, renaming everything
 * before following any reference, because a block may refer to one after it.
 */
#include "PasteText.h"

#include "FormDesigner.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/PublishedProperties.h"
#include "platform/streaming/Fixups.h"
#include "platform/streaming/FormParser.h"
#include "platform/streaming/FormWriter.h"
#include "platform/streaming/StreamError.h"

#include <QHash>

namespace quenvaris::platform {

namespace {

// The blocks are parsed as the children of a root that the text does not show; the header
// stands on the text's first line so that errors name the lines as the user sees them.
const QLatin1String wrapperHead("object Clipboard: TComponent ");
// Stands as the file name in stream errors about pasted text.
const QLatin1String clipboardName("Clipboard");

// Depth-first and case-insensitive; the node itself is tested before its children, so the first
// match in text order wins.
const ObjectNode *findIn(const ObjectNode &tree, const QString &name)
{
    if (tree.name.compare(name, Qt::CaseInsensitive) == 0)
        return &tree;
    for (const ObjectNode &child : tree.children) {
        if (const ObjectNode *found = findIn(child, name))
            return found;
    }
    return nullptr;
}

// Unknown covers an unregistered class or property: such values are still renamed but never
// dropped.
enum class PropertyKind { Unknown, Reference, Other };

// What a property of a block's class holds, found through the published properties of its
// class and of the sub-objects on the way ("OPCServer.UpdateRate").
PropertyKind kindOf(const QString &className, const QString &path)
{
    // For "OPCServer.UpdateRate", OPCServer must be a published object-valued property with a meta
    // object, UpdateRate is then looked up in that class, and its type decides between Reference
    // and Other.
    const ClassRegistry::Entry *entry = ClassRegistry::instance().find(className);
    if (!entry)
        return PropertyKind::Unknown;
    const QMetaObject *meta = entry->metaObject;
    const QStringList parts = path.split(QLatin1Char('.'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const auto property = publishedProperty(meta, parts[i]);
        if (!property)
            return PropertyKind::Unknown;
        const bool objectValued = property->metaType().flags().testFlag(
            QMetaType::PointerToQObject);
        if (i + 1 == parts.size())
            return objectValued ? PropertyKind::Reference : PropertyKind::Other;
        if (!objectValued || !property->metaType().metaObject())
            return PropertyKind::Unknown;
        meta = property->metaType().metaObject();
    }
    return PropertyKind::Unknown;
}

class Preparer
{
public:
    explicit Preparer(const TIDEFormDesigner &designer)
        : m_designer(designer)
    {}

    void rename(ObjectNode &node)
    {
        // Each pasted block becomes a plain object block, whether it was written as inherited or
        // inline.
        node.kind = ObjectNode::Kind::Object;
        // One unknown class stops the whole paste, with the error at that block's line.
        if (!ClassRegistry::instance().contains(node.className))
            throw StreamError(clipboardName, node.line,
                              QStringLiteral("Class %1 not found").arg(node.className));
        // A name clashes when it is empty, names a form component, was taken earlier in this
        // paste, or is the form's own name.
        const bool clashes = node.name.isEmpty()
                             || m_designer.form()->findComponent(node.name)
                             || m_taken.contains(node.name, Qt::CaseInsensitive)
                             || m_designer.form()->name().compare(node.name, Qt::CaseInsensitive)
                                    == 0;
        if (clashes) {
            // Passing m_taken keeps two clashing blocks of one class apart: with MyLed1 on the
            // form, a pasted MyLed1 becomes MyLed2, recorded as "myled1" → "MyLed2".
            const QString fresh = m_designer.uniqueName(node.className, m_taken);
            // An unnamed block has nothing referring to it, so it gets no rename entry.
            if (!node.name.isEmpty())
                m_renames.insert(node.name.toLower(), fresh);
            node.name = fresh;
        }
        // Children are renamed after their parent, seeing every name taken so far.
        m_taken.append(node.name);
        for (ObjectNode &child : node.children)
            rename(child);
    }

    void followRenames(ObjectNode &node)
    {
        std::vector<PropertyNode> kept;
        for (PropertyNode &property : node.properties) {
            const PropertyKind kind = kindOf(node.className, property.name);
            // Other values are kept as they are; Reference values are dropped when follow answers
            // false; Unknown values are renamed but kept.
            if (kind != PropertyKind::Other && !follow(property.value, kind))
                continue;
            kept.push_back(std::move(property));
        }
        node.properties = std::move(kept);
        for (ObjectNode &child : node.children)
            followRenames(child);
    }

private:
    // Renames a reference in the value; false when the value is a reference to nothing there
    // will be.
    bool follow(Value &value, PropertyKind kind)
    {
        // Item properties are followed as Unknown, so they are renamed but never removed, and the
        // collection is always kept.
        if (value.kind == Value::Kind::Collection) {
            for (CollectionItemNode &item : value.collection) {
                for (PropertyNode &property : item.properties)
                    follow(property.value, PropertyKind::Unknown);
            }
            return true;
        }
        // Only identifiers can name components; numbers and strings pass unchanged.
        if (value.kind != Value::Kind::Identifier)
            return true;
        // Only the first part names a component: with MyGear1 renamed to MyGear2, "MyGear1.Font"
        // becomes "MyGear2.Font".
        QStringList path = value.text.split(QLatin1Char('.'));
        const auto renamed = m_renames.constFind(path.front().toLower());
        if (renamed != m_renames.constEnd()) {
            path.front() = *renamed;
            value.text = path.join(QLatin1Char('.'));
            return true;
        }
        // Identifiers in non-reference properties and nil stay as they are.
        if (kind != PropertyKind::Reference
            || value.text.compare(QLatin1String("nil"), Qt::CaseInsensitive) == 0)
            return true;
        const QString &first = path.front();
        // A reference is kept when it names a pasted block, a form component, the form, or a root
        // that findLoadedRoot finds.
        return m_taken.contains(first, Qt::CaseInsensitive)
               || m_designer.form()->findComponent(first)
               || m_designer.form()->name().compare(first, Qt::CaseInsensitive) == 0
               || findLoadedRoot(first);
    }

    const TIDEFormDesigner &m_designer;
    QStringList m_taken;
    QHash<QString, QString> m_renames;
};

} // namespace

ObjectNode findNode(const ObjectNode &tree, const QString &name)
{
    const ObjectNode *found = findIn(tree, name);
    return found ? *found : ObjectNode();
}

std::vector<ObjectNode> parseBlocks(const QString &text)
{
    try {
        return parseFormText(wrapperHead + text + QStringLiteral("\r\nend\r\n")).children;
    } catch (const StreamError &e) {
        throw e.inFile(clipboardName);
    }
}

bool looksLikeBlocks(const QString &text)
{
    // Only the leading letters count, case-insensitively: "  Object MyLed1: TMyLed" gives
    // "Object", which matches.
    const QString trimmed = text.trimmed();
    qsizetype end = 0;
    while (end < trimmed.size() && trimmed.at(end).isLetter())
        ++end;
    const QString word = trimmed.left(end);
    return word.compare(QLatin1String("object"), Qt::CaseInsensitive) == 0
           || word.compare(QLatin1String("inherited"), Qt::CaseInsensitive) == 0
           || word.compare(QLatin1String("inline"), Qt::CaseInsensitive) == 0;
}

QString preparePaste(const QString &text, const TIDEFormDesigner &designer, QStringList *topNames)
{
    if (!looksLikeBlocks(text))
        throw StreamError(clipboardName, 1, QStringLiteral("The text holds no components"));
    std::vector<ObjectNode> blocks = parseBlocks(text);
    Preparer preparer(designer);
    // All blocks are renamed before any is followed, so a reference to a later block sees its new
    // name.
    for (ObjectNode &block : blocks)
        preparer.rename(block);
    QString prepared;
    for (ObjectNode &block : blocks) {
        preparer.followRenames(block);
        // topNames gets the names after renaming, in block order; the caller must pass a list.
        topNames->append(block.name);
        prepared += writeFormText(block);
    }
    return prepared;
}

} // namespace quenvaris::platform
