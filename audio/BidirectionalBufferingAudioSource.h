#pragma once

#include "audio/CircularAudioBuffer.h"

#include <atomic>

namespace brio
{

/** Plays a positionable source through a window of memory that lies on both sides of the play position,
    half behind and half ahead, so that backwards play, scratching and short jumps back still find their
    samples in memory. The shared buffering thread fills the window; the audio thread only copies from it
    and plays silence, holding its position, for whatever the window does not cover yet, so a slow source
    never stalls the audio thread. */
class BidirectionalBufferingAudioSource : public juce::PositionableAudioSource
{
public:
    /** The most a first fill after a jump reads behind the play position. */
    static constexpr int firstFillBehind = 4096;

    /** The most one fill step reads. */
    static constexpr int maxChunk = 8192;

    /** How many samples from the loop start on, and up to the loop end, are kept beside the window: time
        enough for the window to refill there after a pass's jump. */
    static constexpr int loopStartFrames = maxChunk;

    /** Buffers the source (deleted with this one when deleteSourceWhenDeleted is true) in a window of
        numChannels and at least minimumWindowSize samples. Any thread. */
    BidirectionalBufferingAudioSource (juce::PositionableAudioSource* source, bool deleteSourceWhenDeleted,
                                       int numChannels, int minimumWindowSize);

    /** Leaves the buffering thread, waiting only for a fill of this source in progress, then deletes the
        source when it owns it. Not on the audio thread. */
    ~BidirectionalBufferingAudioSource() override;

    /** Prepares the source, sizes and empties the window and hands it to the buffering thread without
        waiting for a first fill. Not on the audio thread: allocates and may wait for this source's fill. */
    void prepareToPlay (int samplesPerBlockExpected, double sampleRate) override;

    /** Leaves the buffering thread, frees the window and releases the source. Not on the audio thread. */
    void releaseResources() override;

    /** Copies the block from the window, silence where it is not covered. Audio thread: takes only the
        window's short lock, never waits for a read from the source. */
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override;

    /** Moves the play position; the buffering thread refills around it. Audio thread, or under the
        session lock. */
    void setNextReadPosition (juce::int64 newPosition) override;

    /** The play position, folded into the source's length when the source loops. Any thread. */
    juce::int64 getNextReadPosition() const override;

    /** The source's length. Any thread the source allows. */
    juce::int64 getTotalLength() const override;

    /** The source's looping state. Any thread the source allows. */
    bool isLooping() const override;

    /** The source positions whose samples the window holds now. Any thread but the audio thread's
        own block; takes the window's lock briefly. */
    juce::Range<juce::int64> getBufferedRange() const;

    /** Keeps the source's samples from start on (a loop's start: up to loopStartFrames) in memory
        beside the window, so that a loop's jump back from its end plays at once while the window refills
        around the new position; a negative start keeps none. Any thread, the audio thread included:
        sets an atomic and wakes the buffering thread. */
    void setLoopStart (juce::int64 start) noexcept;

    /** Keeps the source's samples up to end (a loop's end: the loopStartFrames before it) in memory beside
        the window, for a loop played backwards, whose jump goes from its start to its end; a negative end
        keeps none. Any thread, the audio thread included, as setLoopStart. */
    void setLoopEnd (juce::int64 end) noexcept;

    /** True once the samples asked for by setLoopStart and setLoopEnd are in memory (or none are asked
        for). Any thread but the audio thread's own block; takes the window's lock briefly. */
    bool isLoopBuffered() const;

    /** The window's capacity in samples: max(2 x block size, the minimum window size) once prepared.
        Any thread; takes the window's lock briefly. */
    int getWindowCapacity() const;

    /** One fill step: reads at most one chunk into the window, moving it towards its aim around the play
        position; returns true when it read something. Buffering thread only. */
    bool fillNextChunk();

    /** How often the window's lock was taken to play a block, so far. Any thread; for tests. */
    juce::int64 getBlockLockCount() const noexcept { return blockLocks.load (std::memory_order_relaxed); }

    /** Held by the buffering thread around each fill step of this source, so that leaving the thread
        waits for this source's own fill and nobody else's. */
    juce::CriticalSection& getFillLock() noexcept { return fillLock; }

private:
    juce::PositionableAudioSource* source;
    bool deleteSource;
    int minimumWindowSize;
    CircularAudioBuffer window;
    juce::CriticalSection bufferLock;
    juce::int64 validStart = 0;
    juce::int64 validEnd = 0;
    std::atomic<juce::int64> nextPlayPosition{0};
    // Samples kept beside the window from a position on: asked for by any thread, filled by the buffering
    // thread while not valid for `buffered`, read by the audio thread under bufferLock.
    struct Kept
    {
        std::atomic<juce::int64> wanted{-1};
        juce::AudioBuffer<float> samples;
        juce::int64 buffered = -1;
        int validFrames = 0;
    };
    Kept loopStartKept, loopEndKept; // from the loop start on; up to the loop end
    double sampleRate = 0.0;
    int numChannels;
    juce::CriticalSection fillLock;
    std::atomic<juce::int64> blockLocks{0};

    void resizeKept (int frames);
    bool isBuffered (const Kept& kept) const;
    bool fillKept (Kept& kept, juce::int64 totalLength);
    static int copyKept (const Kept& kept, const juce::AudioSourceChannelInfo& info,
                         juce::int64 position) noexcept;

    JUCE_DECLARE_NON_COPYABLE (BidirectionalBufferingAudioSource)
};

} // namespace brio
