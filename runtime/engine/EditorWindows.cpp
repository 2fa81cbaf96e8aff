#include "EditorWindows.h"

#include <utility>

namespace quenvaris::runtime {

EditorWindows::~EditorWindows()
{
    closeAll();
}

void EditorWindows::add(QWidget *window, std::function<void()> countChanges)
{
    if (!window)
        return;
    dropGone();
    m_entries.append({window, std::move(countChanges)});
}

void EditorWindows::dropGone()
{
    m_entries.removeIf([](const Entry &entry) { return entry.window.isNull(); });
}

void EditorWindows::countChanges()
{
    dropGone();
    // A window's count may close another window: each is asked from a copy, while it lives.
    const QList<Entry> entries = m_entries;
    for (const Entry &entry : entries) {
        if (entry.window && entry.countChanges)
            entry.countChanges();
    }
}

void EditorWindows::closeAll()
{
    dropGone();
    const QList<Entry> entries = std::exchange(m_entries, {});
    for (const Entry &entry : entries) {
        if (!entry.window)
            continue;
        entry.window->close();
        // Closed windows would be freed on a later turn of the event loop, when what they
        // show may be gone.
        if (entry.window)
            delete entry.window.data();
    }
}

QList<QWidget *> EditorWindows::windows() const
{
    QList<QWidget *> open;
    for (const Entry &entry : m_entries) {
        if (entry.window)
            open.append(entry.window);
    }
    return open;
}

} // namespace quenvaris::runtime
