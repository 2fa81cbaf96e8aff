/*
 * Gathers the classes whose events a project can bind and registers, for each class, the name and
 * parameters of every event that publishedControlEvents lists for it.
 */
#include "EventTable.h"

#include "runtime/controls/ControlEvents.h"
#include "runtime/engine/PaletteTable.h"
#include "runtime/engine/ScriptForm.h"

#include "platform/ide/hooks/PublishedEvents.h"

namespace quenvaris::runtime {

namespace {

void declare(const QMetaObject *meta)
{
    QList<platform::PublishedEvent> list;
    for (const ControlEvent &event : publishedControlEvents(meta))
        list << platform::PublishedEvent{event.name, event.parameters};
    platform::registerPublishedEvents(meta, list);
}

} // namespace

QList<const QMetaObject *> eventTableClasses()
{
    // The form comes first. A class named by several palette entries is added only once, so it is
    // declared only once.
    QList<const QMetaObject *> classes{&TZELScriptForm::staticMetaObject};
    for (const PaletteEntry &entry : paletteTable()) {
        if (!classes.contains(entry.componentClass))
            classes << entry.componentClass;
    }
    return classes;
}

void registerEventTable()
{
    for (const QMetaObject *meta : eventTableClasses())
        declare(meta);
}

} // namespace quenvaris::runtime
