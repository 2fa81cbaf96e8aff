#pragma once

#include <QStringView>

namespace quenvaris::platform {

// Where two versions of a text differ: the length of the run both begin with (head) and of the
// run both end with after it (tail). What lies between, in each, is what changed.
struct ChangedSpan
{
    qsizetype head = 0;
    qsizetype tail = 0;
};

ChangedSpan changedSpan(QStringView before, QStringView after);

} // namespace quenvaris::platform
