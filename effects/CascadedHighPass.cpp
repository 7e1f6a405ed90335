/*
 * Filters mono or interleaved stereo through a chain of second-order high-pass sections whose
 * cutoff glides frame by frame. The descriptor leads to a static prototype, whose create makes the
 * working instances. setActive must switch an instance on before process does anything; it loads
 * the values and designs the sections. Later changes to mix and frequency are picked up by process
 * through ramps, while the other parameters in use redesign the sections at once.
 */
#include "effects/CascadedHighPass.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace xfx
{

namespace
{
    const DspParameterDesc kHighPassTable[6] = {
        {2, 0, "Wet/Dry mix", 0.0f, 0.0f, 0.0f}, {0, 0, "", 0.0f, 0.0f, 0.0f},
        {1, 0, "Freq", 65.0f, 35.0f, 8000.0f},   {3, 0, "Rez", 0.5f, 0.1f, 1.0f},
        {1, 0, "Stages", 4.0f, 1.0f, 10.0f},     {2, 0, "Spread", 0.0f, 0.0f, 50.0f},
    };
    constexpr double kHighPassPi = 3.14159265358979323846;
} // namespace

const DspInstance& CascadedHighPass::prototype()
{
    static const CascadedHighPass instance;
    return instance;
}

const DspDescriptor& CascadedHighPass::descriptor()
{
    static const DspDescriptor type{1, "Hipass -120dB", "Tamberl", &CascadedHighPass::prototype};
    return type;
}

CascadedHighPass::CascadedHighPass() : DspInstance (kHighPassTable, 6) {}

void CascadedHighPass::describe() const
{
    std::printf ("%s: %s\n", "Duzoru120", "HalVorn Duzoru120 Filter v1.0");
}

DspInstance* CascadedHighPass::create (int32_t rate, int32_t channelCount, float beatsPerMinute) const
{
    auto* made = new CascadedHighPass();
    made->setUp (rate, channelCount, beatsPerMinute);
    made->sampleRate = static_cast<double> (static_cast<uint32_t> (rate));
    made->wetDry.setRate (static_cast<float> (made->sampleRate));
    made->wetDry.setDurationMs (35.0f);
    made->cutoff.setRate (static_cast<float> (made->sampleRate));
    return made;
}

void CascadedHighPass::setStageCount (float value) noexcept
{
    // Counts the sections can hold: 1 to 10 (not a number gives 1).
    const float limited = value >= 1.0f ? std::min (value, static_cast<float> (kMaxStages)) : 1.0f;
    stageCount = static_cast<int> (limited);
}

void CascadedHighPass::design (double frequency) noexcept
{
    const double spread = getValue (5);
    // More stages get a lower Q each: at a "Rez" of 0.5, 4 stages have 1.5 and 10 have 0.6.
    q = (12.0 / stageCount) * static_cast<double> (getValue (3));
    const double d = spread * 0.01 * frequency / stageCount;
    // An odd count starts at 0, which leaves the first section on the nominal frequency; an even
    // count places every section off it.
    int h = stageCount % 2 == 0 ? 1 : 0;
    for (int i = 0; i < stageCount; ++i, ++h)
    {
        double f = frequency;
        // Sections alternate above and below at growing distance. With 4 stages, spread 50 and
        // 1000 Hz, d is 125 and the cutoffs are 1125, 750, 1375 and 500 Hz.
        if (spread != 0.0)
            f = std::clamp (frequency + (i % 2 == 0 ? 1.0 : -1.0) * h * d, 35.0, 8000.0);
        auto& s = sections[i];
        s.frequency = f;
        const double w0 = 2.0 * kHighPassPi * f / sampleRate;
        // A Q of 0 would divide by zero, so alpha is then 0.
        const double alpha = q == 0.0 ? 0.0 : std::sin (w0) / (2.0 * q);
        const double cosW = std::cos (w0);
        const double a0 = 1.0 + alpha;
        // Coefficients are divided by a0 here, so step needs no division. The sections' history is
        // left alone, which lets the cutoff move while sound runs.
        s.b0 = s.b2 = (1.0 + cosW) / 2.0 / a0;
        s.b1 = -(1.0 + cosW) / a0;
        s.a1 = -2.0 * cosW / a0;
        s.a2 = (1.0 - alpha) / a0;
    }
}

void CascadedHighPass::setActive (int32_t on, const float* newValues)
{
    if (on == 0)
    {
        // Clears history as well as coefficients, so no old signal rings on after the next
        // activation.
        for (auto& s : sections)
            s = Section();
        active = 0;
        return;
    }
    if (active != 0)
        return;
    // The values go in first, because the stage count, the ramps and the design below read them.
    // The ramps jump, so activation starts without a glide.
    copyValues (newValues);
    setStageCount (getValue (4));
    wetDry.jumpTo (getValue (0));
    cutoff.jumpTo (getValue (2));
    glideFrequency = getValue (2);
    design (glideFrequency);
    active = 1;
}

void CascadedHighPass::parameterChanged (int32_t index, float value)
{
    if (index < 0 || index >= parameterCount)
        return;
    setValue (index, value);
    if (index == 4)
        setStageCount (value);
    // Uses the glide's present frequency, not the "Freq" target, so a redesign does not skip ahead
    // of the ramp. While inactive, the design waits for setActive.
    if (index >= 3 && index <= 5 && active != 0)
        design (glideFrequency);
}

double CascadedHighPass::Section::step (double x, int channel) noexcept
{
    const double y = b0 * x + b1 * x1[channel] + b2 * x2[channel] - a1 * y1[channel] - a2 * y2[channel];
    // The older sample must move on before the newer one replaces it, for inputs and outputs
    // alike.
    x2[channel] = x1[channel];
    x1[channel] = x;
    y2[channel] = y1[channel];
    y1[channel] = y;
    return y;
}

float CascadedHighPass::run (float x, int channel, float e) noexcept
{
    double y = x;
    for (int i = 0; i < stageCount; ++i)
        y = sections[i].step (y, channel);
    // At e = 0 the input comes out unchanged, yet the sections have still run, so their history is
    // current when the mix rises.
    return static_cast<float> (y * e + static_cast<double> (x) * (1.0 - e));
}

void CascadedHighPass::process (float* samples, int32_t frames) noexcept
{
    if (active == 0)
        return;

    wetDry.rampTo (getValue (0));
    // The glide is given the block's length in steps, one for each tick below.
    cutoff.setDurationSteps (frames);
    cutoff.rampTo (getValue (2));
    const int stride = channels == 2 ? 2 : 1;
    for (int32_t i = 0; i < frames; ++i)
    {
        // The glide's frequency lives here: the "Freq" value stays the target that was asked for.
        const float f = cutoff.tick();
        // A redesign costs a sine and cosine per section, so it is skipped while the cutoff rests.
        if (f != glideFrequency)
        {
            glideFrequency = f;
            design (f);
        }
        float* frame = samples + i * stride;
        // Both ramps tick once per frame, not per channel, so left and right share the same cutoff
        // and mix.
        const float e = wetDry.tick();
        frame[0] = run (frame[0], 0, e);
        if (channels == 2)
            frame[1] = run (frame[1], 1, e);
    }
}

} // namespace xfx
