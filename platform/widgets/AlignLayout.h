#pragma once

#include <QWidget>

namespace quenvaris::platform {

// Docking of aligned controls inside any parent widget (a form, a panel): top controls take the
// top edge in child order, then bottom, left, right, and client controls fill what is left.
// Anchored controls that are not aligned follow the parent's resizes. The parent needs no
// code of its own: watching it starts with the first control that asks.
void watchParentForAlignment(QWidget *parent);

// Lays out the aligned controls of the parent now.
void alignControls(QWidget *parent);

} // namespace quenvaris::platform
