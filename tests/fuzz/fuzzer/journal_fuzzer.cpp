#include "fuzz/JournalFuzzInput.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (!quenvaris::testing::runJournalFuzzInput(data, size))
        std::abort(); // a file outside the project changed
    return 0;
}
