#pragma once

#include <juce_core/juce_core.h>

#include <cmath>

namespace vice
{

/** What is left of a timer's delay, for a callback that must not act before the whole delay has passed.
    JUCE's timer thread takes the whole of its last sleep off a timer started or restarted during that
    sleep, so the callback can come up to one sleep early; such a callback restarts its timer for the
    milliseconds returned and acts only when they are 0. startedMs is the millisecond counter
    (juce::Time::getMillisecondCounterHiRes) when the delay began. Any thread. */
inline int millisecondsLeftOfDelay (double startedMs, int delayMs) noexcept
{
    const auto left = delayMs - (juce::Time::getMillisecondCounterHiRes() - startedMs);
    return left >= 1.0 ? (int) std::ceil (left) : 0;
}

} // namespace vice
