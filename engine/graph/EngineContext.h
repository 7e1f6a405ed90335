#pragma once

#include "engine/graph/BeatClock.h"

#include <juce_core/juce_core.h>

namespace torvane_engine
{

/** What the audio graph's processors need of the session around them: the session's beat clock, whether
    the plug-in follows its host, and the audio lock. The session fills it in; tests use a double. */
class EngineContext
{
public:
    virtual ~EngineContext() = default;

    /** The session's beat clock, or null while there is none. Any thread. */
    virtual BeatClock* getSessionClock() noexcept = 0;

    /** True in the plug-in build while the session follows the host's tempo and position. Any thread. */
    virtual bool isPluginHostSyncActive() const noexcept { return false; }

    /** The lock that excludes the audio graph's blocks: the device's callback lock while a device is open,
        else the session processor's own. Recursive, so the audio thread's own calls pass. Any thread. */
    virtual juce::CriticalSection& getAudioLock() noexcept = 0;

    /** Whether a drum pad's processor lies inside the drum grid's active area; true while there is no
        grid. Audio thread. */
    virtual bool isDrumPadActive (const class PadAudioProcessor*) noexcept { return true; }
};

} // namespace torvane_engine
