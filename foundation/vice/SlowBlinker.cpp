/*
 * Defines one shared blink clock and empties its singleton pointer on destruction.
 */
#include "foundation/vice/SlowBlinker.h"

namespace vice
{

JUCE_IMPLEMENT_SINGLETON (SlowBlinker)

SlowBlinker::SlowBlinker() : Blinker (periodMilliseconds) {}

SlowBlinker::~SlowBlinker()
{
    clearSingletonInstance();
}

} // namespace vice
