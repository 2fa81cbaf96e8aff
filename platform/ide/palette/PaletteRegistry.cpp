/*
 * Keeps the palette's component classes as (page, class, units) records and registers a factory
 * for each class in ClassRegistry. After every change, changed() rebuilds the attached tool bar
 * from the (page, class) pairs; while a batch is open, the rebuild waits for the last endBatch.
 */
#include "PaletteRegistry.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/Component.h"
#include "platform/ide/palette/PaletteToolbar.h"

namespace quenvaris::platform {

void PaletteRegistry::endBatch()
{
    // Nested batches rebuild only when the outermost one ends; an endBatch without a beginBatch is
    // ignored.
    if (m_batch > 0 && --m_batch == 0)
        changed();
}

void PaletteRegistry::unregisterPage(const QString &page)
{
    // Page names match without regard to case; the classes stay registered in ClassRegistry.
    std::erase_if(m_registered, [&](const RegisteredComponent &r) {
        return r.page.compare(page, Qt::CaseInsensitive) == 0;
    });
    if (m_batch == 0)
        changed();
}

void PaletteRegistry::registerComponent(const QString &page,
                                        const QMetaObject *componentClass,
                                        const QString &usedUnits)
{
    // Registering the same class twice adds a second entry and a second button.
    m_registered.push_back({page, componentClass, usedUnits});
    ClassRegistry::instance().add(componentClass, [componentClass]() -> Component * {
        QObject *object = componentClass->newInstance();
        Component *component = Component::fromObject(object);
        // A class whose instance is not a Component is deleted again and reported with
        // ComponentError.
        if (!component) {
            delete object;
            throw ComponentError(QStringLiteral("Class %1 cannot be created")
                                     .arg(Component::classNameOf(componentClass)));
        }
        return component;
    });
    if (m_batch == 0)
        changed();
}

void PaletteRegistry::setToolbar(TIDEPaletteToolbar *toolbar)
{
    m_toolbar = toolbar;
    // Rebuilds at once, even inside a batch; a null tool bar makes changed() do nothing.
    changed();
}

void PaletteRegistry::changed()
{
    if (!m_toolbar)
        return;
    std::vector<std::pair<QString, const QMetaObject *>> entries;
    for (const RegisteredComponent &registered : m_registered)
        entries.emplace_back(registered.page, registered.componentClass);
    m_toolbar->rebuild(entries);
}

} // namespace quenvaris::platform
