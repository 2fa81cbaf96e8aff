#pragma once

namespace quenvaris::runtime {

// A whole number from 0 to bound - 1, each equally likely, for simulated values. Every thread
// draws from a generator of its own, seeded from the process-wide one, so that read rounds of
// several devices do not queue for one lock.
int randomNumberBelow(int bound);

} // namespace quenvaris::runtime
