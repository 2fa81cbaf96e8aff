#pragma once

#include <QStringView>

namespace quenvaris::platform::script {

// Where `pattern` first stands in `text` at or after `from` (0 <= from), letter case counting,
// or -1: QStringView::indexOf's answer. A long text is searched with Horspool's skips, which
// pass over most of it without a look at each character.
qsizetype findText(QStringView text, QStringView pattern, qsizetype from = 0);

} // namespace quenvaris::platform::script
