/*
 * A tab bar that mirrors the engine's visible project files. sync rebuilds the tabs from the
 * engine, and a tab the user picks becomes the engine's active file. m_syncing keeps these two
 * directions from triggering each other.
 */
#include "FileTabs.h"

#include "platform/ide/IDEEngine.h"
#include "platform/ide/project/ProjectFile.h"

namespace quenvaris::studio {

FileTabs::FileTabs(QWidget *parent)
    : QTabBar(parent)
{
    setDocumentMode(true);
    setExpanding(false);
    setDrawBase(false);
    connect(this, &QTabBar::currentChanged, this, [this](int index) {
        // Tab changes made by sync itself are ignored, so a rebuild never re-activates a file.
        if (m_syncing || !m_engine || index < 0 || index >= m_units.size())
            return;
        if (platform::TIDEProjectFile *file = m_engine->Files().findByUnitName(m_units[index]))
            m_engine->SetActiveFile(file);
    });
}

void FileTabs::sync()
{
    QStringList units;
    int active = -1;
    if (m_engine) {
        for (const auto &file : m_engine->Files()) {
            if (!file->Visible)
                continue;
            if (file.get() == m_engine->ActiveFile())
                active = int(units.size());
            units << file->UnitName;
        }
    }
    m_syncing = true;
    // Tabs are rebuilt only when the unit names differ; a change of active file alone just moves
    // the current tab.
    if (units != m_units) {
        while (count() > 0)
            removeTab(0);
        for (const QString &unit : units)
            addTab(unit);
        m_units = units;
    }
    if (active >= 0 && currentIndex() != active)
        setCurrentIndex(active);
    m_syncing = false;
}

} // namespace quenvaris::studio
