/*
 * Runs a phaser: six all-pass stages in series per channel, swept by a sine LFO. Setters only
 * write an atomic value and raise a flag, and process collects the flags before each 32-frame
 * chunk and copies the values into the per-channel floats its inner loop reads. Those floats
 * depend on the sample rate, so prepare has to supply a positive rate before process will start,
 * and it raises every flag to have them recomputed.
 */
#include "effects/PhaserUnit.h"

#include "effects/ValueChange.h"

#include <cmath>

namespace audio
{

namespace
{
    constexpr float kTwoPi = 6.2831855f;
} // namespace

PhaserUnit::PhaserUnit (int32_t channelCount)
    : BusUnit (channelCount), channels (new Channel[static_cast<size_t> (juce::jmax (0, channelCount))])
{
}

void PhaserUnit::store (std::atomic<double>& field, std::atomic<bool>& flag, double value) noexcept
{
    if (!differs (value, field.load (std::memory_order_relaxed)))
        return;
    // The value goes in before the flag is raised with release order. The acquire exchange in
    // applyChanges pairs with it, so whoever sees the flag also sees this value or a newer one.
    field.store (value, std::memory_order_relaxed);
    flag.store (true, std::memory_order_release);
}

void PhaserUnit::setFeedback (double value) noexcept
{
    store (feedback, feedbackChanged, value);
}

void PhaserUnit::setMix (double value) noexcept
{
    store (mix, mixChanged, value);
}

void PhaserUnit::setMinFrequency (double hz) noexcept
{
    store (minFrequency, rangeChanged, hz);
}

void PhaserUnit::setMaxFrequency (double hz) noexcept
{
    store (maxFrequency, rangeChanged, hz);
}

void PhaserUnit::setRate (double hz) noexcept
{
    store (rate, rateChanged, hz);
}

void PhaserUnit::markAllChanged() noexcept
{
    mixChanged.store (true, std::memory_order_relaxed);
    feedbackChanged.store (true, std::memory_order_relaxed);
    rangeChanged.store (true, std::memory_order_relaxed);
    rateChanged.store (true, std::memory_order_relaxed);
}

void PhaserUnit::prepare (const ProcessSetup& setup)
{
    sampleRate = setup.sampleRate;
    markAllChanged();
}

void PhaserUnit::applyChanges() noexcept
{
    // Each flag is taken once, ahead of the loop, so that all channels act on the same decision. A
    // flag raised after this point stays up for the next chunk.
    const bool newFeedback = feedbackChanged.exchange (false, std::memory_order_acquire);
    const bool newMix = mixChanged.exchange (false, std::memory_order_acquire);
    const bool newRange = rangeChanged.exchange (false, std::memory_order_acquire);
    const bool newRate = rateChanged.exchange (false, std::memory_order_acquire);
    const float half = static_cast<float> (sampleRate) * 0.5f;
    for (int c = 0; c < numChannels; ++c)
    {
        auto& ch = channels[static_cast<size_t> (c)];
        if (newFeedback)
            ch.feedback = static_cast<float> (feedback.load (std::memory_order_relaxed));
        if (newMix)
            ch.mix = static_cast<float> (mix.load (std::memory_order_relaxed));
        if (newRange)
        {
            // Limits become fractions of half the sample rate. At 44100 Hz, 80 Hz becomes about
            // 0.0036 and 12000 Hz about 0.544.
            ch.minNorm = static_cast<float> (minFrequency.load (std::memory_order_relaxed)) / half;
            ch.maxNorm = static_cast<float> (maxFrequency.load (std::memory_order_relaxed)) / half;
            ch.range = ch.maxNorm - ch.minNorm;
        }
        // Radians per sample: 0.5 Hz at 44100 Hz gives about 0.0000712.
        if (newRate)
            ch.lfoIncrement =
                static_cast<float> (rate.load (std::memory_order_relaxed) / sampleRate * kTwoPi);
    }
}

int PhaserUnit::process (juce::AudioBuffer<float>& block)
{
    const bool on = enabled.load (std::memory_order_relaxed);
    // The rate check keeps applyChanges from dividing by zero when the unit is enabled before
    // prepare.
    if (running != 1 && on && sampleRate > 0.0)
    {
        running = 1;
        for (int c = 0; c < numChannels; ++c)
        {
            auto& ch = channels[static_cast<size_t> (c)];
            // Range and increment are zero only briefly: the flags raised below make applyChanges
            // refill them before the first sample.
            ch.range = ch.lastOutput = ch.lfoIncrement = ch.lfoPhase = 0.0f;
        }
        markAllChanged();
    }
    else if (running == 1 && !on)
    {
        running = 0;
    }
    if (running != 1)
        return 0;

    const int n = block.getNumSamples();
    // Channels beyond the smaller of the two counts are left as they came in.
    const int processed = juce::jmin (numChannels, block.getNumChannels());
    for (int start = 0; start < n; start += 32)
    {
        applyChanges();
        const int f = juce::jmin (32, n - start);
        for (int c = 0; c < processed; ++c)
        {
            auto& ch = channels[static_cast<size_t> (c)];
            float* samples = block.getWritePointer (c) + start;
            for (int i = 0; i < f; ++i)
            {
                const float x = samples[i];
                const float s = std::sin (ch.lfoPhase);
                ch.lfoPhase += ch.lfoIncrement;
                // One subtraction is enough as long as the LFO rate stays below the sample rate.
                if (ch.lfoPhase > kTwoPi)
                    ch.lfoPhase -= kTwoPi;
                // Maps the sine onto the sweep: -1 gives minNorm and +1 gives minNorm plus range,
                // which is maxNorm.
                const float d = (s + 1.0f) * ch.range * 0.5f + ch.minNorm;
                // A higher sweep position gives a smaller coefficient: 0.544 yields about 0.295,
                // and 0.0036 about 0.993.
                const float a = (1.0f - d) / (1.0f + d);
                float u = ch.lastOutput * ch.feedback + x;
                for (int k = 0; k < 6; ++k)
                {
                    ch.coefficient[k] = a;
                    // First-order all-pass with one stored value: y must be computed from the old
                    // state before the state is overwritten.
                    const float y = ch.state[k] - a * u;
                    ch.state[k] = u + a * y;
                    u = y;
                }
                // Kept for the next sample, so the feedback path is one sample long.
                ch.lastOutput = u;
                samples[i] = u * ch.mix + (1.0f - ch.mix) * x;
            }
        }
    }
    return 0;
}

} // namespace audio
