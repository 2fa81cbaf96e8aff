#pragma once

#include <QPointer>
#include <QString>

#include <vector>

struct QMetaObject;

namespace quenvaris::platform {

class TIDEPaletteToolbar;

struct RegisteredComponent
{
    QString page;
    const QMetaObject *componentClass;
    QString usedUnits;
};

// The component classes the palette offers, by page, in the order they were registered. A
// registered class can be created by name (form files name it); the attached palette tool bar
// is rebuilt after each change, or once at the end of a batch.
class PaletteRegistry
{
public:
    void beginBatch() { ++m_batch; }
    void endBatch();
    void unregisterPage(const QString &page);
    void registerComponent(const QString &page,
                           const QMetaObject *componentClass,
                           const QString &usedUnits);
    const std::vector<RegisteredComponent> &registered() const { return m_registered; }

    void setToolbar(TIDEPaletteToolbar *toolbar);
    TIDEPaletteToolbar *toolbar() const { return m_toolbar; }

private:
    void changed();

    std::vector<RegisteredComponent> m_registered;
    int m_batch = 0;
    QPointer<TIDEPaletteToolbar> m_toolbar;
};

} // namespace quenvaris::platform
