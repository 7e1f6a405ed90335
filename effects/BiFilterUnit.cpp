/*
 * Runs a low-pass and a high-pass side by side on copies of the input and lets each group's fade
 * state decide what reaches the block. Setters only store atomics and raise flags; process picks
 * them up at the start of a block, turns a mode change into fades and redesigns both filters. It
 * then works through pieces that fit the scratch buffers and finally settles the fades. A fade is
 * 0 for off, 1 for on, 2 for fading in and 3 for fading out.
 */
#include "effects/BiFilterUnit.h"

#include "effects/BlockPieces.h"

#include "dsp/VectorKernels.h"

#include "effects/ValueChange.h"

#include <cmath>

namespace audio
{

namespace
{
    /** Multiplies by j/n (rising) or 1 − j/n (falling), accumulated in float; nothing on a clear buffer. */
    void applyRamp (float* samples, int n, bool rising, bool clear) noexcept
    {
        if (clear)
            return;
        // With n = 4 the rising factors are 0, 0.25, 0.5, 0.75 and the falling ones 1, 0.75, 0.5,
        // 0.25, so a rising and a falling ramp add up to 1 at every sample.
        const float step = 1.0f / static_cast<float> (n);
        float factor = rising ? 0.0f : 1.0f;
        for (int j = 0; j < n; ++j)
        {
            samples[j] *= factor;
            factor += rising ? step : -step;
        }
    }

    /** Applies a group's fade to the pair (block channel, filtered channel). */
    void applyFade (int32_t fade, float* block, float* filtered, int n, bool blockClear,
                    bool filteredClear) noexcept
    {
        switch (fade)
        {
        // An off filter has still run on the input; only its output is dropped here.
        case 0:
            brx::zero32f (filtered, static_cast<size_t> (n));
            break;
        case 2:
            applyRamp (block, n, false, blockClear);
            applyRamp (filtered, n, true, filteredClear);
            break;
        case 3:
            applyRamp (block, n, true, blockClear);
            applyRamp (filtered, n, false, filteredClear);
            break;
        default:
            break;
        }
    }
} // namespace

void BiFilterUnit::Group::setCutoff (double hz) noexcept
{
    const double old = cutoff.load (std::memory_order_relaxed);
    // Stored even when the value is unchanged, so repeating a cutoff before the next block makes
    // both values equal and removes the half-way step.
    previousCutoff.store (old, std::memory_order_relaxed);
    if (differs (hz, old))
    {
        cutoff.store (hz, std::memory_order_relaxed);
        dirty.store (true, std::memory_order_release);
    }
}

void BiFilterUnit::Group::setResonance (double value) noexcept
{
    // No dirty flag is needed, because design reads the resonance for every block.
    if (differs (value, resonance.load (std::memory_order_relaxed)))
        resonance.store (value, std::memory_order_relaxed);
}

BiFilterUnit::BiFilterUnit (int32_t channels) : BusUnit (channels)
{
    for (auto* group : {&lowPass, &highPass})
    {
        group->desc.type = group == &lowPass ? 2 : 3;
        group->desc.sampleRate = 44100.0;
        group->desc.order = 2;
        group->desc.frequency = 50.0;
        // The same value as the resonance member's default; design overwrites q, rate and
        // frequency before any audio is filtered.
        group->desc.q = 3.16230010986328125;
        group->filters = std::make_unique<FilterSet> (channels, group->desc);
    }
}

void BiFilterUnit::setMode (int newMode) noexcept
{
    // The exchange raises the flag only when the mode differs from the stored one, so setting the
    // same mode again starts no fade.
    if (mode.exchange (newMode, std::memory_order_relaxed) != newMode)
        modeChanged.store (true, std::memory_order_release);
}

void BiFilterUnit::prepare (const ProcessSetup& setup)
{
    sampleRate = setup.sampleRate;
    lowPassScratch.setSize (numChannels, setup.blockSize, false, false, false);
    highPassScratch.setSize (numChannels, setup.blockSize, false, false, false);
    lowPass.dirty.store (true, std::memory_order_release);
    highPass.dirty.store (true, std::memory_order_release);
}

void BiFilterUnit::release()
{
    lowPass.filters->reset();
    highPass.filters->reset();
    lowPassScratch.setSize (0, 0, false, false, false);
    highPassScratch.setSize (0, 0, false, false, false);
    // A zero rate makes process return at once until the next prepare.
    sampleRate = 0.0;
}

double BiFilterUnit::getDesignedFrequency (int group) const noexcept
{
    return group == 0 ? lowPass.desc.frequency : highPass.desc.frequency;
}

void BiFilterUnit::design (Group& group) noexcept
{
    const double cutoff = group.cutoff.load (std::memory_order_relaxed);
    const bool dirty = group.dirty.exchange (false, std::memory_order_acquire);
    // A move from 100 to 200 Hz is designed at 150 Hz in the first block and, with dirty now
    // taken, at 200 Hz in the next.
    const double f = dirty ? (cutoff + group.previousCutoff.load (std::memory_order_relaxed)) / 2.0 : cutoff;
    group.desc.q = group.resonance.load (std::memory_order_relaxed);
    group.desc.sampleRate = sampleRate;
    // Keeps the design below Nyquist: at a rate of 8000 Hz a cutoff of 20000 Hz is limited to 3999
    // Hz.
    group.desc.frequency = std::min (std::floor (sampleRate * 0.5) - 1.0, f);
    group.filters->load (group.desc);
}

int BiFilterUnit::process (juce::AudioBuffer<float>& block)
{
    if (!(sampleRate > 0.0) || lowPassScratch.getNumSamples() == 0)
        return 0;

    if (modeChanged.exchange (false, std::memory_order_acquire))
    {
        lowPass.dirty.store (true, std::memory_order_relaxed);
        highPass.dirty.store (true, std::memory_order_relaxed);
        // Only a filter that is heard fades out; one at 0 stays there, since a fade to 3 would
        // bring its output back in.
        const auto fadeOut = [] (Group& g)
        {
            if (g.fade == 1 || g.fade == 2)
                g.fade = 3;
        };
        switch (mode.load (std::memory_order_relaxed))
        {
        case 1:
            lowPass.fade = 2;
            fadeOut (highPass);
            break;
        case 2:
            fadeOut (lowPass);
            highPass.fade = 2;
            break;
        default:
            fadeOut (lowPass);
            fadeOut (highPass);
            break;
        }
    }
    design (lowPass);
    design (highPass);

    // No piece is longer than the scratch buffers, which the copies in processPiece rely on.
    forEachPiece (block, lowPassScratch.getNumSamples(),
                  [this] (juce::AudioBuffer<float>& piece) { processPiece (piece); });

    // Runs after the last piece, so all pieces of a block see the same fade states.
    for (auto* group : {&lowPass, &highPass})
    {
        if (group->fade == 2)
            group->fade = 1;
        else if (group->fade == 3)
            group->fade = 0;
    }
    return 0;
}

void BiFilterUnit::processPiece (juce::AudioBuffer<float>& block) noexcept
{
    const int n = block.getNumSamples();
    // Channels beyond the prepared count are left as they are.
    const int channels = juce::jmin (numChannels, block.getNumChannels());
    // Must be read before getWritePointer, which resets the buffer's cleared mark.
    const bool blockClear = block.hasBeenCleared();
    const auto fading = [] (const Group& g) { return g.fade == 2 || g.fade == 3 ? 1 : 0; };
    const int w = fading (lowPass) + fading (highPass);
    auto& low = lowPassScratch.getBuffer();
    auto& high = highPassScratch.getBuffer();

    for (int c = 0; c < channels; ++c)
    {
        float* x = block.getWritePointer (c);
        float* lp = low.getWritePointer (c);
        float* hp = high.getWritePointer (c);
        brx::copy32f (lp, x, static_cast<size_t> (n));
        lowPass.filters->process (c, lp, n);
        applyFade (lowPass.fade, x, lp, n, blockClear, false);
        brx::copy32f (hp, x, static_cast<size_t> (n));
        highPass.filters->process (c, hp, n);
        applyFade (highPass.fade, x, hp, n, blockClear, false);

        // Going from mode 1 to 2 both groups fade, so their ramped outputs replace the block. With
        // one fade, the block already carries the opposite ramp and the filtered signal is added.
        // With none, the filter that is on replaces the block, and if both are off the input
        // stays.
        if (w == 2)
            brx::add32f (x, lp, hp, static_cast<size_t> (n));
        else if (w == 1 && highPass.fade == 0)
            brx::add32fInPlace (x, lp, static_cast<size_t> (n));
        else if (w == 1 && lowPass.fade == 0)
            brx::add32fInPlace (x, hp, static_cast<size_t> (n));
        else if (w == 0 && lowPass.fade == 1)
            brx::copy32f (x, lp, static_cast<size_t> (n));
        else if (w == 0 && highPass.fade == 1)
            brx::copy32f (x, hp, static_cast<size_t> (n));
    }
}

} // namespace audio
