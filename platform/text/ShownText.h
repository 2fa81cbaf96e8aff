#pragma once

#include <QString>

namespace quenvaris::platform {

// How much of a text a control, a list or a log shows. A value can be megabytes long (a
// broker's message): laying it out whole on every change or repaint holds the main thread for
// seconds and takes memory by the gigabyte, while nobody reads past the first lines. What is
// cut ends in an ellipsis; the value itself stays whole for whoever reads it.
constexpr qsizetype kShownTextLimit = 4096;

QString shownText(const QString &text, qsizetype limit = kShownTextLimit);

} // namespace quenvaris::platform
