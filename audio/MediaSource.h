#pragma once

#include "audio/AsynchronousAudioFormatReader.h"
#include "audio/PlayedSpans.h"
#include "audio/ReversibleAudioSource.h"

#include "foundation/core/Interval.h"
#include "foundation/vice/Interval.h"

namespace brio
{

class BidirectionalBufferingAudioSource;
class ExtendedAudioFormatReader;
class LoopingAudioSource;
class PositionableResamplingAudioSource;
class ReversibleAudioSourceAdapter;
class SmoothingAudioFormatReaderSource;
class StutteringAudioSource;

/** The playable audio of one pad: over one shared media reader, a fixed chain that gives reverse play, a
    loop with faded seams, stutter and conversion to the output rate, from the reader up: the smoothing
    reader source, bidirectional buffering (streamed readers only), the reverse adapter, the looping
    source, the stutter source and the resampler. After every block it records the media positions the
    block played as spans, which the pad's player cursor consumes.

    Every position it reports or takes (spans, read position, length) is in output-rate frames; loop
    points and the stutter length are in media frames. It has no lock of its own: its audio calls run on
    the audio thread inside the pad processor's block, and everything else under the engine's session
    lock, which that block holds. */
class MediaSource : public ReversibleAudioSource
{
public:
    /** The stutter length the chain starts with, in milliseconds. */
    static constexpr double initialStutterLengthMs = 70.0;

    /** The window of the buffering source of a streamed reader, in samples. */
    static constexpr int bufferingWindow = 65536;

    /** The most whole-loop spans one block records: loops so short that a block holds more repeats are
        recorded with fewer, which keeps the span list within its fixed capacity. */
    static constexpr int maxLoopSpansPerBlock = PlayedSpans::capacity / 2;

    /** Builds the chain over the shared reader (may be null: the source is then silent and empty), which
        it gives back to the media registry on destruction. Not on the audio thread: allocates. */
    explicit MediaSource (ExtendedAudioFormatReader* reader);

    /** Deletes the chain, then gives the reader back to the media registry. Not while the audio thread
        plays this source. */
    ~MediaSource() override;

    /** Prepares the chain for blocks of up to samplesPerBlockExpected output frames at the rate, and
        collapses the spans. Under the session lock: allocates. */
    void prepareToPlay (int samplesPerBlockExpected, double sampleRate) override;

    /** Releases the chain. Under the session lock. */
    void releaseResources() override;

    /** Renders the block through the chain and records its spans. Audio thread: allocates nothing; the
        buffering source takes its window's short lock. */
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override;

    /** Moves the chain; the next block's spans start there. Audio thread, or under the session lock. */
    void setNextReadPosition (juce::int64 newPosition) override;

    /** Where the next block starts: the end of the last span. Audio thread, or under the session lock. */
    juce::int64 getNextReadPosition() const override { return position; }

    /** The media's length in output frames. Audio thread, or under the session lock. */
    juce::int64 getTotalLength() const override;

    /** True while the loop is on. Audio thread, or under the session lock. */
    bool isLooping() const override;

    /** Looping is switched with startLooping and stopLooping: does nothing. */
    void setLooping (bool) override {}

    /** True while the media plays backwards. Audio thread, or under the session lock. */
    bool isReversed() const override;

    /** Switches the direction from the next block on. Audio thread, or under the session lock. */
    void setReversed (bool shouldBeReversed) override;

    /** Sets the loop in milliseconds, handing its frames to the looping source every time; true when the
        range differs from the stored one. Without a reader: false, nothing changes. Audio thread, or
        under the session lock. */
    bool setLoopRangeMs (const core::Interval& range);

    /** The stored loop range in milliseconds. Audio thread, or under the session lock. */
    const core::Interval& getLoopRangeMs() const noexcept { return loopRangeMs; }

    /** The loop range in media frames. Audio thread, or under the session lock. */
    const vice::IntInterval& getLoopRangeFrames() const noexcept { return loopRangeFrames; }

    /** The media's length in milliseconds; 0 without a reader or sample rate. Any thread. */
    double getLengthMs() const noexcept;

    /** Switches the loop on; true when it was off. Audio thread, or under the session lock. */
    bool startLooping();

    /** Switches the loop off. Audio thread, or under the session lock. */
    void stopLooping();

    /** Starts stutter at the cue position, or stops it. Audio thread, or under the session lock. */
    void setStuttering (bool on);

    /** True while stutter is on. Audio thread, or under the session lock. */
    bool isStuttering() const noexcept { return stutterOn; }

    /** Sets the stutter length in milliseconds of the media. Under the session lock: may allocate. */
    void setStutterLengthMs (double ms);

    /** The stored stutter length in milliseconds. Audio thread, or under the session lock. */
    double getStutterLengthMs() const noexcept { return stutterLengthMs; }

    /** Where the stutter slice was captured, in milliseconds. Audio thread, or under the session lock. */
    double getStutterPositionMs() const;

    /** Makes the end of the last span the only span, of length 0, and returns it. Audio thread, or under
        the session lock. */
    juce::int64 collapseSpans() noexcept { return spans.collapse(); }

    /** The spans played and not yet consumed. Audio thread, or under the session lock. */
    PlayedSpans& getPlayedSpans() noexcept { return spans; }

    /** Stores the section of a longer file that the reader factory opened. Once, after construction. */
    void setMediaRange (bool subRange, bool factoryFlag, double startMs, double lengthMs);

    /** The section's start and length in ms and the output rate; returns whether it is a section. Any
        thread after construction. */
    bool getMediaRange (double& startMs, double& lengthMs, double& outputRate) const;

    /** The reader factory's second flag. Any thread after construction. */
    bool getFactoryFlag() const noexcept { return factoryFlag; }

    /** The media's own tempo in beats per minute, 0 when unknown. Audio thread, or under the session lock. */
    float getTempo() const noexcept { return tempo; }

    /** Sets the media's tempo; values outside 0 to 999.99 are ignored. Always true. Under the session
        lock. */
    bool setTempo (float bpm);

    /** The play position in milliseconds after the last block, within the media. Audio thread, or under
        the session lock. */
    double getPositionMs() const noexcept { return positionMs; }

    /** The position as a fraction of the length; 0 when the length is 0. Audio thread, or under the lock. */
    double getProgress() const noexcept;

    /** The milliseconds as a fraction of the length; 0 when the length is 0. Any thread. */
    double getFraction (double ms) const noexcept;

    /** The fraction of the length in milliseconds; 0 without a reader. Any thread. */
    double fractionToMs (double fraction) const noexcept;

    /** Media frames in milliseconds; 0 without a reader. Any thread. */
    double framesToMs (double frames) const noexcept;

    /** Milliseconds in media frames, not rounded; 0 without a reader. Any thread. */
    double msToFrames (double ms) const noexcept;

    /** Milliseconds in media frames, rounded by adding 0.5 and truncating. Any thread. */
    juce::int64 msToFrameRounded (double ms) const noexcept;

    /** Milliseconds in media frames, limited to the media's length. Any thread. */
    double msToFrameClamped (double ms) const noexcept;

    /** msToFrameClamped, rounded by adding 0.5 and truncating. Any thread. */
    juce::int64 msToFrameClampedRounded (double ms) const noexcept;

    /** The reader's sample rate; 0 without a reader. Any thread. */
    double getSampleRate() const noexcept;

    /** The reader's length in media frames; 0 without a reader or sample rate. Any thread. */
    juce::int64 getLengthInSamples() const noexcept;

    /** Media frames in output frames. Audio thread, or under the session lock. */
    int toOutputFrames (int mediaFrames) const noexcept;

    /** Output frames in media frames. Audio thread, or under the session lock. */
    int toMediaFrames (int outputFrames) const noexcept;

    /** Asks the reader's asynchronous reader for frames start to start + length - 1 of the media, delivered
       to the listener on the message thread; false when nothing was queued (no reader, or see
        AsynchronousAudioFormatReader::requestRead). Any thread but audio. */
    bool requestRead (AsynchronousAudioFormatReader::ReadListener* listener, juce::int64 start, int length);

    /** Cancels every read asked for by the listener. Any thread but audio. */
    void cancelRequests (const AsynchronousAudioFormatReader::ReadListener* listener);

    /** The shared reader, or null. Any thread. */
    ExtendedAudioFormatReader* getReader() const noexcept { return reader; }

    /** The buffering source, null for readers that hold their media in memory. Any thread. */
    BidirectionalBufferingAudioSource* getBufferingSource() const noexcept { return bufferingSource; }

private:
    void recordSpans (juce::int64 start, int numSamples);
    void recordForwardLoop (juce::int64 p, int n);
    void recordBackwardLoop (juce::int64 p, int n);
    void appendNonEmpty (juce::int64 start, juce::int64 length);

    core::Interval loopRangeMs;
    vice::IntInterval loopRangeFrames;
    PlayedSpans spans;
    ExtendedAudioFormatReader* reader;
    SmoothingAudioFormatReaderSource* readerSource = nullptr;
    BidirectionalBufferingAudioSource* bufferingSource = nullptr;
    ReversibleAudioSourceAdapter* adapter = nullptr;
    LoopingAudioSource* loopingSource = nullptr;
    StutteringAudioSource* stutterSource = nullptr;
    PositionableResamplingAudioSource* resampler = nullptr;
    double positionMs = 0.0;
    double outputSampleRate = 0.0;
    float tempo = 0.0f;
    juce::int64 position = 0;
    double stutterLengthMs = initialStutterLengthMs;
    bool stutterOn = false;
    bool subRange = false;
    bool factoryFlag = false;
    double subRangeStartMs = 0.0;
    double subRangeLengthMs = 0.0;

    JUCE_DECLARE_NON_COPYABLE (MediaSource)
};

} // namespace brio
