#pragma once

// What the benchmarks measure on both sides of a comparison in the same way: the CPU time the
// calling thread spends on the work (other programs on a loaded machine do not count) and the
// heap it keeps.

#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <cstddef>
#include <limits>

namespace bench {

inline double threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

inline std::size_t heapInUse()
{
    malloc_trim(0);
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The least CPU time of several runs of one piece of work, the noise of a shared machine being
// only ever added.
class BestTime
{
public:
    template<class F>
    void measure(F &&work)
    {
        const double start = threadCpuSeconds();
        work();
        m_best = std::min(m_best, threadCpuSeconds() - start);
    }
    double seconds() const { return m_best; }

private:
    double m_best = std::numeric_limits<double>::infinity();
};

} // namespace bench
