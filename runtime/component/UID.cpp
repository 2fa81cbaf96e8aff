#include "UID.h"

#include <mutex>
#include <random>

namespace quenvaris::runtime {

int drawComponentId()
{
    // Seeding once matters: reseeding from the clock per draw gives equal ids within one clock
    // tick, and two components would then share a run-time folder.
    static std::mutex mutex;
    static std::mt19937 generator{std::random_device{}()};
    static std::uniform_int_distribution<int> distribution(0, 2147483646);
    std::lock_guard lock(mutex);
    return distribution(generator);
}

} // namespace quenvaris::runtime
