#pragma once

namespace quenvaris::runtime {

// What both programs do before their first window: the editor registrations and the
// process-wide decimal separator of the system's default locale.
void initializeRuntime();

} // namespace quenvaris::runtime
