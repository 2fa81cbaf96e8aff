#pragma once

#include "platform/ide/project/ScriptLanguage.h"

#include <QString>

namespace quenvaris::platform {

// The unit's text with every entry of its uses clauses that names the unit oldName (ignoring
// case) naming newName instead; comments, strings and all other code stay as they are. Text
// the dialect's reader cannot read comes back unchanged.
QString renameInUsesClauses(const QString &text,
                            TScriptLanguage language,
                            const QString &oldName,
                            const QString &newName);

} // namespace quenvaris::platform
