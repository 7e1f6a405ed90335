#pragma once

#include "engine/graph/AudioBlockScope.h"
#include "engine/graph/EngineContext.h"
#include "engine/graph/PadSequencer.h"

#include "audio/BeatClock.h"
#include "foundation/task/MessageThreadFlag.h"

#include "audio/BalanceAudioProcessor.h"
#include "audio/BeatClockListener.h"
#include "audio/BrioAudioProcessor.h"
#include "audio/GainStageAudioProcessor.h"
#include "audio/PlayerAudioCursor.h"
#include "audio/QuantizeCountdown.h"
#include "audio/QuantizedAction.h"
#include "audio/ReversibleAudioTransportSource.h"
#include "audio/VolumeStageAudioProcessor.h"
#include "audio/WarpingAudioSource.h"

#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

namespace brio
{
class MediaSource;
}

namespace torvane_engine
{

/** Plays the media of one pad: owns the pad's source chain (warping source, transport, player cursor) and
    its gain, volume and balance stages, exposes the pad's playing parameters as 25 processor parameters,
    keeps the playback state machine with its short fades, holds the pad's quantised action, and follows
    the session's beat clock in tempo and phase.

    Threads: the block runs on the audio thread under the context's audio lock (the session holds it for
    its whole block). Every operation that changes what the block reads or moves the source chain takes
    the same lock from a command thread; called from inside the block (a quantised action, the session's
    requests) it takes nothing. Listeners hear of changes after the lock is released, and never on the
    audio thread: changes made inside the block reach them on the message thread. The getters other
    threads ask read atomics. Sources are built and deleted off the audio thread. */
class PadAudioProcessor : public brio::BrioAudioProcessor, public clocks::BeatClockListener
{
public:
    /** The local ids of the parameters. */
    enum LocalId
    {
        kGain = 0,
        kVolume,
        kMute,
        kPlaybackState,
        kStartOffset,
        kEndOffset,
        kAttack,
        kDecay,
        kSustain,
        kRelease,
        kProgress,
        kBeatProgress,
        kMediaBpm,
        kPan,
        kReverse,
        kRepeatFreq,
        kTransposeKey,
        kWaitingQuantize,
        kSeekRequest,
        kRecording,
        kLoopEnd,
        kTimeStretch,
        kSpeedFactor,
        kTempoFollow,
        kEditLoopMode,
        kNumLocalIds
    };

    /** Playback states ("Playback State" holds state / 7). */
    enum State
    {
        kPlaying = 0,
        kStarting = 1,
        kStopping = 2,
        kRegionRestored = 3,
        kRegionChanging = 4,
        kRegionStillChanging = 5,
        kStopped = 6
    };

    /** Media longer than this (ms) follow the tempo but are never locked in phase. */
    static constexpr double kLongMediaMs = 45176.470588235294;

    /** A stopped processor without media, time-stretching when timeStretchEnabled, in the session's
        context (not owned; it outlives the processor). Message thread: allocates. */
    PadAudioProcessor (const juce::String& name, bool timeStretchEnabled, EngineContext& context);

    /** Leaves the session clock's listeners and deletes the media source and the quantised action.
        Message thread, never while a block runs. */
    ~PadAudioProcessor() override;

    /** Prepares the chain and the stages for the rate and block size (nothing when already prepared) and
        tells the sequencer the rate. Message thread, under the audio lock. */
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;

    /** Releases the chain and the stages; the next prepareToPlay prepares again. Message thread. */
    void releaseResources() override;

    /** Renders one block of the pad into the buffer (the first two channels it has). Before prepareToPlay:
        silence. Audio thread, under the audio lock: no allocation or waiting. */
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    /** Whether a block the pad spends stopped leaves the buffer flagged clear, with no per-sample work (on
        by default): its stages take their new gains as over zeros, its countdown, priming and reports run
        as ever. Off, the block writes its zeros: the reference a resting pad sounds the same as. Audio
        thread between blocks, or before processing. */
    void setRestsWhileStopped (bool rest) noexcept { restsWhileStopped = rest; }

    /** Whether the last block was spent stopped and left the buffer flagged clear, holding +0.0 only. Audio
        thread, between blocks. */
    bool restedLastBlock() const noexcept { return restedLast; }

    /** Does what beatClockTempoChanged does, for the given clock. Message thread. */
    virtual void followClockTempo (clocks::BeatClock& clock);

    void beatClockPositionChanged (clocks::BeatClock*, bool) override {}

    /** Follows the clock's new tempo unless the loop is being edited. Message thread. */
    void beatClockTempoChanged (clocks::BeatClock* clock, bool) override;

    // Parameters

    /** The parameter of a local id; 0 for an id outside 0..24. Any thread. */
    double getLocalParameter (int id);

    /** Sets the parameter of a local id, telling the processor's listeners when notify is set; an id
        outside 0..24 writes nothing. Control threads. */
    void setLocalParameter (int id, bool notify, double value);

    /** Sends a parameter's current value to the listeners. Any thread. */
    void notifyLocalParameter (int id);

    /** The local id of a parameter index, or -1. Any thread. */
    int getLocalId (int index) const noexcept;

    // Media

    /** Takes over the source (null removes the current one) with its length in beats and tempo, installing
        it at once under the audio lock; the old source is deleted afterwards on this thread. A start asked
        while media was pending is then carried out. Message thread. */
    void setMediaSource (brio::MediaSource* source, int beats, double bpm);

    /** Installs a source already prepared for the chain (or null) in place of the current one, which is
        handed back, not deleted. Takes the audio lock, which the audio thread's own block already holds
        (it is re-entrant); prepares and allocates nothing. Audio thread inside the block, or message
        thread. */
    brio::MediaSource* exchangeMediaSource (brio::MediaSource* source, int beats, double bpm);

    /** Removes and deletes the current source; true (the removal is never left pending). Message thread. */
    bool clearMediaSource();

    /** Sources are installed at once, so none ever waits: does nothing. Message thread. */
    void discardPendingSource() {}

    /** The current source, or null. Under the audio lock, or on the message thread that installs it. */
    brio::MediaSource* getMediaSource() const noexcept { return mediaSource; }

    /** Whether a source is installed. Any thread. */
    bool holdsMedia() const noexcept { return mediaHeld.load (std::memory_order_relaxed); }

    /** While set, start and stop requests are only recorded, to take effect when the media arrives;
        cleared (the media will not come), the recorded request is dropped. Control threads. */
    void setMediaPending (bool pending);

    /** Whether the region length follows the session tempo. Control threads. */
    void setLengthFromSessionTempo (bool fromSessionTempo);

    // Playback

    /** Starts playback (following the clock when follow is set), or records the start while media is
        pending. Any thread. */
    void startPlayback (bool follow);

    /** Stops at once, dropping the quantised action and its countdown. Any thread. */
    void stopPlayback();

    /** Stops with a fade, moving to the region start before the next start when reposition is set; a
        stopped pad stays as it is and a fade under way runs on. The fade's end leaves the quantised action
        armed. Any thread. */
    void requestStop (bool reposition);

    /** Fades back in when a fading stop is under way. Any thread. */
    void cancelStop();

    /** Restarts from the region start at the next block. Any thread. */
    void requestRetrigger();

    /** The pad's play mode 0..3; mode 2 (gate) fades out over the release. Control threads. */
    void setPlayMode (int mode);

    /** Whether the media loops. Control threads. */
    void setLooping (bool shouldLoop);

    /** Whether the media loops. Any thread. */
    bool isLooping() const noexcept { return looping; }

    /** True unless stopped. Any thread. */
    bool isPlaying() const noexcept { return state != kStopped; }

    /** The playback state. Any thread. */
    int getPlaybackState() const noexcept { return state; }

    /** True while a start waits for the media on its way (setMediaPending), to play once that is
        installed. Any thread. */
    bool isStartAwaitingMedia() const noexcept { return mediaPending && pendingState == kPlaying; }

    // Tempo

    /** Whether the pad allows tempo following. Control threads. */
    void setTempoSyncAllowed (bool allowed);

    /** Gives the media's beats and tempo (0 when tempo sync is not allowed), applied at the next block.
        Control threads. */
    void setMediaTempo (int beats, double bpm);

    /** Sets the clock tempo to follow (unless the loop is being edited). Any thread. */
    void setFollowTempo (double bpm);

    /** Sets the loop's quantize type and aligns the loop to its grid. Control threads. */
    void setLoopQuantizeType (int type);

    /** The loop's quantize type. Any thread. */
    int getLoopQuantizeType() const noexcept { return loopQuantizeType; }

    /** Sets the repeat's quantize type (9: none). Control threads. */
    void setRepeatQuantizeType (int type);

    /** Aligns the loop to the grid of its own unit. Control threads. */
    void resetPhaseReference();

    /** The phase reference: above 0 not captured, 0 on the grid, negative the phase captured. Any thread. */
    double getPhaseReference() const noexcept { return phaseReference; }

    /** Makes the next phase lock seek instead of correcting, when set. Control threads. */
    void skipNextCorrection (bool skip);

    /** The clock's position jumped (a reset, a start at another place): a quantised action waiting for
        its grid point counts its wait again from where the clock now stands, as the grid point it counted
        to has moved. Audio thread, before the block. */
    void clockPositionJumped() noexcept { countdown.reset(); }

    // Quantised action

    /** Makes the processor's quantised action for the target (the pad; not owned). Message thread. */
    void createQuantizedAction (brio::QuantizedActionTarget* target);

    /** Arms the action for the next grid point of the type; restarts the countdown when that changed
        anything. Any thread. */
    void scheduleQuantizedAction (int type, double anticipationMs);

    /** Resets the countdown and the action. Any thread. */
    void cancelQuantizedAction();

    /** Exchanges the two processors' actions. Message thread. */
    void swapQuantizedAction (PadAudioProcessor& other);

    /** Installs another action (owned from now on) and returns the previous one (the caller's). Message
        thread. */
    brio::QuantizedAction* exchangeQuantizedAction (brio::QuantizedAction* action);

    /** The action, or null. Under the audio lock. */
    brio::QuantizedAction* getQuantizedAction() const noexcept { return quantizedAction.get(); }

    /** Tells the listeners now what changed inside the blocks since they were last told (the message
        thread's flag does it within its poll otherwise). Message thread. */
    void deliverPendingReports() { deliverReports(); }

    /** Writes "Waiting Quantize" 1 or 0. Control threads. */
    void setWaitingQuantize (bool waiting);

    /** "Waiting Quantize" at 0.5 or more. Any thread. */
    bool isWaitingQuantize();

    // Other setters and getters

    /** Asks for a move to the fraction of the region at the next block. Any thread. */
    void requestSeek (double fraction);

    /** Writes "Recording" 1 or 0. Control threads. */
    void setRecording (bool isRecordingNow);

    /** "Recording" is not 0. Any thread. */
    bool isRecording();

    /** Stores the transpose (pitch, or speed without time-stretching) ratio in "Transpose Key". Any thread.
     */
    void setTransposeRatio (double ratio);

    /** The ratio "Transpose Key" holds. Any thread. */
    double getTransposeRatio();

    /** "TempoFollow" 1 or 0. Control threads. */
    void setTempoFollow (bool follow);

    /** "TempoFollow" at 0.5 or more. Any thread. */
    bool isTempoFollow();

    /** "SpeedFactor" clamped to 0..1. Control threads. */
    void setSpeedFactorValue (double value);

    /** The raw "SpeedFactor". Any thread. */
    double getSpeedFactorValue();

    /** Writes the value of a speed factor. Control threads. */
    void setSpeedFactor (double factor);

    /** The speed factor "SpeedFactor" maps to. Any thread. */
    double getSpeedFactor();

    /** True when "TempoFollow" is on, else whether the speed factor differs from 1. Any thread. */
    bool isSpeedChanged();

    /** The speed factor of a "SpeedFactor" value: 0 → 0.25, 0.25 → 0.5, 0.5 → 1, 0.75 → 2, 1 → 4. */
    static double speedFactorForValue (double value) noexcept;

    /** The inverse, for a factor clamped to 0.25..4. */
    static double valueForSpeedFactor (double factor) noexcept;

    /** The "Repeat Freq" value of a repeat index: index / 10. */
    static double repeatFrequencyToValue (int index) noexcept;

    /** The repeat index of a "Repeat Freq" value: trunc(value × 10). */
    static int valueToRepeatFrequency (float value) noexcept;

    /** The repeat length in beats of an index (-1: no repeat). */
    static double repeatBeatsForIndex (int index) noexcept;

    /** The largest index 1..9 whose length the beats reach, else 0. */
    static int repeatIndexForBeats (float beats) noexcept;

    /** The media length in ms. Any thread. */
    double getLengthMs() const noexcept { return lengthMs; }

    /** The transport's total length in ms. Under the audio lock. */
    double getTotalLengthMs() const;

    /** The transport position after the last block, in ms. Any thread. */
    double getPlayPositionMs() const noexcept { return playPositionMs; }

    /** Time played since the start at the played speed, in ms. Any thread. */
    double getPlayedMs() const noexcept { return playedMs; }

    /** "Progress". Any thread. */
    double getProgress() { return getLocalParameter (kProgress); }

    /** "Beat Progress". Any thread. */
    double getBeatProgress() { return getLocalParameter (kBeatProgress); }

    /** The beats given at the last installation. Any thread. */
    int getGivenBeats() const noexcept { return givenBeats; }

    /** The play mode. Any thread. */
    int getPlayMode() const noexcept { return playMode; }

    /** Whether the last start followed the clock. Any thread. */
    bool isStartedOnGrid() const noexcept { return following; }

    /** Following, or time-stretching disabled. Any thread. */
    bool canQuantize() const noexcept { return following || !timeStretchEnabled; }

    /** The constructor's time-stretch flag. Any thread. */
    bool isTimeStretchEnabled() const noexcept { return timeStretchEnabled; }

    /** prepareToPlay done and not released. Any thread. */
    bool isPrepared() const noexcept { return prepared; }

    /** The block duration in whole ms, 0 without a rate. Any thread. */
    int getBlockDurationMs() const noexcept;

    /** Links the pad's sequencer (not owned; null for none), giving it the rate when prepared. Message
        thread. */
    void setSequencer (PadSequencer* sequencer);

    /** The speed handed to the warping source at the last block. Under the audio lock. */
    double getTargetSpeed() const noexcept { return targetSpeed; }

    /** The soft phase correction of the last block, in ms. Under the audio lock. */
    double getCorrectionMs() const noexcept { return correctionMs; }

    /** The error bound of the soft phase correction, in ms. Under the audio lock. */
    double getCorrectionBoundMs() const noexcept { return correctionBoundMs; }

    /** How often the phase lock moved the transport instead of correcting the speed. Any thread. */
    int getPhaseJumpCount() const noexcept { return phaseJumps; }

    /** The media length in beats as followed now. Under the audio lock. */
    int getBeats() const noexcept { return beats; }

    /** The tempo the media is followed at; 0 when not following. Under the audio lock. */
    double getEffectiveBpm() const noexcept { return effectiveBpm; }

    /** The transport (tests and the timeline read it). Under the audio lock. */
    brio::ReversibleAudioTransportSource& getTransport() noexcept { return *transport; }

    /** The warping source. Under the audio lock. */
    brio::WarpingAudioSource& getWarpingSource() noexcept { return *warping; }

private:
    /** Holds the audio lock (nothing inside the block) and tells the listeners what changed once it is
        released. */
    class ReportScope
    {
    public:
        explicit ReportScope (PadAudioProcessor& processor);
        ~ReportScope();
        ReportScope (const ReportScope&) = delete;
        ReportScope& operator= (const ReportScope&) = delete;

    private:
        PadAudioProcessor& processor;
        std::optional<ScopedAudioLock> lock;
    };

    float param (int id) { return getParameterValue (idToIndex[(size_t)id]); }
    void storeQuietly (int id, double value);
    void sendParameterChange (int id);
    void deliverReports();

    void startNow (bool follow);
    void stopNow();
    void requestStopNow (bool reposition);
    void applyStartPosition();
    void installSource (brio::MediaSource* source, int newBeats, double bpm, double newLengthMs,
                        bool prepare = true);

    double regionEnd();
    void updateSpeed();
    void updateRepeatAndRegion();
    void lockPhase (double playedBlockMs);
    int passedGridFrame (const clocks::BeatClock& clock, int numFrames) const noexcept;
    void seekPendingFraction();
    void seekToPhase (double target, double loopMs);
    double phasePositionMs (double target, double loopMs);
    void applyEnvelope (double position, double length, int n);
    void ramp (int from, int to, double startGain, double endGain);
    double transposeRatioOf (double value) const noexcept;
    bool clockRuns() noexcept;

    EngineContext& context;
    const bool timeStretchEnabled;
    std::array<int, kNumLocalIds> idToIndex{};

    std::unique_ptr<brio::WarpingAudioSource> warping;
    std::unique_ptr<brio::ReversibleAudioTransportSource> transport;
    std::unique_ptr<brio::PlayerAudioCursor> cursor;
    std::unique_ptr<brio::GainStageAudioProcessor> gainStage;
    std::unique_ptr<brio::VolumeStageAudioProcessor> volumeStage;
    std::unique_ptr<brio::BalanceAudioProcessor> balance;
    std::array<float*, 3> channels{};
    std::vector<float> spareChannel;
    juce::AudioBuffer<float> working;
    juce::AudioBuffer<float>* out = &working; // what the block renders into: working, or a resting output
    juce::MidiBuffer noMidi;
    bool restsWhileStopped = true;
    bool restedLast = false;

    // Format.
    int blockSize = 128;
    double sampleRate = 44100.0;
    std::atomic<bool> prepared{false};

    // Media (under the audio lock; the atomics are also read by getters).
    brio::MediaSource* mediaSource = nullptr;
    std::atomic<bool> mediaHeld{false};
    std::atomic<double> lengthMs{0.0};
    double installedLengthMs = 0.0;
    int beats = 0;
    int mediaBeats = 0; // the beats given with the media or its tempo; beats follows the speed factor
    std::atomic<int> givenBeats{0};
    double mediaBpm = 0.0;
    double effectiveBpm = 0.0;
    double pendingBpm = 0.0;
    int pendingBeats = 0;
    bool pendingTempoUpdate = false;

    // Tempo.
    double followTempo = -1.0;
    double lastClockTempo = -1.0;
    double targetSpeed = 1.0;
    double speedFactor = 1.0;
    double lastSpeedFactorValue = 0.5;
    double repeatBeats = -1.0;
    double loopLengthMs = 0.0;
    double loopStartMs = 0.0;
    bool regionChanged = false;
    double appliedPitchRatio = 1.0;

    // Play.
    std::atomic<int> state{kStopped};
    std::atomic<int> pendingState{kStopped};
    std::atomic<bool> mediaPending{false};
    bool retriggerRequested = false;
    bool repositionOnStart = true;
    bool seekToStartPending = false;
    std::atomic<int> playMode{0};
    std::atomic<bool> looping{true};
    bool reversed = false;
    bool recording = false;
    std::atomic<bool> following{true};
    bool tempoSyncAllowed = true;
    bool tempoSyncActive = true;
    bool lengthFromSessionTempo = false;
    bool editLoop = false;
    int fadeCounter = 0;
    double fadeLevel = -1.0;
    // The start cut into the media's middle (or plays it backwards), so its first block fades in; a start
    // at the media's first frame keeps its attack.
    bool startFadesIn = true;
    std::atomic<double> playPositionMs{0.0};
    std::atomic<double> playedMs{0.0};
    bool insideLoop = false;

    // Quantise.
    brio::QuantizeCountdown countdown;
    std::unique_ptr<brio::QuantizedAction> quantizedAction;
    int actionFrame = 0; // while the action fires: the frame of the block its grid point falls on
    int startFrame = 0;  // the frame of this block at which a start made by the action begins
    std::atomic<int> loopQuantizeType{toNumber (clocks::QuantizeType::none)};
    int repeatQuantizeType = toNumber (clocks::QuantizeType::none);

    // Phase.
    std::atomic<double> phaseReference{1.0};
    bool resync = true;
    bool skipCorrectionOnce = false;
    double correctionMs = 0.0;
    double correctionBoundMs = 50.0;
    double uncorrectedSpeed = 1.0; // the speed the last block asked for, before the phase correction
    bool seekPending = false;
    std::atomic<int> phaseJumps{0};

    // Envelope.
    double envelopeGain = 1.0;
    int envelopeSegment = 0;

    PadSequencer* sequencer = nullptr;

    // Parameter changes waiting to be told to the listeners, one bit per local id.
    std::atomic<uint32_t> pendingReports{0};
    std::unique_ptr<task::MessageThreadFlag> reportsWaiting;

    JUCE_DECLARE_NON_COPYABLE (PadAudioProcessor)
};

} // namespace torvane_engine
