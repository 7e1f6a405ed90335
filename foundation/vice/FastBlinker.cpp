/*
 * Builds the shared blinker at its fixed period and unpublishes it on destruction.
 */
#include "foundation/vice/FastBlinker.h"

namespace vice
{

JUCE_IMPLEMENT_SINGLETON (FastBlinker)

FastBlinker::FastBlinker() : Blinker (periodMilliseconds) {}

FastBlinker::~FastBlinker()
{
    clearSingletonInstance();
}

} // namespace vice
