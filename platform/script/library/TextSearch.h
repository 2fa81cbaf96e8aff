#pragma once

#include <QStringView>

namespace quenvaris::platform::script {

// Where `pattern` first stands in `text` at or after `from` (0 <= from), letter case counting,
// or -1: QStringView::indexOf's answer. A long text is searched several places at once.
qsizetype findText(QStringView text, QStringView pattern, qsizetype from = 0);

} // namespace quenvaris::platform::script
