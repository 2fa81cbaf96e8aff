#pragma once

namespace quenvaris::runtime {

// Declares the events that the system's forms and controls publish, with their handlers'
// parameters, for the inspector's Events tab. Called once at start-up.
void registerEventTable();

} // namespace quenvaris::runtime
