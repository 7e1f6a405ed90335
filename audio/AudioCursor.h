#pragma once

#include <juce_core/juce_core.h>

namespace brio
{

/** Tells the warping source which media position the audio it has passed on came from: it consumes, in
    output-rate frames, what the source below has played. Audio thread. */
class AudioCursor
{
public:
    virtual ~AudioCursor() = default;

    /** Consumes that many frames of what was played and returns the media position reached. Audio
        thread. */
    virtual juce::int64 consume (int frames) = 0;

    /** Forgets what was played and starts again at the position, which it returns. Audio thread, or under
        the session lock. */
    virtual juce::int64 resetTo (juce::int64 position) = 0;

    /** Forgets what was played up to its end, which it returns. Audio thread, or under the session lock. */
    virtual juce::int64 collapse() = 0;

    /** True when nothing is recorded. Audio thread. */
    virtual bool isEmpty() const = 0;
};

} // namespace brio
