#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace brio
{

/** A positionable source that can also play backwards. Every source of a pad's chain is one, so the
    direction can be switched anywhere in the chain and is handed on to the sources below. */
class ReversibleAudioSource : public juce::PositionableAudioSource
{
public:
    /** True while the source plays backwards. Audio thread, or under the engine's session lock. */
    virtual bool isReversed() const = 0;

    /** Switches the direction of play from the next block on. Audio thread, or under the session lock. */
    virtual void setReversed (bool shouldBeReversed) = 0;

    /** Renders the block that would play next without it counting as played, as a capture does: a source
        that treats the first block it plays in a special way still does so for the next block played.
        The caller puts the position back. Audio thread: no locks, allocation or I/O. */
    virtual void renderUnplayedBlock (const juce::AudioSourceChannelInfo& info) { getNextAudioBlock (info); }
};

} // namespace brio
