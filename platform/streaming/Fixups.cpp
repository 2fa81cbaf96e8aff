/*
 * Keeps two process-wide lists in function-local statics. One holds the roots loaded from text,
 * through QPointer, so destroyed roots turn null and are pruned when touched. The other holds
 * references whose text names a root not loaded yet. Registering a root moves it to the end of its
 * list, then resolves every pending reference whose first dotted segment matches its name.
 * findLoadedRoot searches from the end, so the latest registration of a name wins.
 */
#include "Fixups.h"

#include "platform/core/Component.h"

#include <QPointer>

#include <stdexcept>
#include <vector>

namespace quenvaris::platform {

namespace {

// QPointer notices when the instance is destroyed; property and text say what to assign once the
// root appears.
struct PendingReference
{
    QPointer<QObject> instance;
    QMetaProperty property;
    QString text;
};

std::vector<QPointer<QObject>> &loadedRoots()
{
    static std::vector<QPointer<QObject>> roots;
    return roots;
}

std::vector<PendingReference> &pendingReferences()
{
    static std::vector<PendingReference> pending;
    return pending;
}

void dropDeadEntries()
{
    std::erase_if(loadedRoots(), [](const QPointer<QObject> &root) { return root.isNull(); });
    std::erase_if(pendingReferences(),
                  [](const PendingReference &p) { return p.instance.isNull(); });
}

bool namesRoot(const QString &referenceText, const QString &rootName)
{
    // Only the part before the first dot counts, ignoring case: "Form3.Dev1" and "form3" both name
    // root Form3, and an unnamed root matches nothing.
    const QString first = referenceText.section(QLatin1Char('.'), 0, 0);
    return !rootName.isEmpty() && first.compare(rootName, Qt::CaseInsensitive) == 0;
}

void resolvePendingReferences(Component *root)
{
    // Take the matching entries out first: assigning may run code that loads further forms.
    std::vector<PendingReference> matching;
    auto &pending = pendingReferences();
    for (auto it = pending.begin(); it != pending.end();) {
        if (namesRoot(it->text, root->name())) {
            matching.push_back(std::move(*it));
            it = pending.erase(it);
        } else {
            ++it;
        }
    }
    for (const PendingReference &p : matching) {
        if (!p.instance)
            continue;
        // The root's name is dropped: "Form3.Dev1.OPCServer" leaves Dev1, OPCServer, and a bare
        // "Form3" leaves an empty path, so the target is the root itself.
        const QStringList path = p.text.split(QLatin1Char('.')).mid(1);
        Component *target = path.isEmpty() ? root : findNestedComponent(root, path);
        if (!target) {
            // A reference that cannot be resolved is reported and dropped; it does not stay
            // pending.
            qWarning("Reference %s not found", qPrintable(p.text));
            continue;
        }
        // Something set the property meanwhile: that choice stands.
        if (qvariant_cast<QObject *>(p.property.read(p.instance)))
            continue;
        try {
            if (!assignReference(p.instance, p.property, target->object()))
                qWarning("Reference %s does not fit property %s", qPrintable(p.text),
                         p.property.name());
        } catch (const std::exception &e) {
            qWarning("Reference %s: %s", qPrintable(p.text), e.what());
        }
    }
}

} // namespace

void registerLoadedRoot(Component *root)
{
    dropDeadEntries();
    // Removing the root first keeps a re-registered root at the end, where findLoadedRoot looks
    // first.
    unregisterLoadedRoot(root);
    loadedRoots().emplace_back(root->object());
    resolvePendingReferences(root);
}

void unregisterLoadedRoot(Component *root)
{
    std::erase_if(loadedRoots(),
                  [&](const QPointer<QObject> &entry) { return entry == root->object(); });
}

Component *findLoadedRoot(const QString &name)
{
    dropDeadEntries();
    const auto &roots = loadedRoots();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
        Component *root = Component::fromObject(it->data());
        if (root && !root->isDestroying() && !name.isEmpty()
            && root->name().compare(name, Qt::CaseInsensitive) == 0)
            return root;
    }
    return nullptr;
}

Component *findNestedComponent(Component *start, const QStringList &path)
{
    Component *current = start;
    for (const QString &name : path) {
        // Each segment is looked up among the previous component's components; any miss ends the
        // search with null.
        current = current ? current->findComponent(name) : nullptr;
        if (!current)
            return nullptr;
    }
    return current;
}

void addPendingReference(QObject *instance, const QMetaProperty &property,
                         const QString &referenceText)
{
    dropDeadEntries();
    auto &pending = pendingReferences();
    // One entry per instance and property: a later text replaces the earlier one.
    std::erase_if(pending, [&](const PendingReference &p) {
        return p.instance == instance && p.property.propertyIndex() == property.propertyIndex();
    });
    pending.push_back({instance, property, referenceText});
}

std::optional<QString> pendingReference(const QObject *instance, const char *propertyName)
{
    // Matches by property name rather than index and does not prune dead entries first.
    for (const PendingReference &p : pendingReferences()) {
        if (p.instance == instance && qstrcmp(p.property.name(), propertyName) == 0)
            return p.text;
    }
    return std::nullopt;
}

int pendingReferenceCount()
{
    dropDeadEntries();
    return int(pendingReferences().size());
}

bool assignReference(QObject *instance, const QMetaProperty &property, QObject *target)
{
    const QMetaObject *expected = property.metaType().metaObject();
    // A null target skips the class check and clears the property; so does a property type without
    // a meta-object.
    if (target && expected && !target->metaObject()->inherits(expected))
        return false;
    // QObject comes first in every QObject class, so the pointer needs no adjustment.
    return property.write(instance, QVariant(property.metaType(), &target));
}

} // namespace quenvaris::platform
