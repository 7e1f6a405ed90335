#include "audio/RubberBandEngine.h"

#include <rubberband/RubberBandStretcher.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace brio
{

namespace
{
    // Rubber Band is fed in pieces no larger than this, and never larger than it asks for, so it never
    // has to grow its buffers on the audio thread.
    constexpr int kRubberBandMaxPiece = 4096;

    // Rubber Band releases its output in bursts whose size the request cannot know in advance (with a pitch
    // shift, after its resampler); asking for this much more than the request keeps a burst that comes late
    // from leaving a gap. It only lets the input run further ahead: the output stream is the same.
    constexpr int kRubberBandOutputMargin = 1024;

    // Rubber Band's messages go to the standard error stream as they would without a logger, except while
    // the engine deliberately builds its windows at creation, which Rubber Band reports as a warning.
    class RubberBandEngineLogger final : public RubberBand::RubberBandStretcher::Logger
    {
    public:
        void log (const char* message) override
        {
            if (!quiet)
                std::fprintf (stderr, "RubberBand: %s\n", message);
        }
        void log (const char* message, double a) override
        {
            if (!quiet)
                std::fprintf (stderr, "RubberBand: %s %g\n", message, a);
        }
        void log (const char* message, double a, double b) override
        {
            if (!quiet)
                std::fprintf (stderr, "RubberBand: %s %g %g\n", message, a, b);
        }

        std::atomic<bool> quiet{true};
    };
} // namespace

int RubberBandEngine::create (std::unique_ptr<RubberBandEngine>& instance, int blockSize, int numChannels,
                              bool efficient, float sampleRate, float minCombinedFactor)
{
    instance.reset();

    if (blockSize < 1 || blockSize > kMaxBlockSize)
        return invalidBlockSize;
    if (!(sampleRate >= kMinSampleRate && sampleRate <= kMaxSampleRate))
        return invalidSampleRate;
    if (numChannels < 1 || numChannels > kMaxChannels)
        return invalidChannelCount;
    if (!(minCombinedFactor > 0.0f && minCombinedFactor <= 1.0f))
        return invalidFactor;

    instance.reset (new RubberBandEngine (blockSize, numChannels, efficient, sampleRate, minCombinedFactor));
    return ok;
}

RubberBandEngine::RubberBandEngine (int blockSizeToUse, int channels, bool efficient, float sampleRate,
                                    float minFactor)
    : blockSize (blockSizeToUse), numChannels (channels), minCombinedFactor (minFactor)
{
    using Stretcher = RubberBand::RubberBandStretcher;
    const Stretcher::Options options =
        Stretcher::OptionProcessRealTime | Stretcher::OptionThreadingNever |
        (efficient ? Stretcher::OptionEngineFaster : Stretcher::OptionEngineFiner);
    auto logger = std::make_shared<RubberBandEngineLogger>();
    stretcher = std::make_unique<Stretcher> ((size_t)std::lround (sampleRate), (size_t)numChannels, logger,
                                             options, stretch, pitch);
    stretcher->setMaxProcessSize ((size_t)kRubberBandMaxPiece);

    // The faster engine builds (and keeps) analysis windows for each size a ratio first needs. Their sizes
    // follow the combined factor (stretch × pitch), which the time ratio alone spans: walk its whole range
    // once here so that later factor changes on the audio thread find them ready.
    for (double ratio = kMinStretch * 0.5; ratio <= kMaxCombinedFactor * 2.0; ratio *= 1.05)
        stretcher->setTimeRatio (ratio);
    stretcher->setTimeRatio (stretch);
    stretcher->reset();
    logger->quiet = false;

    // The first request of a run needs Rubber Band's whole analysis window, the largest thing it asks
    // for; size everything so that a full output request at the smallest stretch fits beside it.
    analysisWindow = (int)stretcher->getSamplesRequired();
    const int window = std::max (2 * analysisWindow, kRubberBandMaxPiece);
    maxOutputFrames = blockSize * kOutputBlocksPerCall;
    maxInputFrames = (int)std::ceil ((double)(maxOutputFrames + window) / kMinStretch) + window;

    queueCapacity = maxOutputFrames + 4 * window;
    queue.assign ((size_t)queueCapacity * (size_t)numChannels, 0.0f);
    silence.assign ((size_t)kRubberBandMaxPiece, 0.0f);
    inputPointers.assign ((size_t)numChannels, nullptr);
    outputPointers.assign ((size_t)numChannels, nullptr);
}

RubberBandEngine::~RubberBandEngine() = default;

double RubberBandEngine::pitchAsFraction (double pitch) noexcept
{
    // Rubber Band resamples by 1 / pitch, which it plays as the nearest fraction whose denominator is at
    // most about 96,000: most pitches as fractions of tens of thousands, each of whose phases it lays out
    // anew at every change (a loop over them, into a table that grows to hold them: work and allocations
    // on the audio thread as a transposition turns). 1 / pitch in 4096ths is a fraction of at most a few
    // thousand, and a step of under a cent up to an octave up.
    constexpr double kDenominator = 4096.0;
    return kDenominator / std::max (1.0, std::round (kDenominator / pitch));
}

void RubberBandEngine::setFactors (float& pitchRatio, int changePitch, float stretchFactor) noexcept
{
    double newStretch = std::isfinite (stretchFactor) ? (double)stretchFactor : 1.0;
    newStretch = std::clamp (newStretch, (double)kMinStretch, (double)kMaxStretch);

    double newPitch = pitch;
    if (changePitch != 0)
    {
        newPitch = (std::isfinite (pitchRatio) && pitchRatio > 0.0f) ? (double)pitchRatio : 1.0;
        if (newPitch * newStretch < (double)minCombinedFactor)
            newPitch = (double)minCombinedFactor / newStretch;
        if (newPitch * newStretch > (double)kMaxCombinedFactor)
            newPitch = (double)kMaxCombinedFactor / newStretch;
    }

    if (newStretch != stretch)
    {
        stretch = newStretch;
        stretcher->setTimeRatio (stretch);
    }
    if (newPitch != pitch)
    {
        pitch = newPitch;
        stretcher->setPitchScale (pitchAsFraction (pitch));
    }
    pitchRatio = (float)pitch;
}

void RubberBandEngine::computeStartIfPending() noexcept
{
    // Asked again on every request until the run starts, so that factors set after a reset count.
    if (startPending)
    {
        startPadFrames = (int)stretcher->getPreferredStartPad();
        startDropFrames = (int)stretcher->getStartDelay();
    }
}

int RubberBandEngine::getInputFramesNeeded (int outputFrames) noexcept
{
    requestedOutputFrames = outputFrames < 0 ? -1 : outputFrames;
    if (outputFrames <= 0 || outputFrames > maxOutputFrames)
        return 0;

    computeStartIfPending();
    const int held = heldFrames();

    // Fed evenly: every block gives Rubber Band about the input its own output needs, so that its work
    // falls into every block alike instead of into one block in a few. The aim is to hold this block's
    // output and the next one's, with the margin, once this block is served: short of that, it gets
    // the shortfall at the current stretch (each further chunk turns its input hop into hop × stretch
    // output), and when it is short of this very block, also what it still lacks before its next chunk.
    // What this over-produces stays queued for the next requests. The first request of a run also fills
    // Rubber Band's analysis window once more: with a pitch shift its first bursts come later than its
    // start delay says.
    const int deficit = 2 * outputFrames + kRubberBandOutputMargin - held;
    if (deficit <= 0)
        return 0;

    // While the run already holds this block and the next, it gets no more than this block's output in
    // input: its input then arrives at the rate its output is heard, so it does its chunks one at a time
    // as each falls due instead of two in one block and none in the next, which for pads that run alike
    // piled many chunks into the same blocks. The output stream is the same whatever the pieces.
    if (!startPending && held >= 2 * outputFrames)
        return (int)std::min (std::ceil ((double)std::min (deficit, outputFrames) / stretch),
                              (double)maxInputFrames);

    int required = held < outputFrames ? (int)stretcher->getSamplesRequired() : 0;
    int lead = 0;
    if (startPending)
    {
        required = std::max (0, (int)stretcher->getSamplesRequired() - startPadFrames) + analysisWindow;
        lead = startLead;
    }
    const double needed = (double)required + std::ceil ((double)(deficit + lead) / stretch);
    return (int)std::min (needed, (double)maxInputFrames);
}

int RubberBandEngine::process (const float* const* input, int inputFrames, float* const* output) noexcept
{
    const int outputFrames = requestedOutputFrames;
    requestedOutputFrames = -1;
    if (outputFrames < 0)
        return noOutputRequested;
    if (outputFrames > maxOutputFrames)
        return tooManyOutputFrames;
    if (inputFrames < 0 || inputFrames > maxInputFrames)
        return tooManyInputFrames;

    const bool starts = startPending || startPadFrames > 0;
    beginRunIfPending();
    if (startPadFrames > 0)
    {
        work.startFrames += startPadFrames;
        for (int c = 0; c < numChannels; ++c)
            inputPointers[(size_t)c] = silence.data();
        while (startPadFrames > 0)
        {
            const int piece = std::min (startPadFrames, (int)silence.size());
            feed (inputPointers.data(), piece);
            startPadFrames -= piece;
        }
    }

    if (inputFrames > 0)
        feed (input, inputFrames);
    if (starts)
        work.startFrames += inputFrames;
    inputPosition += inputFrames;

    const int delivered = std::min (outputFrames, queuedFrames);
    for (int c = 0; c < numChannels; ++c)
    {
        float* out = output[c];
        std::memcpy (out, queueChannel (c), (size_t)delivered * sizeof (float));
        std::fill (out + delivered, out + outputFrames, 0.0f);
    }
    dropQueuedFrames (delivered);
    return ok;
}

void RubberBandEngine::feed (const float* const* input, int frames) noexcept
{
    // A local pointer table: input may itself be inputPointers (the start padding).
    const float* pieceStart[kMaxChannels];
    int offset = 0;
    while (offset < frames)
    {
        const int required = (int)stretcher->getSamplesRequired();
        const int piece =
            std::min ({required > 0 ? required : blockSize, frames - offset, kRubberBandMaxPiece});
        for (int c = 0; c < numChannels; ++c)
            pieceStart[c] = input[c] + offset;
        stretcher->process (pieceStart, (size_t)piece, false);
        offset += piece;
        drainOutput();
    }
}

void RubberBandEngine::drainOutput() noexcept
{
    for (;;)
    {
        const int available = (int)stretcher->available();
        const int room = queueCapacity - queuedFrames;
        if (available <= 0 || room <= 0)
            return;

        for (int c = 0; c < numChannels; ++c)
            outputPointers[(size_t)c] = queueChannel (c) + queuedFrames;
        const int got = (int)stretcher->retrieve (outputPointers.data(), (size_t)std::min (available, room));
        queuedFrames += got;

        if (startDropFrames > 0)
        {
            const int dropped = std::min (startDropFrames, queuedFrames);
            dropQueuedFrames (dropped);
            startDropFrames -= dropped;
        }
        if (got <= 0)
            return;
    }
}

void RubberBandEngine::dropQueuedFrames (int frames) noexcept
{
    if (frames <= 0)
        return;
    const int remaining = queuedFrames - frames;
    for (int c = 0; c < numChannels; ++c)
    {
        float* channel = queueChannel (c);
        std::memmove (channel, channel + frames, (size_t)remaining * sizeof (float));
    }
    queuedFrames = remaining;
}

int RubberBandEngine::heldFrames() const noexcept
{
    return queuedFrames + std::max (0, (int)stretcher->available()) - startDropFrames;
}

void RubberBandEngine::beginRunIfPending() noexcept
{
    if (!startPending)
        return;
    computeStartIfPending();
    startPending = false;
}

int RubberBandEngine::getPrimingFramesNeeded (int outputFrames, int maxFrames) noexcept
{
    if (outputFrames <= 0 || outputFrames > maxOutputFrames || maxFrames <= 0)
        return 0;

    // The padding goes in first, in pieces within the step's share; the input follows once it is in.
    beginRunIfPending();
    if (startPadFrames > 0)
    {
        const int piece = std::min ({startPadFrames, maxFrames, (int)silence.size()});
        for (int c = 0; c < numChannels; ++c)
            inputPointers[(size_t)c] = silence.data();
        feed (inputPointers.data(), piece);
        startPadFrames -= piece;
        work.primingFrames += piece;
        return 0;
    }

    // Primed once the run holds what a request asks to hold after serving itself (getInputFramesNeeded).
    const int deficit = 2 * outputFrames + kRubberBandOutputMargin + startLead - heldFrames();
    if (deficit <= 0)
        return 0;
    // A block's output at a time, like a playing run, so a pad priming does no more chunks per block than
    // one playing.
    const double wanted = std::ceil ((double)std::min (deficit, outputFrames) / stretch);
    return (int)std::min ({wanted, (double)maxFrames, (double)maxInputFrames});
}

void RubberBandEngine::prime (const float* const* input, int inputFrames) noexcept
{
    if (inputFrames <= 0 || inputFrames > maxInputFrames)
        return;
    beginRunIfPending();
    feed (input, inputFrames);
    inputPosition += inputFrames;
    work.primingFrames += inputFrames;
}

bool RubberBandEngine::isPrimed (int outputFrames) const noexcept
{
    return !startPending && startPadFrames == 0 &&
           heldFrames() >= 2 * outputFrames + kRubberBandOutputMargin + startLead;
}

void RubberBandEngine::reset() noexcept
{
    ++work.resets;
    stretcher->reset();
    queuedFrames = 0;
    startPending = true;
    startPadFrames = 0;
    startDropFrames = 0;
    requestedOutputFrames = -1;
    inputPosition = 0;
}

} // namespace brio
