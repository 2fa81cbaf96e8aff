#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace quenvaris::runtime {

// The design-time editor windows open on the project's components (device items forms, bind
// controls forms). Each window has its own way of counting what it changed as a change of the
// project; before the user is asked about the project's changes every window counts its own,
// and once the project is closed or replaced the windows close first, so that none outlives
// the components it shows or keeps the program running after its main window.
class EditorWindows
{
public:
    EditorWindows() = default;
    EditorWindows(const EditorWindows &) = delete;
    EditorWindows &operator=(const EditorWindows &) = delete;
    ~EditorWindows();

    // The window is forgotten when it is destroyed.
    void add(QWidget *window, std::function<void()> countChanges);
    void countChanges();
    // Closes every window (its close handling runs) and frees it at once.
    void closeAll();
    QList<QWidget *> windows() const;

private:
    struct Entry
    {
        QPointer<QWidget> window;
        std::function<void()> countChanges;
    };
    void dropGone();

    QList<Entry> m_entries;
};

} // namespace quenvaris::runtime
