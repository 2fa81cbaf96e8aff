#pragma once

#include <QList>
#include <QMetaObject>

namespace quenvaris::runtime {

// The run form and every palette class: the classes whose events a project can bind.
QList<const QMetaObject *> eventTableClasses();

// Hands the events each of those classes publishes (its own table, see ControlEvents.h) to the
// inspector's Events tab, so that the studio offers exactly what the run binds. Called once at
// start-up.
void registerEventTable();

} // namespace quenvaris::runtime
