#pragma once

#include <QByteArrayView>
#include <QString>

namespace quenvaris::platform {

// Files written by the Windows program use its 8-bit code page. The five bytes that code page
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) read as the control character of the same
// value, so every byte string decodes to something and nothing is dropped.
QString decodeWindows1252(QByteArrayView bytes);

} // namespace quenvaris::platform
