/*
 * Draws bounded random values from a generator of each thread's own, seeded once per thread from
 * the global one.
 */
#include "RandomValues.h"

#include <QRandomGenerator>

namespace quenvaris::runtime {

int randomNumberBelow(int bound)
{
    thread_local QRandomGenerator generator(QRandomGenerator::global()->generate());
    return int(generator.bounded(bound));
}

} // namespace quenvaris::runtime
