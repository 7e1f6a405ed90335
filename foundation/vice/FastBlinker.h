#pragma once

#include "foundation/vice/Blinker.h"

#include <juce_events/juce_events.h>

namespace vice
{

/** The process-wide fast blink clock (300 ms per phase), created on first use and deleted at shut-down. */
class FastBlinker : public Blinker, public juce::DeletedAtShutdown
{
public:
    /** The period of the fast clock in milliseconds. */
    static constexpr int32_t periodMilliseconds = 300;

    /** Clears the process-wide pointer when it deletes the published instance. Message thread only. */
    ~FastBlinker() override;

    JUCE_DECLARE_SINGLETON (FastBlinker, false)

private:
    FastBlinker();

    JUCE_DECLARE_NON_COPYABLE (FastBlinker)
};

} // namespace vice
