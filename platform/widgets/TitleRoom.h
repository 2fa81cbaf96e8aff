#pragma once

class QWidget;

namespace quenvaris::platform {

// Keeps a window at least as wide as its title bar needs to show its whole title beside the
// title bar's buttons, as the style draws a title bar; the height and the rest of the minimum
// size stay what the window's layout asks. Call it once the title and the layout are set.
void keepTitleWhole(QWidget *window);

} // namespace quenvaris::platform
