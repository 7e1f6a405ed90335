#pragma once

#include "audio/FrameLength.h"
#include "audio/FramePosition.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace brio
{

/** Shapes audio already rendered from a loop so that its seam does not click: in the direction of play
    it fades in over the first L samples after the loop's start and out over the last L before its end,
    where L is the configured fade length, or half the loop when the loop is shorter than two fades. A
    piece that runs on past the loop's end is taken to continue from the loop's start, as the next pass,
    so the envelope stays continuous. A loop too short for a fade of at least one sample is left as it is.
    Owned by one source and used on its audio thread only. */
class LoopSeamRenderer
{
public:
    /** A renderer with the given fade length, over an empty loop at 0. Any thread. */
    explicit LoopSeamRenderer (juce::int64 configuredFadeLength);

    /** Sets the first position of the loop. The owner's thread. */
    void setLoopStart (juce::int64 position) noexcept;

    /** Sets the position just past the loop's last sample. The owner's thread. */
    void setLoopEnd (juce::int64 position) noexcept;

    /** Sets the direction of play. The owner's thread. */
    void setReversed (bool shouldBeReversed) noexcept { reversed = shouldBeReversed; }

    /** Leaves out the fade-in of the next render call only, so a start at the loop start keeps its
        attack. The owner's thread. */
    void skipNextFadeIn() noexcept { skipFadeIn = true; }

    /** The fade length used for the present loop; 0 when the loop is too short to fade. Owner's thread. */
    juce::int64 getFadeLength() const noexcept { return fadeLength.value(); }

    /** Weights numSamples samples in every channel of the null-terminated pointer list, the first of which
        lies at source position `position` (backwards: the position just above it). Nothing happens to a
        piece that starts before the loop. The owner's audio thread; no allocation. */
    void render (float* const* channels, int numSamples, juce::int64 position) noexcept;

private:
    void updateFadeLength() noexcept;

    FramePosition loopStart{0};
    FramePosition loopEnd{0};
    bool reversed = false;
    FrameLength fadeLength{0};
    FrameLength configuredFadeLength;
    bool skipFadeIn = false;
};

} // namespace brio
