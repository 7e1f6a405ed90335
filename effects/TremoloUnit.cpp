/*
 * Applies a low-frequency oscillator to the gain of all channels, in chunks of up to 32 frames.
 * Setters only store atomics and raise a flag; process consumes the flag at a chunk's start and
 * passes the rate to the selected shape's oscillator. A running clock in milliseconds drives the
 * oscillators, and the last gain is carried across chunks and blocks so that ramps join. prepare
 * must supply a sample rate before process does anything.
 */
#include "effects/TremoloUnit.h"

#include "dsp/VectorKernels.h"

namespace audio
{

TremoloUnit::TremoloUnit (int32_t channels) : BusUnit (channels)
{
    // The LFO runs at the rate the unit reports from the start.
    applyRate();
}

void TremoloUnit::setShape (int newShape) noexcept
{
    shape.store (juce::jlimit (0, 3, newShape), std::memory_order_relaxed);
    // A shape change raises the flag too, since each shape has its own oscillator, which keeps its
    // old frequency until the rate is applied to it. The release store pairs with the acquire in
    // process, making the new shape visible there.
    rateChanged.store (true, std::memory_order_release);
}

void TremoloUnit::setRate (double hz) noexcept
{
    rate.store (hz, std::memory_order_relaxed);
    rateChanged.store (true, std::memory_order_release);
}

void TremoloUnit::applyRate() noexcept
{
    const double hz = rate.load (std::memory_order_relaxed);
    switch (shape.load (std::memory_order_relaxed))
    {
    case 0:
        lfos.square.setFrequency (hz, lfos.now);
        break;
    case 1:
        lfos.sine.setFrequency (hz, lfos.now);
        break;
    case 2:
        lfos.triangle.setFrequency (hz, lfos.now);
        break;
    default:
        lfos.sawtooth.setFrequency (hz, lfos.now);
        break;
    }
}

double TremoloUnit::valueAt (int forShape) noexcept
{
    switch (forShape)
    {
    case 0:
        return lfos.square.value (lfos.now);
    case 1:
        return lfos.sine.value (lfos.now);
    case 2:
        return lfos.triangle.value (lfos.now);
    default:
        return lfos.sawtooth.value (lfos.now);
    }
}

double TremoloUnit::getLfoFrequency (int forShape) const noexcept
{
    switch (forShape)
    {
    case 0:
        return lfos.square.frequency;
    case 1:
        return lfos.sine.frequency;
    case 2:
        return lfos.triangle.frequency;
    default:
        return lfos.sawtooth.frequency;
    }
}

void TremoloUnit::prepare (const ProcessSetup& setup)
{
    lfos.sampleRate = setup.sampleRate;
    lfos.now = 0.0;
    lfos.lastGain = 1.0;
}

void TremoloUnit::release()
{
    // A zero sample rate makes process return early until the next prepare.
    lfos.sampleRate = 0.0;
    lfos.now = 0.0;
    lfos.lastGain = 1.0;
}

int TremoloUnit::process (juce::AudioBuffer<float>& block)
{
    if (!(lfos.sampleRate > 0.0))
        return 0;
    const int n = block.getNumSamples();
    const int channels = block.getNumChannels();
    const bool clear = block.hasBeenCleared();
    const double d = depth.load (std::memory_order_relaxed);
    const bool invert = inverted.load (std::memory_order_relaxed);
    const int selected = shape.load (std::memory_order_relaxed);

    for (int start = 0; start < n; start += 32)
    {
        if (rateChanged.exchange (false, std::memory_order_acquire))
            applyRate();
        const int f = juce::jmin (32, n - start);
        // The clock advances before the oscillator is read, so the value belongs to the chunk's
        // end. At 48,000 Hz, 32 frames add about 0.667 ms.
        lfos.now += f * 1000.0 / lfos.sampleRate;
        double v = valueAt (selected);
        if (invert)
            v = 1.0 - v;
        // With v from 0 to 1 the gain runs from 1 - d to 1: depth 0.5 swings between 0.5 and 1,
        // and depth 0 leaves the signal unchanged.
        const double g = 1.0 - d + v * d;
        const auto last = static_cast<float> (lfos.lastGain);
        const auto gain = static_cast<float> (g);
        // Silence needs no gain, and getWritePointer would drop the buffer's cleared mark. The
        // clock and last gain still move on.
        if (!clear)
        {
            for (int c = 0; c < channels; ++c)
            {
                float* samples = block.getWritePointer (c) + start;
                if (last != gain)
                {
                    // The ramp stops one step short of the target, which the next chunk starts
                    // from: from 1 to 0.5 over 32 frames, the last sample gets 0.515625.
                    const float step = (gain - last) / static_cast<float> (f);
                    for (int j = 0; j < f; ++j)
                        samples[j] *= last + static_cast<float> (j) * step;
                }
                else if (gain == 0.0f)
                {
                    brx::zero32f (samples, static_cast<size_t> (f));
                }
                else if (gain != 1.0f)
                {
                    brx::multiplyByConstant32f (samples, gain, static_cast<size_t> (f));
                }
            }
        }
        lfos.lastGain = g;
    }
    return 0;
}

} // namespace audio
