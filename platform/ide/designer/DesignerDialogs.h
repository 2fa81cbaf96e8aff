#pragma once

#include "FormDesigner.h"

class QWidget;

namespace quenvaris::platform {

// The designer's options dialog: grid size, grid shown, snap to grid, controls locked. Answers
// whether the user accepted; then the options are the designer's.
bool showDesignerOptions(QWidget *parent, DesignerOptions &options, bool &lockControls);

// The tab order dialog: the windowed controls on the parent of the selected control (or on
// the form) in the order Tab walks them, moved up and down; accepted, the order is one step.
// Answers whether the user accepted a changed order.
bool showTabOrderDialog(QWidget *parent, TIDEFormDesigner *designer);

// The alignment palette: a small tool window whose buttons align the selection of whatever
// designer getDesigner answers when a button is pressed. One per parent; shown again when open.
void showAlignmentPalette(QWidget *parent, std::function<TIDEFormDesigner *()> getDesigner);

} // namespace quenvaris::platform
