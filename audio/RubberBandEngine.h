#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace RubberBand
{
class RubberBandStretcher;
}

namespace brio
{

/** A time-stretching and pitch-shifting engine with a pull interface, over Rubber Band's real-time mode.

    The caller asks how many input frames n output frames need (getInputFramesNeeded), reads exactly that
    many, and hands them to process, which then writes those n output frames. Rubber Band itself is a push
    engine that releases output in bursts of its own size, so the engine keeps a queue of finished output:
    when the queue cannot serve a request, it asks for enough input to refill it to the request plus a
    margin of 1024 frames, and the requests after that need no input until the queue runs short again.
    The output stream is exactly Rubber Band's; only the input runs ahead.

    Latency: the engine pads the start of every run (after creation or reset) with Rubber Band's preferred
    amount of silence and drops Rubber Band's start delay from the output, so the first output frame is the
    first input frame: the output carries no start latency. In exchange the first request after a reset asks
    for more input than the output it delivers (Rubber Band's analysis window), and the input position runs
    ahead of the audible output by that amount (plus what the queue holds) for the whole run.

    Every operation except create and the destructor is real-time safe once the engine exists: no locks,
    and no allocation while the pitch stays put (tempo changes included). The first blocks at a new pitch
    ratio may let Rubber Band's resampler build its phase table. One thread at a time uses an instance. */
class RubberBandEngine
{
public:
    /** The results of create and process; 0 is success. */
    enum Result
    {
        ok = 0,
        invalidBlockSize = 1,
        invalidSampleRate = 2,
        invalidChannelCount = 3,
        invalidFactor = 4,
        noOutputRequested = 5,
        tooManyOutputFrames = 6,
        tooManyInputFrames = 7
    };

    static constexpr int kMaxBlockSize = 1024;
    static constexpr float kMinSampleRate = 8000.0f;
    static constexpr float kMaxSampleRate = 384000.0f;
    static constexpr int kMaxChannels = 48;
    /** One call delivers at most this many engine blocks of output. */
    static constexpr int kOutputBlocksPerCall = 16;
    /** The stretch factors the engine applies; requests outside are held at the nearest end. */
    static constexpr float kMinStretch = 0.25f;
    static constexpr float kMaxStretch = 10.0f;
    /** The largest pitch × stretch the engine applies. */
    static constexpr float kMaxCombinedFactor = 10.0f;

    /** Makes an engine for blocks of blockSize frames (1 to 1024), 1 to 48 channels and sample rates from
        8000 to 384000 Hz; efficient picks Rubber Band's faster engine, otherwise its finer one. The pitch is
        kept so that pitch × stretch is at least minCombinedFactor (0 < factor <= 1). Returns ok with the
        engine in instance, or the reason for refusing with instance null. Not the audio thread: allocates. */
    static int create (std::unique_ptr<RubberBandEngine>& instance, int blockSize, int numChannels,
                       bool efficient, float sampleRate, float minCombinedFactor);

    /** The pitch Rubber Band is given for a pitch: the nearest whose inverse is a whole number of 4096ths
        (within half a cent over an octave either way), which its resampler changes to cheaply. Any
        thread. */
    static double pitchAsFraction (double pitch) noexcept;

    /** Destroys the engine. Not the audio thread. */
    ~RubberBandEngine();

    RubberBandEngine (const RubberBandEngine&) = delete;
    RubberBandEngine& operator= (const RubberBandEngine&) = delete;

    /** The most input frames one call may ask for or take. Any thread. */
    int getMaxInputFrames() const noexcept { return maxInputFrames; }

    /** The most output frames one call may deliver. Any thread. */
    int getMaxOutputFrames() const noexcept { return maxOutputFrames; }

    /** The block size the engine was made for. Any thread. */
    int getBlockSize() const noexcept { return blockSize; }

    /** The input frames taken that a change of the stretch still reaches: Rubber Band analyses what it was
        given a window's part behind, so the last quarter window of input taken before a change plays at
        the new stretch (measured on the faster engine at 48 and 96 kHz). Any thread. */
    int getUnanalysedInputFrames() const noexcept { return analysisWindow / 4; }

    /** Sets the stretch factor (output length / input length) and, when changePitch is non-zero, the pitch
        ratio; pitch comes back as applied: held so that pitch × stretch lies in [minimum combined factor,
        10], or unchanged when changePitch is 0. The stretch is held within [0.25, 10] (speeds 0.1 to 4).
       Audio thread. */
    void setFactors (float& pitch, int changePitch, float stretch) noexcept;

    /** The input frames that the next process call needs to deliver outputFrames frames; never above
        getMaxInputFrames. 0 also when outputFrames is above getMaxOutputFrames (process then fails).
        Audio thread. */
    int getInputFramesNeeded (int outputFrames) noexcept;

    /** Takes inputFrames frames from input (one pointer per channel) and writes the output frames asked
        for by the preceding getInputFramesNeeded call at the start of each output channel. Input and
        output may be the same buffers. Returns ok, or noOutputRequested, tooManyOutputFrames or
        tooManyInputFrames with nothing consumed or written. Audio thread. */
    int process (const float* const* input, int inputFrames, float* const* output) noexcept;

    /** Forgets everything held and starts a new run at input position 0. Audio thread. */
    void reset() noexcept;

    /** One step of starting a run ahead of its first request, so that the request finds its output
        ready: feeds the start padding first and then asks for input, never more than maxFrames frames
        in all for the step. Returns the input frames the step takes (pass them to prime), 0 when the
        step fed padding only or the run already holds what a request of outputFrames needs. Output made
        meanwhile is kept for the requests. Audio thread. */
    int getPrimingFramesNeeded (int outputFrames, int maxFrames) noexcept;

    /** Feeds input frames (as getPrimingFramesNeeded asked for) into a run being started ahead. Audio
        thread. */
    void prime (const float* const* input, int inputFrames) noexcept;

    /** Output frames a run holds, once started, beyond what a request needs (0 to 4096). The output stream
        stays the same; runs started together with different leads do their hops in different blocks
        instead of all in one. Not while another thread uses the engine. */
    void setStartLead (int frames) noexcept { startLead = std::clamp (frames, 0, 4096); }

    /** Whether the run holds what a request of outputFrames needs without a start. Audio thread. */
    bool isPrimed (int outputFrames) const noexcept;

    /** The engine's work since creation, counted: what a block pays for. */
    struct Work
    {
        int64_t resets = 0;        // runs restarted
        int64_t startFrames = 0;   // frames fed by the first request of a run (padding included)
        int64_t primingFrames = 0; // frames fed by priming steps (padding included)
    };

    /** The work counted since creation. The engine's thread. */
    const Work& getWork() const noexcept { return work; }

    /** Input frames taken by process since creation or the last reset (the start padding not counted).
        Audio thread. */
    int64_t getCurrentInputPosition() const noexcept { return inputPosition; }

private:
    RubberBandEngine (int blockSize, int numChannels, bool efficient, float sampleRate,
                      float minCombinedFactor);

    void computeStartIfPending() noexcept;
    void feed (const float* const* input, int frames) noexcept;
    void drainOutput() noexcept;
    void dropQueuedFrames (int frames) noexcept;
    float* queueChannel (int channel) noexcept
    {
        return queue.data() + (size_t)channel * (size_t)queueCapacity;
    }

    std::unique_ptr<RubberBand::RubberBandStretcher> stretcher;
    int blockSize;
    int numChannels;
    float minCombinedFactor;
    double stretch = 1.0;
    double pitch = 1.0;
    int maxOutputFrames = 0;
    int maxInputFrames = 0;
    int analysisWindow = 0; // what Rubber Band asks for before its first output

    std::vector<float> queue; // finished output, channel after channel, queueCapacity frames each
    int queueCapacity = 0;
    int queuedFrames = 0;
    std::vector<float> silence; // start padding source, one channel long, shared by all channels
    std::vector<const float*> inputPointers;
    std::vector<float*> outputPointers;

    int heldFrames() const noexcept;
    void beginRunIfPending() noexcept;

    Work work;
    int startLead = 0;
    bool startPending = true;
    int startPadFrames = 0;  // silence still to be fed at the start of this run
    int startDropFrames = 0; // output frames still to be dropped at the start of this run
    int requestedOutputFrames = -1;
    int64_t inputPosition = 0;
};

} // namespace brio
