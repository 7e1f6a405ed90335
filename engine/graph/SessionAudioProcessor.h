#pragma once

#include "engine/graph/FFTProvider.h"
#include "engine/graph/GroupWorkerPool.h"
#include "engine/graph/LinkWrapper.h"
#include "engine/graph/LiveBpmDetector.h"
#include "engine/graph/RecordSampleAudioProcessor.h"
#include "engine/graph/VirtualAudioIO.h"

#include "dsp/AlignedAudioBuffer.h"
#include "audio/BrioAudioProcessor.h"
#include "audio/SessionAudioProcessorBase.h"
#include "effects/TweakSheetCatalog.h"
#include "foundation/core/Ref.h"
#include "engine/graph/HostParameterLink.h"
#include "foundation/task/MessageThreadFlag.h"
#include "settings/ProductFeatures.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace brio
{
class MiniFx;
class MiniFxFactory;
class Recorder;
class VuMeterAudioProcessor;
} // namespace brio

namespace fx
{
class LoopRollFx;
class W1LimiterFx;
} // namespace fx

namespace torvane_engine
{

class EngineContext;
class GroupAudioProcessor;
class Autopilot;
class MetronomeAudioProcessor;
class DrummingGrid;
class PadAudioProcessor;
class SessionBeatDevice;
class VstMidi;

/** The top of the engine's audio graph: owns one group processor per mixer column (then one per drum
    column), the preview pad, the session beat device, the metronome, meters, limiters, mini effects and
    loop rolls, the master spectrum, the network tempo session's wrapper and the session's thirteen mixer
    parameters, and keeps the requests that other threads leave for the next block in tables sized at
    construction. */
class SessionAudioProcessor : public brio::SessionAudioProcessorBase,
                              public brio::BrioAudioProcessor,
                              public ableton_link_wrapper::LinkWrapper::Listener,
                              public FFTProvider,
                              public DeviceFollower,
                              private RecordSampleAudioProcessor::Host
{
public:
    /** Local parameter ids. */
    enum Local
    {
        activePadsPerColumnParam = 0,
        activeColumnsParam,
        volumeParam,
        muteParam,
        gainParam,
        soloActiveParam,
        soloColumnParam,
        bypassClockParam,
        targetBpmParam,
        rollParam,
        rollValueParam,
        needFftParam,
        needPastAudioParam,
        numLocalParams
    };

    /** A pad swap left for the next block. */
    struct PadSwap
    {
        int kind = 0;
        int columnA = 0;
        int rowA = 0;
        int columnB = 0;
        int rowB = 0;
    };

    /** Columns of the request table: the loop columns from 0, the drum grid's from 10. */
    static constexpr int kRequestColumns = 20;
    /** Rows of the request table. */
    static constexpr int kRequestRows = 10;
    /** Pad swaps that can wait for one block. */
    static constexpr int kPadSwapCapacity = 64;
    /** The beats within which the network session's phase is taken while the processor is prepared. */
    static constexpr double kLinkQuantum = 640.0;

    /** The session's processor ("Session", numInputs in, numOutputs out) in the session's context (not
        owned; it outlives the processor), the live tempo detector telling detectorListener (may be
        null). Message thread: allocates. */
    SessionAudioProcessor (int numInputs, int numOutputs, EngineContext& context,
                           LiveBpmDetectorListener* detectorListener = nullptr,
                           const ProductFeatures& features = getProductFeatures());

    /** Deletes the groups first, then everything else it owns. Message thread, never while a block runs. */
    ~SessionAudioProcessor() override;

    /** Prepares every processor and effect it owns, the effects' shared scratch and the master spectrum.
        Message thread, while no block runs. */
    void prepareToPlay (double sampleRate, int blockSize) override;

    /** Releases what prepareToPlay prepared. Message thread, while no block runs. */
    void releaseResources() override;

    /** One block under the audio lock: on entry the audio input, on exit the master output. Follows the
        host (plug-in) or runs the clock, carries out the requests left since the last block, mixes the
        groups, runs the master effects, gain, recorder feed, meters and limiter, and adds the preview.
        A block longer than prepared is taken in pieces of the prepared size. Allocates nothing. Audio
        thread. */
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    /** Builds a new set of mini effects (master, then one per group) from fresh settings records and a new
        factory and hands it to the audio thread for its next block (at once while not prepared); message
        goes to listener (both may be null) once the set is in place. A second reload before the swap
        replaces the set that waits (whose message is dropped). Message thread. */
    void reloadMiniFx (juce::MessageListener* listener, juce::Message* message);

    /** Releases and deletes the set the oldest swap not yet answered retired. Message thread, from the
        handler of reloadMiniFx's message. */
    void releaseReplacedMiniFx();

    /** Whether a reloaded set waits for the audio thread. Any thread. */
    bool isMiniFxSwapPending() const noexcept { return miniFxSwapPending.load (std::memory_order_acquire); }

    /** Stores the host's play-head position for the next block; true when it differs from the stored one.
        The host's audio thread, before the block. */
    bool setHostPosition (const juce::AudioPlayHead::PositionInfo& info);

    /** How late the device plays the output, which with the output limiter's look-ahead is how late the
        network session's beat is heard. The thread that starts the device, while no block runs. */
    void setDeviceOutputLatency (int frames) noexcept override;

    /** Where the next block lies in the device's block, which the device adapter plays in sub-blocks.
        Audio thread, before the block. */
    void setDeviceBlockOffset (int frames) noexcept override;

    /** Turns host sync on or off; only in the plug-in build. Any thread. */
    void setHostSyncEnabled (bool on) noexcept;
    /** True in the plug-in build while host sync is on. Any thread. */
    bool isHostSyncActive() const noexcept;
    /** True while host sync is on and the host's transport plays: the host's clock drives the engine. With
        the host stopped, or a host without a play head, the engine runs on its own clock, so that the
        host's notes still play their pads. Any thread (the audio thread's last block). */
    bool isFollowingHost() const noexcept;

    /** The plug-in's MIDI bridge the block hands its MIDI buffer to (null: none). Message thread, while no
        block runs. */
    void setVstMidi (VstMidi* bridge) noexcept { vstMidi.store (bridge, std::memory_order_release); }

    /** Binds the plug-in's parameters: the host's master volume, five handles per column (Volume, EqHi,
        EqMid, EqLow, BiFilter) given in column order to the groups, and the video block handed to the
        video bridge. The master volume and the groups start from the host's values. Message thread. */
    void bindHostParameters (juce::AudioProcessorParameter* master,
                             const std::vector<juce::AudioProcessorParameter*>& columnHandles,
                             juce::AudioProcessorParameter* const* video);

    /** Whether the master spectrum and input meter follow the audio input ("Generators React to Audio
        Input Features"); set by the session from the setting. Any thread. */
    void setReactToAudioInput (bool on) noexcept { reactToAudioInput.store (on, std::memory_order_relaxed); }

    /** The recorder the block feeds while it records (null: none). Message thread, while no block runs. */
    void setRecorder (brio::Recorder* newRecorder) noexcept { recorder = newRecorder; }

    /** The drumming grid whose route changes the block applies and whose "Hand" groups it mixes (null:
        none). Message thread, while no block runs. */
    void setDrummingGrid (DrummingGrid* grid) noexcept { drummingGrid = grid; }

    /** Hands the autopilot to the block, which steps it last (null: none; not owned). The autopilot is to
        lock with getOwnLock. Message thread, while no block runs. */
    void setAutopilot (Autopilot* pilot) noexcept { autopilot.store (pilot, std::memory_order_release); }
    /** The processor's own lock (the block's lock while no device is open). Any thread. */
    juce::CriticalSection& getOwnLock() noexcept { return *lockPointer; }
    /** The autopilot the block steps, or null. Any thread. */
    Autopilot* getAutopilot() const noexcept { return autopilot.load (std::memory_order_acquire); }
    /** The drumming grid, or null. Any thread. */
    DrummingGrid* getDrummingGrid() const noexcept { return drummingGrid; }
    /** The session context the processor was made in. Any thread. */
    EngineContext& getContext() noexcept { return context; }

    /** Prepares a recording into the pad processor (the stream is the recorder's from now; a processor
        without time-stretching is a drum pad); false when refused. Message thread. */
    bool prepareSampleRecording (PadAudioProcessor* pad, std::unique_ptr<juce::OutputStream> stream,
                                 int beats, bool overdub);
    /** Starts or stops the prepared sample recording. Message thread, or a pad's grid point inside a
        group's render: there it is made once the groups of the block have joined, in group order. */
    void setSampleRecording (bool on);

    /** A call that a group's render asks of the session's shared objects (the sample recorder, the pad
        grids' focus). */
    struct DeferredCall
    {
        void (*call) (void* object, int value) noexcept = nullptr;
        void* object = nullptr;
        int value = 0;
    };
    /** Keeps the call when a group of this processor renders on the calling thread, to be made on the
        audio thread once the block's groups have joined, in group order, as one thread rendering them one
        after the other would make it; false otherwise (the caller then makes it). Audio thread or a
        worker: no lock, no allocation. */
    bool deferFromGroup (const DeferredCall& call) noexcept;
    /** Abandons the sample recording (its pad goes away). Message thread. */
    void cancelSampleRecording();
    /** The sample recorder. Any thread. */
    RecordSampleAudioProcessor& getSampleRecorder() noexcept { return *sampleRecorder; }

    /** Whether a pad plays or is about to (decides whether the clock runs). Any thread. */
    bool arePadsActive() const noexcept { return padsActive.load (std::memory_order_relaxed); }

    /** The master gain the last block ended with. Any thread. */
    float getMasterGain() const noexcept { return masterGain.load (std::memory_order_relaxed); }

    // Parameters: any thread.

    /** Sets a parameter by local id, sending the change notification when notify is set; others ignored. */
    void setLocalParameter (int localId, bool notify, float value);
    /** A parameter by local id; 0 outside 0..12. */
    float getLocalParameter (int localId);
    /** The local id of a processor parameter index, or −1. */
    int getLocalIdOfParameter (int parameterIndex) const noexcept;

    // Parts: message thread unless said.

    /** The group processor at i, or null. Any thread. */
    GroupAudioProcessor* getGroupProcessor (int i) const noexcept;
    /** The number of groups. Any thread. */
    int getNumGroups() const noexcept { return (int)groups.size(); }
    /** The loop columns (8 with "Selkirt", else 10). Any thread. */
    int getNumColumns() const noexcept { return columns; }
    /** The beat device at i, or null. Any thread. */
    SessionBeatDevice* getBeatDevice (int i) const noexcept;
    /** The mini effect at i (0 master, i group i − 1), or null. Any thread. */
    brio::MiniFx* getMiniFx (int i) const noexcept;
    /** The loop roll at i (0 master, i group i − 1), or null. Any thread. */
    fx::LoopRollFx* getRollFx (int i) const noexcept;
    /** The preview pad's processor. Any thread. */
    PadAudioProcessor* getPreviewPadProcessor() const noexcept { return previewPad.get(); }
    /** The metronome the block runs after the output meter. Any thread. */
    MetronomeAudioProcessor* getMetronome() const noexcept { return metronome.get(); }

    /** Asks for the network tempo session or leaves it, through the wrapper, when the switch changes.
        Message thread. */
    void setLinkEnabled (bool on);
    /** Whether the wrapper's session is enabled (false without a wrapper). Any thread. */
    bool isLinkEnabled() const;
    /** The network tempo session's wrapper, or null. Message thread. */
    ableton_link_wrapper::LinkWrapper* getLinkWrapper() const noexcept { return link.get(); }
    /** Puts another wrapper in place of the one made at construction (null: none), listening to it, the
        switch handed on and its quantum set while prepared; the old one is left and deleted. Message
        thread. */
    void replaceLinkWrapper (std::unique_ptr<ableton_link_wrapper::LinkWrapper> wrapper);

    /** Tells the session of the network session's peer count. The network library's thread. */
    void numPeersChanged (std::size_t peers) override;
    /** Sets "Target BPM" to the network session's tempo, with its notification, when it differs. The
        network library's thread. */
    void tempoChanged (double bpm) override;
    /** The lock that excludes the audio graph's blocks: in the standalone build the device manager's
        callback lock while the device wrapper has a device open, else the processor's own. Any thread. */
    juce::CriticalSection& getAudioLock() noexcept override;
    /** How many worker threads render the groups beside the audio thread: -1 (the default) as many as the
        machine's hardware threads less one, and the groups less one, allow; 0 none (every group on the
        audio thread, as a plug-in whose host forbids threads needs). A count within the workers made takes
        effect at the next block, a larger one at the next preparation. Message thread. */
    void setWorkerThreads (int count);

    /** The worker threads made at the last preparation (0 before). Message thread. */
    int getWorkerThreadCount() const noexcept
    {
        return workerPool != nullptr ? workerPool->getNumWorkers() : 0;
    }

    /** Whether blocks of silence leave out the stages they would not change, the stopped pads' (the
        preview's too), the columns' and the output limiter's (on by default). Off, every stage runs on
        every block: the reference a resting session sounds the same as. Message thread, before
        processing. */
    void setSkipsStagesAtRest (bool skip) noexcept;
    /** Whether the last block left out the output limiter's work. Audio thread, between blocks. */
    bool restedOutputLimiterLastBlock() const noexcept;

    /** The worker pool, or null (tests reach its hooks). Message thread. */
    GroupWorkerPool* getWorkerPool() noexcept { return workerPool.get(); }

    /** Blocks left silent because a command thread held the audio lock as they began. Any thread. */
    int getMissedBlockCount() const noexcept { return missedBlocks.load (std::memory_order_relaxed); }

    /** Asks the network session for the tempo; unless that session is enabled (its answer comes back
        through tempoChanged and the blocks), sets "Target BPM" to bpm / 999.99 as well. */
    void setTargetBpm (double bpm);
    /** "Target BPM" × 999.99. Any thread. */
    double getTargetBpm();

    /** Solos a column or ends the solo; answers whether anything changed and tells every group whether it
        is the soloed one. */
    bool setSolo (int column, bool on);
    /** Whether the solo is on and on this column. Any thread. */
    bool isSoloed (int column);

    /** "Mute". */
    void setMute (bool on);
    /** "Mute" on. Any thread. */
    bool isMuted();
    /** "Volume", written only when different. */
    void setVolume (float v);
    /** "Volume". Any thread. */
    float getVolume();
    /** "Gain" for dB clamped to −12..+12, not written when that is the current reading. */
    void setGainDb (double dB);
    /** The dB of "Gain". Any thread. */
    double getGainDb();

    /** The prepared rate; 0 while not prepared. Any thread. */
    double getSampleRate() const noexcept { return sampleRate.load (std::memory_order_relaxed); }
    /** The prepared block size; 0 while not prepared. Any thread. */
    int getBlockSize() const noexcept { return blockSize.load (std::memory_order_relaxed); }

    /** The output meter's level of a channel (−1 the mean) on the display scale. Any thread. */
    float getVuDisplayLevel (int channel) const noexcept;
    /** The input meter's level likewise. Any thread. */
    float getInputVuDisplayLevel (int channel) const noexcept;
    /** Runs the handler once on the message thread after the first block from now in which a pad is
        active or the input or output meter reads above zero on the display scale: whoever stopped
        watching the meters at silence hears this way that sound came, without a timer of its own. A later
        call replaces the handler; none (an empty one) stops the watch. Message thread. */
    void callWhenSoundComes (std::function<void()> handler);

    /** Column 0: the master roll; column n: group n − 1's ("Roll" on for beats above 0, "Roll Value" the
        roll encoding, 0 when off). Other columns ignored. */
    void setRoll (int column, double beats);

    /** The master spectrum (column −1) or group column's; 0 for a group that does not exist. Render
        thread. */
    int getSpectrum (int column, float* destination, int count, float smoothingFactor) noexcept;
    /** The newest past audio of the master (−1) or a group; 0 for a group that does not exist. Render
        thread. */
    int getWaveform (int column, float* destination, int count, int channel) noexcept;
    /** The master's (−1) or a group's "Need FFT On Past". */
    void setNeedFftOnPast (int column, bool on);
    /** The master's (−1) or a group's "Need Past Audio". */
    void setNeedPastAudio (int column, bool on);

    // Requests for the next block.

    /** Leaves a pad's play or stop request (a negative column counts as 10); false, storing nothing, for a
        pad outside the table. Message, MIDI and OSC threads. */
    bool requestPadPlay (int column, int row, bool play) noexcept;
    /** Marks requests pending without a new request. Any thread. */
    void refreshPadRequests() noexcept { requestsPending.store (true, std::memory_order_release); }
    /** Takes the pending mark: whether any request may wait. Audio thread. */
    bool takeRequestsPending() noexcept
    {
        return requestsPending.exchange (false, std::memory_order_acq_rel);
    }
    /** Takes a pad's request when it changed: true with play set to what is wanted. Audio thread. */
    bool takePadRequest (int column, int row, bool& play) noexcept;

    /** Leaves the preview pad's start or stop (quantised unless unquantised; also the stop mode). Message
        thread. */
    void setPreviewRequest (bool play, bool unquantised) noexcept;
    /** The preview request, when one changed since the last take. Audio thread. */
    bool takePreviewRequest (bool& play, bool& quantised, bool& stopQuantised) noexcept;

    /** Queues a pad swap for the next block; false when the queue is full. Message thread. */
    bool requestPadSwap (int kind, int columnA, int rowA, int columnB, int rowB) noexcept;
    /** The oldest queued pad swap; false when none. Audio thread: no allocation. */
    bool takePadSwap (PadSwap& swap) noexcept;

    /** Integer part of value × n, counted in single precision. Any thread. */
    static int countOf (float value, int n) noexcept;

private:
    struct PadRequest
    {
        std::atomic<uint8_t> wanted{0};
        std::atomic<uint8_t> changed{0};
    };

    EngineContext& context;
    const ProductFeatures features;
    const int columns;
    std::array<std::array<PadRequest, kRequestRows>, kRequestColumns> padRequests;
    std::atomic<bool> requestsPending{false};
    std::atomic<bool> previewChanged{false};
    std::atomic<bool> previewPlay{false};
    std::atomic<bool> previewQuantised{false};
    std::atomic<bool> previewStopQuantised{true};
    std::unique_ptr<PadAudioProcessor> previewPad;
    using MiniFxSet = std::vector<core::Ref<brio::MiniFx>>;
    using MiniFxSettings = std::array<fx::TweakSheetCatalog, 2>;

    std::unique_ptr<MiniFxSettings> miniFxSettings;
    std::vector<std::unique_ptr<MiniFxSettings>> oldMiniFxSettings; // message thread
    MiniFxSet miniFx;
    MiniFxSet pendingMiniFx;             // under the audio lock: built and waiting, or retired
    std::deque<MiniFxSet> retiredMiniFx; // message thread: retired sets a later reload moved aside
    std::atomic<bool> miniFxSwapPending{false};
    juce::MessageListener* reloadListener = nullptr; // under the audio lock
    juce::Message::Ptr reloadMessage;                // under the audio lock
    juce::MessageListener* postListener = nullptr;   // under the audio lock: swapped, not yet posted
    juce::Message::Ptr postMessage;                  // under the audio lock
    std::unique_ptr<task::MessageThreadFlag> miniFxSwapped;
    std::vector<core::Ref<fx::LoopRollFx>> rollFx;
    core::Ref<fx::W1LimiterFx> outputLimiter;
    core::Ref<fx::W1LimiterFx> recorderLimiter;
    std::vector<std::unique_ptr<SessionBeatDevice>> beatDevices;
    std::vector<std::unique_ptr<GroupAudioProcessor>> groups; // after the effects: destroyed first
    std::array<int, numLocalParams> parameterIds{};
    std::atomic<float> masterGain{1.0f};
    std::unique_ptr<brio::VuMeterAudioProcessor> outputMeter;
    std::unique_ptr<brio::VuMeterAudioProcessor> inputMeter;
    std::unique_ptr<MetronomeAudioProcessor> metronome;
    std::unique_ptr<ableton_link_wrapper::LinkWrapper> link; // under the audio lock when replaced
    std::atomic<bool> linkSwitch{false};
    int previousActiveGroups = 0;

    /** The calls one group's render kept for the end of its fan-out, in the order it made them. */
    struct DeferredCalls
    {
        static constexpr int capacity = 32;
        std::array<DeferredCall, capacity> calls{};
        int count = 0;
    };
    std::vector<DeferredCalls> deferredCalls; // one per group, sized with the groups
    void makeDeferredCalls (int first, int end) noexcept;
    static void applySampleRecording (void* processor, int on) noexcept;

    /** One fan-out of the groups first to first + count - 1 into their own mix buffers. */
    struct GroupRenders : GroupWorkerPool::Job
    {
        void runTask (int index) noexcept override;
        SessionAudioProcessor* owner = nullptr;
        std::vector<std::unique_ptr<GroupAudioProcessor>>* groups = nullptr;
        int first = 0;
        int channels = 0;
        int frames = 0;
        juce::MidiBuffer* midi = nullptr;
    };
    GroupRenders groupRenders;
    std::unique_ptr<GroupWorkerPool> workerPool; // after the groups: ends its threads before they go
    std::atomic<int> workersWanted{-1};
    float masterRollMs = 0.0f;
    double beatDurationMs = 500.0;
    brx::AlignedAudioBuffer previewStorage;
    juce::AudioBuffer<float> previewBuffer; // refers into previewStorage
    brx::AlignedAudioBuffer recordStorage;
    juce::AudioBuffer<float> recordBuffer; // refers into recordStorage: the recorder's copy of the block
    std::array<float*, 33> pieceChannels{};
    juce::AudioBuffer<float> pieceBuffer; // refers into the block, for blocks longer than prepared
    std::atomic<bool> padsActive{false};
    std::atomic<bool> reactToAudioInput{false};
    std::atomic<bool> hostSyncEnabled{false};
    std::atomic<bool> followingHost{false};
    juce::AudioPlayHead::PositionInfo hostPosition;
    bool newHostPosition = false;
    bool hostWasPlaying = false;
    bool firstHostStart = true;
    double lastHostTime = -1.0;
    // Frames played since the host's last position, and the length of the piece that follows it: between
    // positions the clock runs on from the last one as the host's time would.
    std::int64_t framesSinceHostPosition = 0;
    int hostPieceFrames = 0;
    int pieceOffset = 0;       // the frames of a host block longer than prepared before the piece it plays
    int deviceBlockOffset = 0; // the frames of the device's block before this block (the adapter's)
    // Every frame of the blocks handed to processBlock so far, the silent ones that missed the audio lock
    // among them, and those before the block being played: the device's frames, which the network
    // session's timing follows.
    std::int64_t framesPlayed = 0;
    std::int64_t framesBeforeBlock = 0;
    // The network session's timeline as the device's or the host's block began: read once a block, by
    // the block's first piece that plays (one that missed the audio lock does not).
    double linkTempo = 0.0, linkPhase = 0.0;
    std::size_t linkPeers = 0;
    bool deviceBlockBegan = true;                     // since the timeline was last read
    std::atomic<int> deviceOutputLatency{0};          // frames
    std::atomic<std::int64_t> outputLatencyMicros{0}; // the device's and the output limiter's
    int lastPieceFrames = 0; // the piece before this one, which an outside position moved on from
    brio::Recorder* recorder = nullptr;
    DrummingGrid* drummingGrid = nullptr;
    std::unique_ptr<RecordSampleAudioProcessor> sampleRecorder;
    std::atomic<VstMidi*> vstMidi{nullptr};
    HostParameterLink hostMasterVolume; // bound under the audio lock
    BlockParameterChanges blockChanges; // values a block took from the host or its play head
    std::unique_ptr<task::MessageThreadFlag> hostChanges;
    std::unique_ptr<task::MessageThreadFlag> soundCame;
    std::function<void()> soundHandler;     // message thread
    std::atomic<bool> awaitingSound{false}; // set on the message thread, cleared by the block that sounds
    std::atomic<double> sampleRate{0.0};
    std::atomic<int> blockSize{0};
    std::atomic<bool> prepared{false};
    std::atomic<int> missedBlocks{0};
    juce::CriticalSection ownLock;
    juce::CriticalSection* lockPointer = &ownLock;
    double currentTempo = 120.0;
    LiveBpmDetector liveBpmDetector;
    std::atomic<Autopilot*> autopilot{nullptr};
    std::array<PadSwap, kPadSwapCapacity + 1> padSwaps; // the queue keeps one slot free
    juce::AbstractFifo padSwapFifo{kPadSwapCapacity + 1};

    double getTempo() override;
    void startClockOnPlay() noexcept override;
    juce::int64 insertRecordedTrack (bool drumGrid) override;
    void finishRecording (bool drumGrid) override;
    void processHandGroups (int active, int soloGroup, bool jumped, juce::AudioBuffer<float>& buffer,
                            juce::MidiBuffer& midi) noexcept;
    float param (int localId) noexcept;
    PadRequest* requestAt (int column, int row) noexcept;
    void processPiece (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) noexcept;
    /** Hands the host's events of the block to the plug-in port and takes the program's back, when the
        port is there. Audio thread: lock-free, with or without the audio lock. */
    void exchangeHostMidi (juce::MidiBuffer& midi) noexcept;
    void syncHostParameters() noexcept;
    void tellIfSoundCame() noexcept;
    void storeFromBlock (int localId, float value) noexcept;
    void deliverHostChanges();
    bool followHost (juce::AudioBuffer<float>& buffer) noexcept;
    void runOnFromHostPosition (int frames) noexcept;
    bool followLink (int pieceFrames) noexcept;
    /** Where the first clock stands, in real and in reference milliseconds. */
    struct ClockPlace
    {
        double ms = 0.0, referenceMs = 0.0;
    };
    ClockPlace clockPlace() const noexcept;
    bool outsidePositionJumped (ClockPlace before, int playedFrames, int pieceFrames,
                                bool fromHost) const noexcept;
    void deriveOutputLatency() noexcept;
    void startOrStopClocks (bool clockRunning, bool metronomeOn) noexcept;
    void handlePadRequests() noexcept;
    PadAudioProcessor* requestedPad (int column, int row) const noexcept;
    void swapMiniFx() noexcept;
    void handlePadSwaps() noexcept;
    void runClocks (bool synced, juce::AudioBuffer<float>& buffer) noexcept;
    void processGroups (int first, int end, int activePads, int active, int soloGroup, bool jumped,
                        juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) noexcept;
    void applyMasterGain (juce::AudioBuffer<float>& buffer) noexcept;
    void addPreview (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) noexcept;
    void feedRecorder (const juce::AudioBuffer<float>& buffer) noexcept;
    void updateMasterRoll() noexcept;
    void postSwappedMessage();
    MiniFxSet buildMiniFxSet (brio::MiniFxFactory& factory);
    static void releaseSet (MiniFxSet& set);
};

} // namespace torvane_engine
