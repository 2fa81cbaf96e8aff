#pragma once

class QWidget;

namespace quenvaris::runtime {

// Makes a small window wide enough that the title bar shows its whole caption, with the
// program's name that the window system adds after it.
void widenToShowTitle(QWidget *window);

} // namespace quenvaris::runtime
