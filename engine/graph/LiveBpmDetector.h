#pragma once

#include "engine/graph/LiveBpmDetectorListener.h"
#include "audio/BrioAudioProcessor.h"

#include <atomic>
#include <memory>

namespace torvane_engine
{

/** Finds the tempo of the audio flowing through the session: the audio thread collects stereo chunks of about
    five seconds, the "LiveBpmDetector" thread analyses them with two tempo analysers evaluated in turn, and
   each tempo reaches the listener on the message thread while live detection is active. The chunk hand-over
   is an atomic buffer index published with release and taken with acquire; when the analysis thread has not
   taken the previous chunk yet, the newest one is dropped rather than overwriting it. */
class LiveBpmDetector : public brio::BrioAudioProcessor, public juce::Thread, public juce::MessageListener
{
public:
    /** Whether the session's live tempo detection is on; installed by the session (tests set it). */
    using ActivityHook = bool (*)();

    /** A detector telling `listener` (may be null); takes a use of the square-root table. Message thread. */
    explicit LiveBpmDetector (LiveBpmDetectorListener* listener);
    ~LiveBpmDetector() override;

    /** Sets the hook every delivery asks; without one, tempos are dropped. Message thread. */
    static void setActivityHook (ActivityHook hook) noexcept;

    /** Sizes the chunks for the rate and starts the thread (releasing first when still prepared). Message
        thread; allocates. */
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;

    /** Stops the thread (2 s) and frees the buffers unless it would not stop. Message thread. */
    void releaseResources() override;

    /** Copies channels 0 and 1 into the chunk being filled; the block is left as it is. Blocks with fewer
       than two channels are not read. Audio thread: no locks, allocation or waiting. */
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    /** Frames per chunk at the prepared rate. */
    int getChunkLength() const noexcept { return chunkLength; }

    /** The next frame to write in the chunk being filled. */
    int getWritePosition() const noexcept { return writePosition; }

    /** True while a chunk handed over waits for the analysis thread to take it. Any thread. */
    bool isChunkWaiting() const noexcept { return chunkWaiting.load(); }

    /** Chunks handed to the analysis thread so far. */
    int getHandOverCount() const noexcept { return handOvers.load(); }

    /** Frames per chunk for a device rate: half of floor(rate × 10 / 8192) × 8192 + 8192. */
    static int chunkLengthFor (double sampleRate) noexcept;

private:
    void run() override;
    void handleMessage (const juce::Message& message) override;
    void freeBuffers();

    LiveBpmDetectorListener* listener;
    double sampleRate = 44100.0;
    int blockSize = 512;
    int chunkLength = 0;
    int bufferLength = 0;
    std::unique_ptr<juce::AudioBuffer<float>> buffers[2];
    std::atomic<int> writeIndex{0};
    std::atomic<bool> chunkWaiting{false};
    std::atomic<int> handOvers{0};
    int writePosition = 0;
    bool prepared = false;
};

} // namespace torvane_engine
