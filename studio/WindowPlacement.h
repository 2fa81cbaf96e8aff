#pragma once

class QWidget;

namespace quenvaris::studio {

// Places a window of its own (not a dialog, which the platform centres) in the middle of
// another window, or of the screen when there is none; kept on that screen.
void centreOn(QWidget *window, const QWidget *over);

} // namespace quenvaris::studio
