#pragma once

namespace quenvaris::runtime {

// What both programs do before their first window: the process-wide decimal separator of the
// system's default locale. The design-time editors register themselves through
// registerDesignEditors() (runtime/editors), which both programs call next.
void initializeRuntime();

} // namespace quenvaris::runtime
