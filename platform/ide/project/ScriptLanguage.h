/*
 * Names the two script dialects; languageName answers "Pascal" for any value other than slBasic.
 */
#pragma once

#include <QString>

namespace quenvaris::platform {

enum TScriptLanguage : quint8 { slPascal, slBasic };

inline QString languageName(TScriptLanguage language)
{
    return language == slBasic ? QStringLiteral("Basic") : QStringLiteral("Pascal");
}

} // namespace quenvaris::platform
