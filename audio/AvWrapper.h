#pragma once

#include <juce_events/juce_events.h>

namespace ffmpegutils
{

/** The process-wide FFmpeg wrapper of the audio and transcoding code. Its lock serialises every FFmpeg call
    that touches FFmpeg's global state (opening, probing and closing inputs, streams and codecs), and the
    video engine takes it as its shared lock. */
class AvWrapper : private juce::DeletedAtShutdown
{
public:
    /** The wrapper, made on first use (null while it is being made on this very thread). Any thread. */
    static AvWrapper* getInstance();

    /** The wrapper when it exists, without making it. Any thread. */
    static AvWrapper* getInstanceWithoutCreating() noexcept;

    /** The process-wide FFmpeg lock: recursive, alive from program start to exit. Any thread. */
    static juce::CriticalSection& getLock();

    /** The wrapper's own recursive lock. Any thread. */
    juce::CriticalSection& getOwnLock() noexcept { return ownLock; }

    ~AvWrapper() override;

private:
    AvWrapper();

    juce::CriticalSection ownLock;

    JUCE_DECLARE_NON_COPYABLE (AvWrapper)
};

} // namespace ffmpegutils
