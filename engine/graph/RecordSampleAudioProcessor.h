#pragma once

#include "audio/BrioAudioProcessor.h"
#include "foundation/task/MessageThreadFlag.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>

namespace brio
{
class MediaSource;
class SampleMemoryReadWriter;
} // namespace brio

namespace torvane_engine
{

class PadAudioProcessor;

/** Records into a pad ("SampleRecord", 1 in, 2 out): the audio input or the drum grid's mix is captured in
    tempo into a take of whole beats, the pad switches to the take once it is complete, and the take is
    written as a 16-bit WAV file that the focused pad then inserts and loads. In overdub the recording
    loops, each pass layered over the pad's playback of the previous one. Two takes alternate: one is
    written while the pad plays the other. The audio thread hands work to the message thread through
    atomic flags and a message-thread flag; it never locks (but for the re-entrant audio lock it already
    holds), allocates or frees. */
class RecordSampleAudioProcessor : public brio::BrioAudioProcessor, public juce::AudioProcessorListener
{
public:
    /** What the recorder needs of the session. */
    class Host
    {
    public:
        virtual ~Host() = default;

        /** The session beat clock's tempo in BPM. Message thread. */
        virtual double getTempo() = 0;

        /** Starts a stopped clock that no host drives. Any thread, the audio thread included: lock-free. */
        virtual void startClockOnPlay() noexcept = 0;

        /** The lock that excludes the audio graph's blocks (re-entrant). Any thread. */
        virtual juce::CriticalSection& getAudioLock() noexcept = 0;

        /** Inserts the recorded file through the focused pad of the grid (drum grid or loop grid) as a
            sample track and loads it; -1 when it fails. Message thread. */
        virtual juce::int64 insertRecordedTrack (bool drumGrid) = 0;

        /** Ends the pad's recording state through the focused pad when nothing is inserted. Message
            thread. */
        virtual void finishRecording (bool drumGrid) = 0;
    };

    /** Pad recording modes. */
    enum RecordMode
    {
        patternMode = 0,
        drumPadsMode = 1,
        padMode = 2
    };

    /** The longest take in milliseconds. */
    static constexpr int kMaxTakeMs = 20000;

    /** The recorder with its "Recording" parameter (0). Message thread. */
    explicit RecordSampleAudioProcessor (Host& host);

    /** Releases what it still owns (a take the pad plays is the pad's). Message thread, no block running. */
    ~RecordSampleAudioProcessor() override;

    /** Prepares a recording into target: the stream (owned from now; a file stream's file is deleted when
        its write fails), the beats (the media's when overdubbing media), overdub and whether target is a
        drum pad. Makes and prepares both takes. False, ending the pad's recording, for no target, a tempo
        of 0 or less, no block size yet or a recording under way (until its file is written). Message thread.
     */
    bool prepareRecording (PadAudioProcessor* target, std::unique_ptr<juce::OutputStream> stream, int beats,
                           bool overdub, bool drumGrid);

    /** Starts the prepared recording ("Recording" = 1). Message thread, or the audio thread at a grid
        point. */
    void startRecording();

    /** Stops recording; the ending happens in the following blocks. Message thread. */
    void stopRecording();

    /** Abandons the recording (the pad goes away or changes media, an armed start is taken back): nothing
        is written or inserted, the takes the pad does not play are freed, the pad loops again as it did.
        Takes the audio lock. Message thread. */
    void cancelRecording();

    /** "Recording" at 0.5 or more. Any thread. */
    bool isRecording();

    /** The session's pad recording mode, given before every block. Audio thread. */
    void setRecordMode (int mode) noexcept { recordMode = mode; }

    /** The take length in frames of the prepared recording. Any thread. */
    int getTakeLength() const noexcept { return takeLength.load (std::memory_order_relaxed); }

    /** Whether a recording is prepared, running or finishing. Any thread. */
    bool isBusy() const noexcept { return target.load (std::memory_order_acquire) != nullptr; }

    /** Whether the last recording's file is still being written (its takes held, the recorder no longer
        busy). Message thread. */
    bool isWritingLastTake() const noexcept
    {
        return !isBusy() && (takeA.source != nullptr || takeB.source != nullptr);
    }

    /** Whether that recording is into the pad processor. Any thread. */
    bool isRecordingInto (const PadAudioProcessor& pad) const noexcept
    {
        return target.load (std::memory_order_acquire) == &pad;
    }

    /** Runs the message-thread step now when it was asked for (tests and shut-down). Message thread. */
    void deliverPendingUpdate() { update->deliverNow(); }

    void prepareToPlay (double sampleRate, int blockSize) override;
    void releaseResources() override {}

    /** Records one block (see the class summary). Allocates nothing. Audio thread, under the audio lock. */
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*,
                                const juce::AudioProcessorListener::ChangeDetails&) override
    {
    }

private:
    struct Take
    {
        juce::AudioBuffer<float>* buffer = nullptr; // owned by the source's reader
        brio::MediaSource* source = nullptr;        // owned here until installed in the pad for good
        double rate = 0.0;                          // the sample rate of its frames
    };

    Host& host;
    int recordingParam = -1;
    std::atomic<PadAudioProcessor*> target{nullptr};
    std::unique_ptr<juce::OutputStream> outputStream;
    juce::File outputFile;
    bool overdub = false;
    bool drumGrid = false;
    bool keepMediaOnStart = false;
    int writePosition = 0;
    int blockSize = 0;
    double sampleRate = 0.0;
    juce::AudioBuffer<float> scratch;
    juce::AudioBuffer<float> scratchView; // refers into scratch
    std::array<float*, 3> viewChannels{};
    int recordMode = padMode;
    Take takeA, takeB;
    std::atomic<Take*> recordingTake{nullptr};
    std::atomic<Take*> playingTake{nullptr};
    int beats = 0;
    double tempo = 0.0;
    std::atomic<int> takeLength{0};
    int passes = 0;
    brio::MediaSource* previousSource = nullptr;
    bool wasRecording = false;
    bool savedLooping = false;
    bool listening = false;
    std::atomic<bool> endPending{false};
    std::atomic<brio::SampleMemoryReadWriter*> finishedWriter{nullptr};
    std::atomic<bool> writeFailed{false};
    std::unique_ptr<brio::SampleMemoryReadWriter> runningWriter; // message thread
    std::atomic<bool> startCommitPending{false};
    std::atomic<bool> finishPending{false};
    std::atomic<bool> unheardStart{false}; // started, and no block has recorded since
    std::atomic<bool> abandonPending{false};
    std::atomic<bool> deletePreviousPending{false};
    std::atomic<bool> previousDetachPending{false}; // the next exchange detaches previousSource
    std::unique_ptr<task::MessageThreadFlag> update;

    bool recordingOn() noexcept;
    void abandonUnheardRecording();
    void setRecordingParam (bool on) noexcept;
    void makeTake (Take& take, int length);
    /** Whether takes can be made: a tempo, a prepared rate and block size, and a length in beats. */
    bool canMakeTakes (int takeBeats, double clockTempo) const noexcept;
    /** Both takes made afresh, long enough for the beats at the tempo at the prepared rate, in whole
        blocks; false, with neither kept, when one could not be made. */
    bool makeTakes (int takeBeats, double clockTempo);
    static void releaseTake (Take& take);
    void renderTarget (int offset, int count, juce::MidiBuffer& midi) noexcept;
    void recordFrames (const juce::AudioBuffer<float>& block, int position, int offset, int count) noexcept;
    void commitTake() noexcept;
    void handleUpdate();
    void completeRecordingTake();
    void writeTake (Take& take);
    void endWithoutTrack();
    void leaveTarget();
    void dropWriter();
    void releaseTakesNotIn (PadAudioProcessor* pad);
    static void writeDone (void* userData, brio::SampleMemoryReadWriter* writer, const juce::String& error);
};

} // namespace torvane_engine
