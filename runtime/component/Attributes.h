#pragma once

#include "platform/core/Component.h"
#include "platform/core/PublishedProperties.h"

#include <QMetaObject>
#include <QString>

namespace quenvaris::runtime {

// "Component: " and the class name, then each IDEHINT text of the class itself after an
// empty line.
QString GetPaletteHint(const QMetaObject *componentClass);

} // namespace quenvaris::runtime
