#pragma once

#include <QList>

class QWidget;

namespace quenvaris::studio {

// The windows of the project that runs in this process: its shown forms, oldest first.
QList<QWidget *> runForms();

// Puts the run's shown forms above every other window of the studio, the newest on top. With
// `activate` the newest also takes the keyboard, as when the user must be led to it.
void bringRunFormsToFront(bool activate);

} // namespace quenvaris::studio
