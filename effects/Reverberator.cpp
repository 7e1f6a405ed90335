/*
 * Produces reverb from eight parallel comb filters followed by four all-passes in series, per
 * side. In stereo, both sides are fed from one filtered mono mix and then blended with the dry
 * signal. Setters leave values and flags in atomics; takePending collects them at the start of a
 * stereo call, moves the freeze glide on and rebuilds the comb coefficients when they are marked
 * dirty. Comb lengths glide per sample, so a room size change moves the read positions gradually.
 * The lines and filters are sized in prepare, the mono scratch buffer in allocateMono.
 */
#include "effects/Reverberator.h"

#include "dsp/VectorKernels.h"

#include <algorithm>
#include <cmath>

namespace audio
{

namespace
{
    // Comb lengths in samples at 44100 Hz; they are scaled to the actual rate and by the room
    // size.
    const int32_t kCombTuning[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    // Extra samples of delay on each right-hand comb, the same at every sample rate.
    constexpr int32_t kStereoSpread = 23;
    constexpr float kFixedGain = 0.015f;
    // Keeps a cutoff fraction strictly under 1, so the frequency derived from it stays below half
    // the sample rate.
    constexpr double kBelowOne = 0.9999999999999998;

    /** Below this a stored value is 0: far under anything heard, and far above the denormals a decaying
        line would otherwise sink into on a thread without flush-to-zero. */
    constexpr float kFlushBelow = 1.0e-15f;

    /** v, or 0 when its magnitude is under kFlushBelow (denormals included). Every larger value passes
        unchanged, so a tail decays all the way to exact silence instead of holding a rounding floor. */
    inline float flushDenormal (float v) noexcept
    {
        return std::abs (v) < kFlushBelow ? 0.0f : v;
    }
} // namespace

// Enlarges the line and keeps what it holds. The extra slot is there because equal read and write
// indices stand for a delay of 0, so a delay of d needs d + 1 slots. If allocation fails, the old
// line stays in use.
void Reverberator::Comb::grow (int32_t samples)
{
    if (samples + 1 < capacity)
        return;
    const int32_t newCapacity = samples + 1;
    float* grown = brx::allocate32f (static_cast<size_t> (newCapacity));
    if (grown == nullptr)
        return;
    brx::zero32f (grown, static_cast<size_t> (newCapacity));
    if (buffer != nullptr)
        brx::copy32f (grown, buffer, static_cast<size_t> (capacity));
    brx::free (buffer);
    buffer = grown;
    capacity = newCapacity;
}

// Places the read index d samples behind the write index, wrapping once. With a capacity of 3000
// and the write index at 10, a delay of 1116 gives -1106, which wraps to 1894. The line must have
// been grown first, or the clamp has no valid range.
void Reverberator::Comb::setDelay (int32_t d) noexcept
{
    d = std::clamp (d, 0, capacity - 1);
    readIndex = writeIndex - d;
    if (readIndex < 0)
        readIndex += capacity;
}

float Reverberator::Comb::step (float input) noexcept
{
    const float out = buffer[readIndex];
    // A one-pole low-pass inside the feedback loop: the two weights add up to 1, and a larger
    // damp1 makes high frequencies die away faster. The returned sample is the one read from the
    // line, before this damping.
    filterStore = flushDenormal (filterStore * damp1 + out * damp2);
    if (++readIndex >= capacity)
        readIndex = 0;
    buffer[writeIndex] = flushDenormal (filterStore * feedback + input);
    if (++writeIndex >= capacity)
        writeIndex = 0;
    return out;
}

void Reverberator::Allpass::resize (int32_t samples)
{
    // At very low rates the scaled lengths truncate to 0; one slot is the least that keeps the
    // index valid.
    size = std::max (1, samples);
    buffer.reset (new float[static_cast<size_t> (size)]());
    index = 0;
}

float Reverberator::Allpass::step (float input) noexcept
{
    const float b = buffer[index];
    buffer[index] = flushDenormal (input + b * 0.5f);
    if (++index >= size)
        index = 0;
    return b - input;
}

// The descriptions are filled in before the filters are built from them, and the filters must
// exist before prepare, which loads new designs into them.
Reverberator::Reverberator()
{
    highPassDesc.type = 1;
    highPassDesc.order = 1;
    highPassDesc.sampleRate = 44100.0;
    highPassDesc.frequency = 10.0;
    lowPassDesc.type = 0;
    lowPassDesc.order = 1;
    lowPassDesc.sampleRate = 44100.0;
    lowPassDesc.frequency = 22040.0;
    highPassFilter = std::make_unique<FilterSet> (1, highPassDesc);
    lowPassFilter = std::make_unique<FilterSet> (1, lowPassDesc);
    prepare (44100.0);
}

Reverberator::~Reverberator()
{
    // Comb lines and the scratch buffer come from brx::allocate32f as raw pointers, so they are
    // released here by hand with the matching call.
    for (auto* side : {combsLeft, combsRight})
        for (int k = 0; k < 8; ++k)
            brx::free (side[k].buffer);
    brx::free (mono);
}

void Reverberator::setWet (float value) noexcept
{
    wet.store (value, std::memory_order_relaxed);
    updateWet();
}

void Reverberator::setWidth (float value) noexcept
{
    width.store (value, std::memory_order_relaxed);
    updateWet();
}

// Splits the wet level into a same-side and an opposite-side gain. Width 1 gives the full level
// and 0, keeping the sides apart; width 0 gives half the level to both, so the two wet outputs
// become equal.
void Reverberator::updateWet() noexcept
{
    const float w = width.load (std::memory_order_relaxed);
    const float level = wet.load (std::memory_order_relaxed);
    wet1.store ((w * 0.5f + 0.5f) * level, std::memory_order_relaxed);
    wet2.store ((1.0f - w) * level * 0.5f, std::memory_order_relaxed);
}

void Reverberator::setRoom (float value) noexcept
{
    room.store (value, std::memory_order_relaxed);
    dirty.store (true, std::memory_order_release);
}

void Reverberator::setDamp (float value) noexcept
{
    damp.store (value, std::memory_order_relaxed);
    dirty.store (true, std::memory_order_release);
}

void Reverberator::setFreeze (float value) noexcept
{
    pendingFreeze.store (value, std::memory_order_relaxed);
    freezeChanged.store (true, std::memory_order_release);
}

void Reverberator::unfreeze() noexcept
{
    unfreezeRequested.store (true, std::memory_order_release);
}

void Reverberator::setRoomSize (float value) noexcept
{
    pendingSize.store (value, std::memory_order_relaxed);
    sizeChanged.store (true, std::memory_order_release);
}

void Reverberator::setLowPassCutoff (double value) noexcept
{
    lowPassCutoff.store (value, std::memory_order_relaxed);
    cutoffsChanged.store (true, std::memory_order_release);
}

void Reverberator::setHighPassCutoff (double value) noexcept
{
    highPassCutoff.store (value, std::memory_order_relaxed);
    cutoffsChanged.store (true, std::memory_order_release);
}

void Reverberator::designInputFilters() noexcept
{
    const double span = static_cast<double> (sampleRate / 2 - 10);
    // Maps 0 to 1 linearly from 10 Hz up to just under half the rate. At 44100 Hz the span is
    // 22040, so 0.5 gives 11030 Hz.
    const auto frequencyFor = [span] (double c) { return span * std::clamp (c, 0.0, kBelowOne) + 10.0; };
    highPassDesc.sampleRate = lowPassDesc.sampleRate = sampleRate;
    highPassDesc.frequency = frequencyFor (highPassCutoff.load (std::memory_order_relaxed));
    lowPassDesc.frequency = frequencyFor (lowPassCutoff.load (std::memory_order_relaxed));
    highPassFilter->load (highPassDesc);
    lowPassFilter->load (lowPassDesc);
}

void Reverberator::startLengthGlides() noexcept
{
    // Room size 0 to 1 becomes a factor of 0.1 to 1.9. At 44100 Hz the first comb is 1116 samples
    // long at size 0.5 and 2120 at size 1.
    sizeFactor = size * 1.8f + 0.1f;
    for (int k = 0; k < 8; ++k)
    {
        const auto length =
            static_cast<int32_t> (static_cast<float> (kCombTuning[k] * sampleRate / 44100) * sizeFactor);
        lengthGlides[k].rampTo (static_cast<float> (length));
    }
}

void Reverberator::prepare (double rate)
{
    sampleRate = static_cast<int32_t> (rate);
    designInputFilters();
    for (auto& glide : lengthGlides)
    {
        glide.setRate (static_cast<float> (sampleRate));
        glide.setDurationMs (100.0f);
    }
    freezeGlide.setRate (static_cast<float> (sampleRate));
    freezeGlide.setDurationMs (100.0f);
    // Jumps to the freeze value already in force, so preparing again starts no freeze glide.
    freezeGlide.jumpTo (freeze);
    for (int k = 0; k < 8; ++k)
    {
        lengthGlides[k].jumpTo (static_cast<float> (kCombTuning[k]));
        // Room for the largest room (1.9 times the tuning) and the right side's offset: a room change
        // never has to grow a line.
        const int32_t scaled = kCombTuning[k] * sampleRate / 44100;
        // For the first comb at 44100 Hz this is 2120 + 23 + 1 = 2144 samples.
        const auto largest = static_cast<int32_t> (static_cast<float> (scaled) * 1.9f) + kStereoSpread + 1;
        combsLeft[k].grow (largest);
        combsRight[k].grow (largest);
    }
    size = pendingSize.load (std::memory_order_relaxed);
    // The pending size has just been taken, so the next takePending need not start the same glides
    // again.
    sizeChanged.store (false, std::memory_order_relaxed);
    startLengthGlides();

    const int32_t sr = sampleRate;
    // At 44100 Hz the left lengths are 556, 441, 341 and 225 samples, and each right one is 23
    // longer, which makes the two sides differ.
    const int32_t left[4] = {sr * 556 / 44100, sr / 100, sr * 341 / 44100, sr / 196};
    const int32_t right[4] = {sr * 579 / 44100, sr * 464 / 44100, sr * 364 / 44100, sr * 248 / 44100};
    for (int i = 0; i < 4; ++i)
    {
        allpassLeft[i].resize (left[i]);
        allpassRight[i].resize (right[i]);
    }
    // Has the next process call compute the comb coefficients.
    dirty.store (true, std::memory_order_release);
}

void Reverberator::allocateMono (int frames)
{
    if (frames < monoCapacity)
        return;
    // The old contents are dropped, as the buffer is refilled on each stereo call. A failed
    // allocation leaves a capacity of 0, which ReverbUnit::process takes as not ready.
    brx::free (mono);
    mono = brx::allocate32f (static_cast<size_t> (std::max (1, frames)));
    monoCapacity = mono != nullptr ? std::max (1, frames) : 0;
}

void Reverberator::updateCoefficients() noexcept
{
    // Frozen combs recirculate without loss or damping, so the tail holds. Otherwise room values
    // from 0 to 1 give a feedback of 0.7 to 0.98, which stays below 1 and lets the tail decay.
    const bool frozen = freeze >= 0.5f;
    const float feedback = frozen ? 1.0f : room.load (std::memory_order_relaxed) * 0.28f + 0.7f;
    const float damping = frozen ? 0.0f : damp.load (std::memory_order_relaxed) * 0.4f;
    for (auto* side : {combsLeft, combsRight})
        for (int k = 0; k < 8; ++k)
        {
            side[k].feedback = feedback;
            side[k].damp1 = damping;
            side[k].damp2 = 1.0f - damping;
        }
}

void Reverberator::takePending (int n) noexcept
{
    if (sizeChanged.exchange (false, std::memory_order_acquire))
    {
        size = pendingSize.load (std::memory_order_relaxed);
        startLengthGlides();
    }
    if (cutoffsChanged.exchange (false, std::memory_order_acquire))
        designInputFilters();
    // Handled before a new freeze value, so that when both are waiting the glide to that value
    // starts from 0.
    if (unfreezeRequested.exchange (false, std::memory_order_acquire))
    {
        freezeGlide.jumpTo (0.0f);
        inputGain = kFixedGain;
    }
    if (freezeChanged.exchange (false, std::memory_order_acquire))
        freezeGlide.rampTo (pendingFreeze.load (std::memory_order_relaxed));

    // The glide moves by the whole call at once, so freeze switches only between calls. At 44100
    // Hz a glide from 0 to 1 takes about 4410 ticks; with 512-frame calls it passes 0.5 in the
    // fifth.
    for (int i = 0; i < n; ++i)
        freezeGlide.tick();
    if (freezeGlide.current != freeze)
    {
        freeze = freezeGlide.current;
        // While frozen, no new input enters the combs; with feedback at 1 it would pile up.
        inputGain = freeze >= 0.5f ? 0.0f : kFixedGain;
        dirty.store (true, std::memory_order_relaxed);
    }
    if (dirty.exchange (false, std::memory_order_acquire))
        updateCoefficients();
}

int32_t Reverberator::getCombDelay (int k, bool right) const noexcept
{
    const auto& comb = right ? combsRight[k] : combsLeft[k];
    int32_t d = comb.writeIndex - comb.readIndex;
    // The write index may already have wrapped while the read index has not; adding the capacity
    // undoes that.
    return d < 0 ? d + comb.capacity : d;
}

void Reverberator::processStereo (float* left, float* right, int n) noexcept
{
    takePending (n);
    n = std::min (n, monoCapacity > 0 ? monoCapacity : n);
    if (mono == nullptr)
        return;
    // The mix is taken before the outputs are written, because left and right are overwritten in
    // place below.
    for (int i = 0; i < n; ++i)
        mono[i] = (left[i] + right[i]) * inputGain;
    highPassFilter->process (0, mono, n);
    lowPassFilter->process (0, mono, n);

    const float dryLevel = dry.load (std::memory_order_relaxed);
    const float w1 = wet1.load (std::memory_order_relaxed);
    const float w2 = wet2.load (std::memory_order_relaxed);
    for (int i = 0; i < n; ++i)
    {
        const float u = mono[i];
        float sL = 0.0f, sR = 0.0f;
        for (int k = 0; k < 8; ++k)
        {
            // Ticked once per sample for both sides, so the right comb stays 23 samples longer
            // throughout a glide. The fraction is dropped, so the delay moves in whole samples.
            const auto d = static_cast<int32_t> (lengthGlides[k].tick());
            combsLeft[k].setDelay (d);
            combsRight[k].setDelay (d + kStereoSpread);
            sL += combsLeft[k].step (u);
            sR += combsRight[k].step (u);
        }
        float e = sL, h = sR;
        for (int a = 0; a < 4; ++a)
        {
            e = allpassLeft[a].step (e);
            h = allpassRight[a].step (h);
        }
        // Each side gets its own reverb through w1 and the opposite side's through w2.
        left[i] = left[i] * dryLevel + w1 * e + w2 * h;
        right[i] = right[i] * dryLevel + w1 * h + w2 * e;
    }
}

void Reverberator::processMono (float* samples, int n) noexcept
{
    if (dirty.exchange (false, std::memory_order_acquire))
        updateCoefficients();
    const float dryLevel = dry.load (std::memory_order_relaxed);
    const float w1 = wet1.load (std::memory_order_relaxed);
    for (int i = 0; i < n; ++i)
    {
        const float u = samples[i] * inputGain;
        float s = 0.0f;
        // Only the left side's lines run here, and wet1 alone scales the result. The step call
        // moves the read and write indices together, so each comb keeps its current delay.
        for (auto& comb : combsLeft)
            s += comb.step (u);
        for (auto& allpass : allpassLeft)
            s = allpass.step (s);
        samples[i] = samples[i] * dryLevel + w1 * s;
    }
}

} // namespace audio
