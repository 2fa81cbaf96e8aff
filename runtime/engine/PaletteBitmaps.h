#pragma once

#include <QMetaObject>
#include <QPixmap>
#include <QString>

namespace quenvaris::runtime {

// The 24 x 24 palette picture of a component class: the one stored under the class name in
// capitals, else that of the nearest ancestor class that has one; a null pixmap when none has.
// A class name that has no picture of its own is followed to its ancestors through the class
// registry, so the class must be registered for that.
QPixmap paletteBitmap(const QString &className);
QPixmap paletteBitmap(const QMetaObject *componentClass);

} // namespace quenvaris::runtime
