/*
 * Finds the event a double-click on a component handles, picks a fresh handler name, and makes
 * sure the handler routine exists, asking the code hook about the form's unit each time.
 */
#include "EventHandlers.h"

#include "CodeHook.h"

namespace quenvaris::platform {

std::optional<PublishedEvent> defaultEvent(const QMetaObject *meta)
{
    const QList<PublishedEvent> events = publishedEvents(meta);
    if (events.isEmpty())
        return std::nullopt;
    // Preferences are tried in order across all events, ignoring case, so OnClick wins over an
    // OnChange that sorts before it.
    for (const char *preferred : {"OnClick", "OnChange"}) {
        for (const PublishedEvent &event : events) {
            if (event.name.compare(QLatin1String(preferred), Qt::CaseInsensitive) == 0)
                return event;
        }
    }
    return events.first();
}

QString newHandlerName(const CodeHook &hook,
                       const QObject *form,
                       const QString &componentName,
                       const QString &event)
{
    const QString base = componentName
                         + (event.startsWith(QLatin1String("On"), Qt::CaseInsensitive)
                                ? event.mid(2)
                                : event);
    QString name = base;
    // Numbering starts at 1 and stops at the first name the unit lacks: with Button1Click taken,
    // Button1Click1 comes next.
    for (int n = 1; !hook.existingHandler(form, name).isEmpty(); ++n)
        name = base + QString::number(n);
    return name;
}

QString ensureHandler(CodeHook &hook,
                      const QObject *form,
                      const QString &routine,
                      const QString &eventParameters)
{
    const QString existing = hook.existingHandler(form, routine);
    if (!existing.isEmpty())
        return existing;
    return hook.createHandler(form, routine, eventParameters) ? routine : QString();
}

} // namespace quenvaris::platform
