#pragma once

#include <QString>

namespace quenvaris::platform::script {

// Whether a word is reserved in the dialect, letter case aside.
bool isPascalKeyword(const QString &word);
bool isBasicKeyword(const QString &word);

} // namespace quenvaris::platform::script
