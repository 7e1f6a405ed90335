/*
 * Keeps the state of each meter on the audio thread and hands it out in two ways: atomics that
 * other threads read at will, and calls to a display when the clock is due. Preparing comes before
 * processing, because it turns the times in seconds into the factor and sample counts the block
 * update uses. Each block is measured in chunks, and the hold counters are settled once at its
 * end.
 */
#include "audio/VuMeterAudioProcessor.h"

#include "dsp/VectorKernels.h"

#include <algorithm>
#include <cmath>

namespace brio
{
namespace
{

    constexpr int kChunk = 256;
    constexpr float kFloor = 0.00001f;

    // With the default rounding mode a tie goes to the even number: 2.5 gives 2 and 3.5 gives 4.
    int roundedToEven (double v)
    {
        return static_cast<int> (std::nearbyint (v));
    }

} // namespace

// The vector gets its final size here: a Meter holds atomics, which can be neither copied nor
// moved, so it could not grow later.
VuMeterAudioProcessor::VuMeterAudioProcessor (int numMeters, float halfLife, float peakHold, float clipHold)
    : BrioAudioProcessor ("VuMeter", 2, 0), peakHoldTime (peakHold), clipHoldTime (clipHold),
      releaseHalfLife (halfLife), meters (static_cast<size_t> (std::max (numMeters, 0)))
{
}

void VuMeterAudioProcessor::prepareToPlay (double fs, int)
{
    // Needs the previous rate, so it runs before sampleRate is replaced: 24000 samples left at 48
    // kHz become 48000 at 96 kHz. On the first call there is no earlier rate to divide by.
    if (sampleRate > 0.0)
        for (auto& m : meters)
            m.peakHoldCounter.store (roundedToEven (m.peakHoldCounter.load() * fs / sampleRate));

    sampleRate = fs;
    // A factor per sample: a half-life of 0.5 s at 48 kHz spans 24000 samples, and the factor to
    // the power 24000 is 0.5.
    releaseFactor = static_cast<float> (std::pow (2.0, -1.0 / (double (releaseHalfLife) * fs)));
    peakHoldSamples = roundedToEven (double (peakHoldTime * static_cast<float> (fs)));
    clipHoldSamples = roundedToEven (double (clipHoldTime * static_cast<float> (fs)));
    updateClock.setSampleRate (fs);
}

void VuMeterAudioProcessor::releaseResources()
{
    updateClock.stop();

    for (auto& m : meters)
    {
        m.level = 0.0f;
        m.peak = 0.0f;
        m.peakHoldCounter = 0;
        m.clip = false;
        m.clipHoldCounter = 0;
    }

    // Reads the atomic pointer, since the plain display member belongs to the audio thread.
    auto* target = pendingDisplay.load (std::memory_order_acquire);
    if (target != nullptr && target->isVisible())
        for (int i = 0; i < static_cast<int> (meters.size()); ++i)
            show (target, i);
}

void VuMeterAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const int n = buffer.getNumSamples();
    const bool notify = updateClock.advance (n);
    if (notify)
        display = pendingDisplay.load (std::memory_order_acquire);

    for (int i = 0; i < static_cast<int> (meters.size()); ++i)
    {
        // A channel the buffer lacks (or a buffer flagged clear) is measured as silence.
        const float* samples =
            i < buffer.getNumChannels() && !buffer.hasBeenCleared() ? buffer.getReadPointer (i) : nullptr;
        update (meters[static_cast<size_t> (i)], samples, n);

        if (notify && display != nullptr && display->isVisible())
            show (display, i);
    }
}

void VuMeterAudioProcessor::update (Meter& meter, const float* samples, int n) noexcept
{
    const double f = releaseFactor;
    float level = meter.level.load (std::memory_order_relaxed);
    float peak = meter.peak.load (std::memory_order_relaxed);
    int peakCounter = meter.peakHoldCounter.load (std::memory_order_relaxed);
    bool clip = meter.clip.load (std::memory_order_relaxed);
    int clipCounter = meter.clipHoldCounter.load (std::memory_order_relaxed);
    int lastPeakOffset = 0, lastClipOffset = 0;
    float magnitudes[kChunk];

    for (int o = 0; o < n; o += kChunk)
    {
        const int d = std::min (kChunk, n - o);
        float m = 0.0f;

        if (samples != nullptr)
        {
            brx::abs32f (magnitudes, samples + o, static_cast<size_t> (d));
            m = brx::max32f (magnitudes, static_cast<size_t> (d));
        }
        // Written as a negation so that NaN also counts as silence.
        if (!(m >= kFloor))
            m = 0.0f;

        if (m > level)
        {
            level = m;
        }
        else if (level > 0.0f) // a meter at rest stays at 0 without the power
        {
            // The power d ties the release to the samples elapsed, even in a short last chunk.
            // With a half-life of 256 samples, a full silent chunk takes 0.8 to 0.4.
            level = static_cast<float> (level * std::pow (f, d));
            if (level < kFloor)
                level = 0.0f;
        }

        if (m > peak)
        {
            peak = m;
            peakCounter = peakHoldSamples;
            lastPeakOffset = o;
        }

        if (m >= 1.0f)
        {
            clip = true;
            clipCounter = clipHoldSamples;
            lastClipOffset = o;
        }
    }

    // A hold runs from the start of the chunk that set it: with n = 512, a new peak at offset 256
    // and a hold of 24000, 24000 - 512 + 256 = 23744 remain. Without a new peak the offset is 0
    // and the whole block is taken off.
    peakCounter = std::max (0, peakCounter - n + lastPeakOffset);
    clipCounter = std::max (0, clipCounter - n + lastClipOffset);
    // Once the hold has run out the peak follows the level, until a louder chunk starts a new
    // hold.
    if (peakCounter == 0)
        peak = level;
    if (clipCounter == 0)
        clip = false;

    meter.level.store (level, std::memory_order_relaxed);
    meter.peak.store (peak, std::memory_order_relaxed);
    meter.peakHoldCounter.store (peakCounter, std::memory_order_relaxed);
    meter.clip.store (clip, std::memory_order_relaxed);
    meter.clipHoldCounter.store (clipCounter, std::memory_order_relaxed);
}

void VuMeterAudioProcessor::show (VuMeterDisplay* target, int index) const noexcept
{
    const auto& m = meters[static_cast<size_t> (index)];
    const float fraction =
        peakHoldSamples > 0 ? float (m.peakHoldCounter.load()) / float (peakHoldSamples) : 0.0f;
    target->vuMeterValues (index, m.clip.load(), m.level.load(), m.peak.load(), fraction);
}

// Null for an index without a meter, which the getters turn into 0 or false.
const VuMeterAudioProcessor::Meter* VuMeterAudioProcessor::meterAt (int channel) const noexcept
{
    return channel >= 0 && static_cast<size_t> (channel) < meters.size()
               ? &meters[static_cast<size_t> (channel)]
               : nullptr;
}

float VuMeterAudioProcessor::getLevel (int channel) const noexcept
{
    if (channel == -1)
    {
        if (meters.empty())
            return 0.0f;
        float sum = 0.0f;
        for (const auto& m : meters)
            sum += m.level.load (std::memory_order_relaxed);
        return sum / static_cast<float> (meters.size());
    }

    const auto* m = meterAt (channel);
    return m != nullptr ? m->level.load (std::memory_order_relaxed) : 0.0f;
}

bool VuMeterAudioProcessor::isClipping (int channel) const noexcept
{
    if (channel == -1)
        return std::any_of (meters.begin(), meters.end(), [] (const Meter& m) { return m.clip.load(); });

    const auto* m = meterAt (channel);
    return m != nullptr && m->clip.load (std::memory_order_relaxed);
}

void VuMeterAudioProcessor::getLevels (float& mean, float& level0, float& level1) const noexcept
{
    // These are separate relaxed reads, so the mean may belong to a different block than the two
    // levels.
    mean = getLevel (-1);
    level0 = getLevel (0);
    level1 = getLevel (1);
}

void VuMeterAudioProcessor::setDisplay (VuMeterDisplay* target) noexcept
{
    pendingDisplay.store (target, std::memory_order_release);
}

float VuMeterAudioProcessor::getPeak (int channel) const noexcept
{
    const auto* m = meterAt (channel);
    return m != nullptr ? m->peak.load (std::memory_order_relaxed) : 0.0f;
}

int VuMeterAudioProcessor::getPeakHoldCounter (int channel) const noexcept
{
    const auto* m = meterAt (channel);
    return m != nullptr ? m->peakHoldCounter.load (std::memory_order_relaxed) : 0;
}

} // namespace brio
