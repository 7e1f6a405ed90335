#pragma once

#include "engine/graph/PadSequencer.h"

#include "foundation/core/BoundedMpscQueue.h"
#include "foundation/task/MessageThreadFlag.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <bitset>
#include <cstdint>
#include <memory>
#include <vector>

namespace torvane_engine
{

/** A pad's drum pattern: records presses of drum-grid pads against the beat clock, keeps them as a standard
    MIDI file, and replays them in step with the pad's own loop, quantised to the pad's grid.

    Threads. The audio thread runs `process` once per block and, through it, the owner's `sequenceEvent`;
    the threads that perform the pad's controls (message, MIDI, OSC) start and stop playback and recording
    and record presses; the message thread loads sequences and hears the endings. Nothing here takes a lock:
    - request flags and the quantum are atomics read once per block;
    - a play copy is made whole by the caller of `startPlayback` and published through an atomic pointer,
      which the audio thread adopts; a recording likewise through `startRecording`;
    - recorded presses go through a fixed-capacity queue that many threads push to and the audio thread
      drains and stamps, so each press is stamped exactly once (a press that finds the queue full is
      counted and dropped);
    - what the audio thread lets go of (an old play copy, a finished recording) is pushed onto lock-free
      lists that the message thread empties, writing the recording and freeing the rest;
    - notifications reach the message thread through a raised flag, never a posted message. */
class Sequencer : public PadSequencer
{
public:
    /** Ticks of a beat (one quarter note of the file). */
    static constexpr double kTicksPerBeat = 500.0;

    /** Drum-grid pads a sequence can name. */
    static constexpr int kNumPads = 100;

    /** The MIDI channel (1-based) of a sequence's notes. */
    static constexpr int kMidiChannel = 2;

    /** Presses that may wait for the audio thread's stamp. */
    static constexpr size_t kPressQueueCapacity = 1024;

    /** Events one recording can hold. */
    static constexpr size_t kMaxRecordedEvents = 16384;

    /** One entry of a sequence. */
    struct Event
    {
        /** 0 press, 1 release. */
        int kind = 0;

        /** The event is played. */
        bool active = true;

        /** Another event of the same pad lies on the same whole tick. */
        bool sameTick = false;

        /** Drum-grid pad index. */
        int pad = 0;

        /** Ticks from the start of the sequence. */
        double time = 0.0;
    };

    /** A pattern: its events in stored order, its length, and the quantum last applied to it. */
    struct Sequence
    {
        /** Beats; -1 when never quantised. */
        double quantum = -1.0;

        /** Ticks. */
        double length = 0.0;

        std::vector<Event> events;
    };

    /** What the pad does for its sequencer. */
    class SequenceOwner
    {
    public:
        /** Plays a press or release of a drum-grid pad. Audio thread. */
        virtual void sequenceEvent (bool pressed, int padIndex) = 0;

        /** Playback has stopped. Message thread. */
        virtual void sequencePlaybackEnded() = 0;

        /** A recording was written to this MIDI file. Message thread. */
        virtual void sequenceRecorded (const juce::String& path) = 0;

        /** A recording could not be written. Message thread. */
        virtual void sequenceRecordingFailed() = 0;

    protected:
        ~SequenceOwner() = default;
    };

    /** The drum-grid pads as playback sees them (the session's pads of column -1). */
    class DrumPads
    {
    public:
        /** The play mode of the pad (2 is gate), or -1 when there is no such pad. Audio thread. */
        virtual int getPlayModeId (int padIndex) const noexcept = 0;

    protected:
        ~DrumPads() = default;
    };

    /** Idle, without sequences. `pads` (not owned) answers which pads exist and gate; without it every pad
        exists and none gates. Message thread. */
    explicit Sequencer (SequenceOwner& owner, const DrumPads* pads = nullptr);

    /** Frees everything; a recording not yet written is dropped. Message thread, once `process` is no
        longer called. */
    ~Sequencer() override;

    Sequencer (const Sequencer&) = delete;
    Sequencer& operator= (const Sequencer&) = delete;

    /** Stops playback, drops the loaded sequence, reads the file and marks its events; true when a sequence
        is loaded. Message thread. */
    bool loadSequence (const juce::File& file);

    /** Drops the loaded sequence. Message thread. */
    void unloadSequence();

    /** True while a sequence is loaded. Any thread. */
    bool hasSequence() const noexcept { return hasLoaded.load(); }

    /** The loaded sequence's length in beats, or 0. Any thread but the audio thread. */
    double getLengthInBeats() const;

    /** Plays a fresh copy of the loaded sequence from its start; nothing when none is loaded or playback
        runs. Any thread, the audio thread included: the copy was made on the message thread. */
    void startPlayback() noexcept;

    /** Stops playback: in the next block every pad the sequence holds is released in ascending order, and
        the block after tells the owner. Any thread. */
    void stopPlayback() noexcept;

    /** True from startPlayback to stopPlayback. Any thread. */
    bool isPlaying() const noexcept { return playing.load(); }

    /** The quantum of playback, in beats. Any thread. */
    void setQuantize (double beats) noexcept { quantum.store (beats); }

    /** The quantum of playback, in beats; -1 until set. Any thread. */
    double getQuantize() const noexcept { return quantum.load(); }

    /** Starts recording into the file for lengthInBeats; with waitForQuantizedStart the recording's time
        stands at 0 until quantizedStartReached. Ignored while recording. Control threads (allocates):
        armRecording, then startArmedRecording. */
    void startRecording (const juce::File& file, bool waitForQuantizedStart, double lengthInBeats);

    /** Makes the next recording, into the file for lengthInBeats, for startArmedRecording to start; one
        armed before and not started is replaced. Message thread (allocates). */
    void armRecording (const juce::File& file, double lengthInBeats);

    /** Starts the armed recording (see startRecording for waitForQuantizedStart); returns false when none
        is armed or while recording. Any thread, the audio thread included: atomics only, no lock or
        allocation. */
    bool startArmedRecording (bool waitForQuantizedStart) noexcept;

    /** Records a press or release of a drum-grid pad, stamped by the next block. Ignored unless recording.
        Any thread; lock-free. */
    void recordEvent (int padIndex, bool pressed) noexcept;

    /** Ends the recording at the next block's position. Any thread. */
    void finishRecording() noexcept;

    /** The pad's quantised start has fired: the recording's time starts running. Any thread. */
    void quantizedStartReached() noexcept { waitForQuantizedStart.store (false); }

    /** True from startRecording until the recording's end is reached. Any thread. */
    bool isRecording() const noexcept { return recordingGeneration.load() != 0; }

    /** The recording's position over its length while recording with a positive length, else 0. Any
        thread. */
    double getRecordProgress() const noexcept;

    /** Presses dropped because the queue or the recording was full, since construction. Any thread. */
    int getDroppedEventCount() const noexcept { return droppedEvents.load(); }

    /** The audio-block step: loopPhase is the owner's play position as a fraction of its loop, beatPosition
        the session clock's elapsed beats. Audio thread: no locks, allocation or waiting. */
    void process (double loopPhase, double beatPosition) noexcept override;

    /** Stores the audio sample rate (the sequence counts in beats, so nothing else changes). Any thread. */
    void setSampleRate (double rate) override { sampleRate.store (rate); }

    /** The rate last stored, or 0. Any thread. */
    double getSampleRate() const noexcept { return sampleRate.load(); }

    /** Reads a type-0 or type-1 MIDI file's first track into a sequence (channel 2, ticks rescaled to 500 a
        beat); null when the file cannot be read, has no track, or counts time in frames. Any thread. */
    static std::unique_ptr<Sequence> readMidiFile (const juce::File& file);

    /** Writes the sequence as a type-1 MIDI file of one track; the file is replaced only when the whole
        file was written, so a failure leaves the old one. Any thread. */
    static bool writeMidiFile (const juce::File& file, const Sequence& sequence);

    /** The note of a drum-grid pad. */
    static int noteForPad (int padIndex) noexcept { return 12 + 10 * (padIndex % 10) + padIndex / 10; }

    /** The drum-grid pad of a note, or -1 for notes below 12. */
    static int padForNote (int note) noexcept;

    /** Marks the events of a sequence: which play and which share a tick with a later one of their pad.
        `order` is resized and sorted in place (by pad, time, kind). */
    static void markEvents (Sequence& sequence, std::vector<int>& order);

private:
    /** Something the audio thread lets go of, freed on the message thread. */
    struct Retirable
    {
        virtual ~Retirable() = default;
        Retirable* nextRetired = nullptr;
    };

    struct PlayCopy;
    struct Recording;

    struct RecordedPress
    {
        uint32_t generation = 0;
        int pad = 0;
        bool pressed = false;
    };

    enum class Phase
    {
        idle,
        playing,
        recording
    };

    void stepIdle (double beatPosition) noexcept;
    void stepPlaying (double loopPhase) noexcept;
    void playUpTo (double position) noexcept;
    void stepRecording (double beatPosition) noexcept;
    void endRecording() noexcept;
    void adoptPendingPlayCopy() noexcept;
    void rewind() noexcept;
    void quantiseCopy (double beats) noexcept;
    void releaseHeldPads() noexcept;
    void stampWaitingPresses (double time) noexcept;
    void retire (Retirable* item) noexcept;
    void pushFinished (Recording* recording) noexcept;
    void handleOnMessageThread();
    void makeSpareCopy();
    void writeRecording (Recording& recording);

    SequenceOwner& owner;
    const DrumPads* pads;

    // Message thread (and copied by startPlayback on control threads).
    std::atomic<std::shared_ptr<const Sequence>> loaded;
    std::atomic<bool> hasLoaded{false};

    // Requests.
    std::atomic<bool> playing{false};
    std::atomic<double> quantum{-1.0};
    std::atomic<uint32_t> recordingGeneration{0};
    std::atomic<uint32_t> finishRequestedGeneration{0};
    std::atomic<bool> waitForQuantizedStart{false};
    std::atomic<uint32_t> nextGeneration{1};
    std::atomic<PlayCopy*> pendingPlayCopy{nullptr};
    std::atomic<PlayCopy*> spareCopy{nullptr}; ///< made by the message thread, taken by a start
    std::atomic<bool> replayRequested{false};  ///< a start found no spare: the last copy plays again
    std::atomic<Recording*> pendingRecording{nullptr};
    std::atomic<Recording*> armedRecording{nullptr}; ///< made by the message thread, taken by a start
    core::BoundedMpscQueue<RecordedPress, kPressQueueCapacity> presses;
    std::atomic<int> droppedEvents{0};
    std::atomic<double> sampleRate{0.0};

    // Audio thread.
    Phase phase = Phase::idle;
    PlayCopy* playCopy = nullptr;
    Recording* recording = nullptr;
    std::bitset<kNumPads> heldPads;
    std::atomic<double> recordProgress{0.0};

    // Audio thread to message thread.
    std::atomic<Retirable*> retired{nullptr};
    std::atomic<Recording*> finished{nullptr};
    std::atomic<bool> playbackEnded{false};
    int loggedDroppedEvents = 0; // message thread
    task::MessageThreadFlag messageThreadFlag;
};

} // namespace torvane_engine
