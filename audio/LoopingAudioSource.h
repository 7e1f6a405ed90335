#pragma once

#include "audio/LoopSeamRenderer.h"
#include "audio/ForwardingReversibleAudioSource.h"

#include <memory>

namespace brio
{

/** Plays a reversible source between a loop start and a loop end, forwards or backwards: every block is
    cut at the loop's boundary, the source jumps back to the other end, and each piece passes through a
    loop-seam renderer so the seam does not click. Outside the loop, or while looping is off, the source
    plays straight through. The first pass, when looping was just switched on or the play entered the loop
    from before its beginning, is not faded in (it did not come from a seam) but is faded out into the
    first wrap. Configure it on the audio thread or under the session lock. */
class LoopingAudioSource : public ForwardingReversibleAudioSource
{
public:
    /** The fade length at the loop's seams, in samples. */
    static constexpr int seamFadeLength = 220;

    /** Loops the source (deleted with this one when owned), by default over the whole source. */
    LoopingAudioSource (ReversibleAudioSource* source, bool owned);

    /** Deletes the source when it owns it. Not while the audio thread plays this source. */
    ~LoopingAudioSource() override;

    /** Sets the loop's first position; not checked. Audio thread, or under the session lock. */
    void setLoopStart (juce::int64 position) noexcept { loopStart = position; }

    /** Sets the position just past the loop's last sample; not checked. Audio thread, or under the lock. */
    void setLoopEnd (juce::int64 position) noexcept { loopEnd = position; }

    /** Switches looping on; returns true when it was off, and then the next block is not faded in at
        the loop start, so a start there keeps its attack. Audio thread, or under the session lock. */
    bool startLooping() noexcept;

    /** Switches looping off; the source then plays on straight. Audio thread, or under the session lock. */
    void stopLooping() noexcept;

    /** Forwarded to the source. Message thread, or under the session lock. */
    void prepareToPlay (int samplesPerBlockExpected, double sampleRate) override;

    /** Forwarded to the source. Message thread, or under the session lock. */
    void releaseResources() override;

    /** Renders the block through the loop. Audio thread: no locks, allocation or I/O. */
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override;

    /** Renders the block as getNextAudioBlock does, leaving the skipped fade-in of the first pass pending
        for the block actually played. Audio thread: no locks, allocation or I/O. */
    void renderUnplayedBlock (const juce::AudioSourceChannelInfo& info) override;

    /** Moves the source and leaves the loop until the position reaches it again. Audio thread, or under
        the session lock. */
    void setNextReadPosition (juce::int64 newPosition) override;

    /** The source's position; 0 without a source. Audio thread, or under the session lock. */
    juce::int64 getNextReadPosition() const override;

    /** True while looping is on, else the source's answer. Audio thread, or under the session lock. */
    bool isLooping() const override;

private:
    ReversibleAudioSource* getForwardedSource() const noexcept override { return source; }
    void renderPiece (const juce::AudioSourceChannelInfo& info, int offset, int count, juce::int64 position,
                      bool reversed, bool skipFadeIn);
    void renderBlock (const juce::AudioSourceChannelInfo& info);

    ReversibleAudioSource* source;
    bool ownsSource;
    bool looping = false;
    bool insideLoop = false;
    juce::int64 loopStart = 0;
    juce::int64 loopEnd = 0;
    bool skipFadeInPending = false;
    // The pass being played began without a seam: its fade-in is left out until the next wrap.
    bool firstPassUnfaded = false;
    std::unique_ptr<LoopSeamRenderer> renderer;

    JUCE_DECLARE_NON_COPYABLE (LoopingAudioSource)
};

} // namespace brio
