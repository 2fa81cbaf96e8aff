#include "PaletteTable.h"

namespace quenvaris::runtime {

const std::vector<PaletteEntry> &paletteTable()
{
    static const std::vector<PaletteEntry> table = {
    };
    return table;
}

} // namespace quenvaris::runtime
