/*
 * Filters audio through four one-pole stages in series, with the last stage's state fed back to
 * the input and a cubic bend after each stage. Parameter changes set the resonance and stage
 * weights directly, while the mix, saturation and cutoff glide are picked up by beginBlock. A
 * caller using processFrame directly must therefore call beginBlock first, as process does.
 */
#include "effects/LadderLowPass.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace xfx
{

namespace
{
    const DspParameterDesc kLadderTable[6] = {
        {2, 0, "Wet/Dry mix", 0.0f, 0.0f, 1.0f},  {2, 0, "Wet/Dry mix", 0.0f, 0.0f, 1.0f},
        {3, 0, "Freq", 400.0f, 100.0f, 14000.0f}, {3, 0, "Rez", 0.3f, 0.0f, 1.0f},
        {2, 0, "Sat Color", 0.2f, 0.0f, 1.0f},    {2, 0, "Sat Amount", 0.0f, 0.0f, 1.0f},
    };
    constexpr double kLadderPi = 3.14159265358979323846;
} // namespace

const DspInstance& LadderLowPass::prototype()
{
    static const LadderLowPass instance;
    return instance;
}

const DspDescriptor& LadderLowPass::descriptor()
{
    static const DspDescriptor type{1, "Vuzez LP24", "Tamberl", &LadderLowPass::prototype};
    return type;
}

LadderLowPass::LadderLowPass() : DspInstance (kLadderTable, 6) {}

void LadderLowPass::describe() const
{
    std::printf ("%s: %s\n", "Vuzez LP24", "HalVorn Vuzez LP24 Filter v1.0");
}

DspInstance* LadderLowPass::create (int32_t rate, int32_t channelCount, float beatsPerMinute) const
{
    auto* made = new LadderLowPass();
    made->setUp (rate, channelCount, beatsPerMinute);
    made->sampleRate = static_cast<double> (static_cast<uint32_t> (rate));
    made->wetDry.setRate (static_cast<float> (made->sampleRate));
    made->wetDry.setDurationMs (25.0f);
    made->cutoff.setRate (static_cast<float> (made->sampleRate));
    // The period enters the weights only through setCutoff, so a cutoff has to be set after this
    // for the new rate to count.
    for (auto& stage : made->stages)
        stage.period = 1.0 / made->sampleRate;
    return made;
}

void LadderLowPass::Stage::setCutoff (double hz) noexcept
{
    // The factor √3 puts each stage at half amplitude (-6 dB) at hz in the analogue model, so four
    // stages give -24 dB there. The two weights add up to 1, which keeps the gain at DC at 1. At
    // 400 Hz and 44100 Hz they are about 0.032 and 0.968.
    const double tau = std::sqrt (3.0) / (2.0 * kLadderPi * hz);
    inputWeight = period / (tau + period);
    feedbackWeight = tau / (tau + period);
}

double LadderLowPass::Stage::step (double x, int channel) noexcept
{
    state[channel] = feedbackWeight * state[channel] + x * gain * inputWeight;
    return state[channel];
}

void LadderLowPass::setStageCutoff (double hz) noexcept
{
    for (auto& stage : stages)
        stage.setCutoff (hz);
}

void LadderLowPass::setActive (int32_t on, const float* newValues)
{
    if (on == 0)
    {
        // Clearing both channels keeps the tail of the old sound out of the next activation.
        for (auto& stage : stages)
            stage.state[0] = stage.state[1] = 0.0;
        active = 0;
        return;
    }
    if (active != 0)
        return;

    copyValues (newValues);
    setStageCutoff (getValue (2));
    // Switching on restores Rez 0.3 and Sat Color 0.2, whatever was asked for them.
    setValue (3, 0.3f);
    setValue (4, 0.2f);
    // These match the restored values: 1.6 × 0.3 + 0.4 = 0.88 and (1 - 0.2) × 28.8 + 1.2 = 24.24.
    resonance = 0.88f;
    saturationSetting = saturation = 24.24f;
    // Jumping makes the first block start at the new mix and cutoff instead of gliding from stale
    // ones.
    wetDry.jumpTo (getValue (0));
    cutoff.jumpTo (getValue (2));
    active = 1;
}

void LadderLowPass::parameterChanged (int32_t index, float value)
{
    if (index < 0 || index >= parameterCount)
        return;
    setValue (index, value);
    if (index == 2)
    {
        cutoff.jumpTo (value);
        setStageCutoff (value);
    }
    else if (index == 3)
    {
        resonance = 1.6f * value + 0.4f;
    }
    else if (index == 4)
    {
        // Runs from 30 at 0 down to 1.2 at 1, and a smaller u bends harder. The audio uses it from
        // the next beginBlock on.
        saturationSetting = (1.0f - value) * 28.8f + 1.2f;
    }
}

double LadderLowPass::saturate (double y, double c, float u) noexcept
{
    const auto narrow = static_cast<float> (y);
    // For y = 1 and u = 24.24 the cubic gives about 0.959; c then blends between y and that, so c
    // = 0 leaves y unchanged.
    const float cubic = narrow - narrow * narrow * narrow / u;
    return y * (1.0 - c) + static_cast<double> (cubic) * c;
}

void LadderLowPass::beginBlock (int32_t frames) noexcept
{
    wetDry.rampTo (getValue (0));
    cutoff.setDurationSteps (frames);
    // The target has to be read here, because processFrame overwrites parameter 2 with the gliding
    // value.
    cutoff.rampTo (getValue (2));
    amount = getValue (5);
    saturation = std::clamp (saturationSetting, 1.0f, 30.0f);
}

float LadderLowPass::ladder (float x, int channel) noexcept
{
    const double k = resonance;
    const double xc = std::clamp (static_cast<double> (x), -1.0, 1.0);
    // The feedback is the fourth stage's state from the previous frame. With k = 0.88 the
    // difference is multiplied by 4.12 × 0.88, about 3.63, and the clamp bounds what enters the
    // first stage.
    const double t = std::clamp ((5.0 - k) * ((xc - stages[3].state[channel]) * k), -1.0, 1.0);
    double y = stages[0].step (t, channel);
    y = stages[1].step (saturate (y, amount, saturation), channel);
    y = stages[2].step (saturate (y, amount, saturation), channel);
    y = stages[3].step (saturate (y, amount, saturation), channel);
    const double wet = saturate (y, amount, saturation);
    const double e = wetDry.tick();
    return static_cast<float> (wet * e + static_cast<double> (x) * (1.0 - e));
}

void LadderLowPass::processFrame (float* frame) noexcept
{
    const float f = cutoff.tick();
    // The stage weights are recomputed only on frames where the cutoff has moved.
    if (f != getValue (2))
    {
        setValue (2, f);
        setStageCutoff (f);
    }
    frame[0] = ladder (frame[0], 0);
    if (channels == 2)
        frame[1] = ladder (frame[1], 1);
}

void LadderLowPass::process (float* samples, int32_t frames) noexcept
{
    beginBlock (frames);
    const int stride = channels == 2 ? 2 : 1;
    for (int32_t i = 0; i < frames; ++i)
        processFrame (samples + i * stride);
}

} // namespace xfx
