#pragma once

#include "audio/ForwardingReversibleAudioSource.h"

#include <array>

namespace brio
{

/** Plays a reversible source between a loop start and a loop end, forwards or backwards: every block is
    cut at the loop's boundary and the source jumps back to the other end. A pass plays the media as it
    is, so a loop started at its beginning keeps its attack on every pass. At a seam where the signal does
    not go on smoothly from the loop's end into its start, the end rings out over the first frames of the
    next pass (the end played back from the seam, fading out over at most seamCrossfadeFrames), so the
    jump neither clicks nor dips; a seam that goes on smoothly is left as it is. Outside the loop, or while
    looping is off, the source plays straight through and fades out over the last mediaEndFadeFrames before
    the media's end in the direction of play. Configure it on the audio thread or under the session lock. */
class LoopingAudioSource : public ForwardingReversibleAudioSource
{
public:
    /** The longest ring-out of a loop's end over its start at a seam, in samples (1 ms at 48 kHz). */
    static constexpr int seamCrossfadeFrames = 48;

    /** The fade-out before the media's end when the play runs into it, in samples. */
    static constexpr int mediaEndFadeFrames = 256;

    /** Loops the source (deleted with this one when owned), by default over the whole source. */
    LoopingAudioSource (ReversibleAudioSource* source, bool owned);

    /** Deletes the source when it owns it. Not while the audio thread plays this source. */
    ~LoopingAudioSource() override;

    /** Sets the loop's first position; not checked. Audio thread, or under the session lock. */
    void setLoopStart (juce::int64 position) noexcept { loopStart = position; }

    /** Sets the position just past the loop's last sample; not checked. Audio thread, or under the lock. */
    void setLoopEnd (juce::int64 position) noexcept { loopEnd = position; }

    /** Switches looping on; returns true when it was off. Calling it again while on changes nothing, so
        an owner may call it every block. Audio thread, or under the session lock. */
    bool startLooping() noexcept;

    /** Switches looping off; the source then plays on straight. Audio thread, or under the session lock. */
    void stopLooping() noexcept;

    /** Forwarded to the source. Message thread, or under the session lock. */
    void prepareToPlay (int samplesPerBlockExpected, double sampleRate) override;

    /** Forwarded to the source. Message thread, or under the session lock. */
    void releaseResources() override;

    /** Renders the block through the loop. Audio thread: no locks, allocation or I/O. */
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override;

    /** Renders the block as getNextAudioBlock does, leaving what the seams remember of the play as it was,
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
    static constexpr int kChannels = 2;
    static constexpr int kHistoryFrames = seamCrossfadeFrames + 2;

    /** What the seams remember: the last frames played inside the loop, in the order of play, and the
        ring-out in progress after the last seam. */
    struct Seam
    {
        std::array<std::array<float, kHistoryFrames>, kChannels> history{};
        int historyFrames = 0;
        std::array<std::array<float, seamCrossfadeFrames>, kChannels> ringOut{};
        int ringOutLength = 0;
        int ringOutDone = 0;
        juce::int64 ringOutNext = 0; // where the pass must go on for the ring-out to go on
    };

    ReversibleAudioSource* getForwardedSource() const noexcept override { return source; }
    void renderPiece (const juce::AudioSourceChannelInfo& info, int offset, int count, juce::int64 position,
                      bool reversed, bool afterSeam);
    void renderBlock (const juce::AudioSourceChannelInfo& info);
    void beginRingOut (float* const* channels, int numChannels, int count);
    void applyRingOut (float* const* channels, int numChannels, int count, juce::int64 nextPosition);
    void remember (const float* const* channels, int numChannels, int count);
    void fadeBeforeMediaEnd (const juce::AudioSourceChannelInfo& info, juce::int64 position, bool reversed);
    void forgetSeams() noexcept;

    ReversibleAudioSource* source;
    bool ownsSource;
    bool looping = false;
    bool insideLoop = false;
    juce::int64 loopStart = 0;
    juce::int64 loopEnd = 0;
    Seam seam;

    JUCE_DECLARE_NON_COPYABLE (LoopingAudioSource)
};

} // namespace brio
