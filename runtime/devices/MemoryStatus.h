#pragma once

#include <QtGlobal>

#include <functional>

namespace quenvaris::runtime {

// Physical memory of the machine, in bytes.
struct MemoryStatus
{
    quint64 totalPhys = 0;
    quint64 availPhys = 0;
};

// Reads MemTotal and MemAvailable of /proc/meminfo; zeros when it cannot.
MemoryStatus readProcMemInfo();

// The source that system-information devices ask; tests put their own in place. Safe to call
// from the read rounds' worker threads.
using MemoryStatusProvider = std::function<MemoryStatus()>;
void setMemoryStatusProvider(MemoryStatusProvider provider); // none: /proc/meminfo again
MemoryStatus currentMemoryStatus();

} // namespace quenvaris::runtime
