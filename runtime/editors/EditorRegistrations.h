#pragma once

namespace quenvaris::runtime {

// Registers the design-time editors of the system's components with the kit: the MQTT property
// editors, the items form of every device, the bind controls form of every installation and
// the chart's series editor. Both programs call it at start-up, before any window exists.
void registerDesignEditors();

} // namespace quenvaris::runtime
