#pragma once

#include <QMetaObject>
#include <QString>

#include <vector>

namespace quenvaris::runtime {

struct PaletteEntry
{
    QString page;
    const QMetaObject *componentClass;
};

// The palette's pages and classes in the order they are shown.
const std::vector<PaletteEntry> &paletteTable();

} // namespace quenvaris::runtime
