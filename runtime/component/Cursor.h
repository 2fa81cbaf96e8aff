#pragma once

namespace quenvaris::runtime {

// The application-wide cursor, shown by every window of the program. The two do not nest:
// SetDefaultCursor brings back the normal cursor however often SetHourglassCursor was called.
void SetHourglassCursor();
void SetDefaultCursor();

} // namespace quenvaris::runtime
