#pragma once

#include <QStringList>
#include <QTabBar>

namespace quenvaris::platform {
class TIDEEngine;
}

namespace quenvaris::studio {

// One tab per visible project file, captioned with its unit name; the active file's tab is the
// current one, and choosing a tab makes its file active. Follows the engine's files whenever
// sync() is called.
class FileTabs : public QTabBar
{
    Q_OBJECT

public:
    explicit FileTabs(QWidget *parent = nullptr);

    void setEngine(platform::TIDEEngine *engine) { m_engine = engine; }
    void sync();

private:
    platform::TIDEEngine *m_engine = nullptr;
    QStringList m_units;
    bool m_syncing = false;
};

} // namespace quenvaris::studio
