#pragma once

#include "engine/graph/BeatClock.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_core/juce_core.h>

#include <cstddef>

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

    /** The session processor's own lock, which getAudioLock answers while no device is open; the device
        wrapper holds it while it opens or closes a device (null: none). Any thread. */
    virtual juce::CriticalSection* getOwnAudioLock() noexcept { return nullptr; }

    /** Whether a drum pad's processor lies inside the drum grid's active area; true while there is no
        grid. Audio thread. */
    virtual bool isDrumPadActive (const class PadAudioProcessor*) noexcept { return true; }

    /** Whether the live tempo detector is to be fed (false while Link with peers leads). Audio thread. */
    virtual bool isLiveBpmActive() noexcept { return false; }

    /** What a pad recording makes: 0 a pattern, 1 the drum pads' audio, 2 a pad's audio. Audio thread. */
    virtual int getPadRecordingMode() noexcept { return 2; }

    /** Whether the first focused pad is busy (seeds the pads-active flag). Audio thread. */
    virtual bool isFocusedPadBusy() noexcept { return false; }

    /** Whether a focused pad records (audio or a pattern), which needs the clock running. Audio thread. */
    virtual bool isPadRecording() noexcept { return false; }

    /** The row of the column the session considers playing, or -1. Audio thread, inside the block. */
    virtual int getPlayingRow (int) noexcept { return -1; }

    /** Starts a stopped clock that no host drives. Any thread, the audio thread included: lock-free. */
    virtual void startClockOnPlay() noexcept {}

    /** Inserts a finished pad recording through the focused pad of the grid (1 the drum grid, 0 the loop
        grid) and loads it; -1 when it fails. Message thread. */
    virtual juce::int64 insertRecordedTrack (bool /*drumGrid*/) { return -1; }

    /** Ends the pad recording state of the focused pad of the grid when nothing is inserted. Message
        thread. */
    virtual void finishSampleRecording (bool /*drumGrid*/) {}

    /** Stops every pad of both grids at once. Audio thread, inside the block. */
    virtual void stopAllPadsNow() noexcept {}

    /** Keeps the plug-in's video host-parameter block (effect on/off, X, Y) for the video bridge. Message
        thread. */
    virtual void setVideoHostParameters (juce::AudioProcessorParameter* const*) {}

    /** Lets the video bridge apply a changed host value (plug-in build of the video edition). Audio thread,
        once a block. */
    virtual void syncVideoHostParameters() noexcept {}

    /** Stops a running recording of the performance and finishes its files; nothing when none runs. The
        thread that stops the device, or the message thread. */
    virtual void stopRecording() {}

    /** The network tempo session's peer count changed; the session takes it on its message thread. The
        network library's thread: no locks beyond posting a message. */
    virtual void linkPeersChanged (std::size_t) {}

    /** Closes the recorder's open output files (every one for -1) while it does not record. Message
        thread. */
    virtual void closeRecordingOutputs (int) {}
};

} // namespace torvane_engine
