#pragma once

#include "foundation/vice/Blinker.h"

#include <juce_events/juce_events.h>

namespace vice
{

/** The process-wide slow blink clock (500 ms per phase), created on first use and deleted at shut-down. */
class SlowBlinker : public Blinker, public juce::DeletedAtShutdown
{
public:
    /** The period of the slow clock in milliseconds. */
    static constexpr int32_t periodMilliseconds = 500;

    /** Clears the process-wide pointer when it deletes the published instance. Message thread only. */
    ~SlowBlinker() override;

    JUCE_DECLARE_SINGLETON (SlowBlinker, false)

private:
    SlowBlinker();

    JUCE_DECLARE_NON_COPYABLE (SlowBlinker)
};

} // namespace vice
