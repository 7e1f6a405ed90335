/*
 * Runs a stereo echo with two delay lines per side, one recording the input while the other is
 * heard. The prototype's create makes the working instances; setActive resets the ramps and swaps
 * the lines' roles, and parameterChanged stores values that process then ramps towards. Each frame
 * goes through the delay, the echo fade, the band-pass mix, the low-pass, the wet/dry mix and the
 * limiter, in that order. While the block is off, process must still be called for the echoes to
 * die away.
 */
#include "effects/DelayBlock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace xfx
{

namespace
{
    const DspParameterDesc kDelayTable[10] = {
        {2, 0, "Wet/Dry mix", 0.0f, 0.0f, 1.0f},
        {2, 0, "Wet/Dry mix", 0.0f, 0.0f, 1.0f},
        {3, 0, "Delay Time (ms)", 1020.0f, 0.0f, 12800.0f},
        {2, 0, "Feedback", 0.7f, 0.0f, 1.0f},
        {3, 0, "LP Freq (hz)", 400.0f, 100.0f, 14000.0f},
        {3, 0, "Q", 0.4f, 0.0f, 1.0f},
        {3, 0, "Delay Time Envelop (ms)", 25.0f, 25.0f, 5000.0f},
        {2, 0, "Band Pass Wet/Dry mix", 0.0f, 0.0f, 1.0f},
        {2, 0, "Band Pass Freq (hz)", 340.0f, 50.0f, 11250.0f},
        {3, 0, "Band Pass Q", 0.4f, 0.0f, 1.0f},
    };
    constexpr float kMaxDelayMs = 12800.0f;
} // namespace

const DspInstance& DelayBlock::prototype()
{
    static const DelayBlock instance;
    return instance;
}

const DspDescriptor& DelayBlock::descriptor()
{
    static const DspDescriptor type{1, "VodoRaziv", "Tamberl", &DelayBlock::prototype};
    return type;
}

DelayBlock::DelayBlock() : DspInstance (kDelayTable, 10) {}

DelayBlock::~DelayBlock()
{
    // Null for the static prototype, which never goes through create; other instances own their
    // low-pass.
    if (lowPass != nullptr)
        lowPass->destroy();
}

void DelayBlock::describe() const
{
    std::printf ("%s: %s\n", "VodoRaziv", "VodoRaziv v1.0");
}

DspInstance* DelayBlock::create (int32_t rate, int32_t channelCount, float beatsPerMinute) const
{
    auto* made = new DelayBlock();
    made->setUp (rate, channelCount, beatsPerMinute);
    const auto fs = static_cast<float> (static_cast<uint32_t> (rate));
    for (auto& pair : made->lines)
        for (auto& line : pair)
            line.allocate (fs);
    for (Ramp* ramp : {&made->delayTime, &made->wetDry, &made->echoFade, &made->bandPassMix})
    {
        ramp->setRate (fs);
        ramp->setDurationMs (50.0f);
    }
    // Replaces the 50 ms set in the loop above with the envelope parameter, 25 ms by default.
    made->delayTime.setDurationMs (made->getValue (6));
    made->limiter.update();
    made->designBandPass();
    made->lowPass =
        static_cast<LadderLowPass*> (LadderLowPass::prototype().create (rate, channelCount, beatsPerMinute));
    made->setLowPassActive (1);
    made->setLowPassActive (0);
    return made;
}

void DelayBlock::setLowPassActive (int32_t on)
{
    // Laid out in the low-pass's own parameter order: slot 0 takes this block's "Q" and slot 2 its
    // frequency, the same indices that parameterChanged forwards to.
    const float lowPassValues[6] = {getValue (5), 0.0f, getValue (4), 0.3f, 0.2f, 0.0f};
    lowPass->setActive (on, lowPassValues);
}

void DelayBlock::designBandPass() noexcept
{
    const double fs = static_cast<double> (static_cast<uint32_t> (sampleRate));
    for (auto& section : bandPass)
        section.setBandPass (getValue (8), getValue (9), fs);
}

void DelayBlock::setLineDelays (float ms) noexcept
{
    for (auto& pair : lines)
        for (auto& line : pair)
            line.setDelay (ms);
}

void DelayBlock::setLineFeedback (float value) noexcept
{
    for (auto& pair : lines)
        for (auto& line : pair)
            line.setFeedback (value);
}

void DelayBlock::setActive (int32_t on, const float* newValues)
{
    // New values are taken only on the change from off to on; a repeated switch-on ignores them.
    // The copy comes before setLowPassActive because that reads parameters 4 and 5.
    if (on != 0 && active == 0)
        copyValues (newValues);
    setLowPassActive (on);
    if (on == 0)
    {
        // Returns before the lines are cleared, so that their content can ring out in process.
        active = 0;
        return;
    }

    if (active == 0)
    {
        wetDry.jumpTo (0.0f);
        echoFade.jumpTo (1.0f);
        delayTime.setDurationMs (getValue (6));
        delayTime.jumpTo (getValue (2));
        bandPassMix.setDurationMs (getValue (6));
        bandPassMix.jumpTo (getValue (7));
        setLineDelays (getValue (2));
        setLineFeedback (getValue (3));
        lastTime = getValue (2);
        // The line that was recording becomes the one that is heard, and the other starts
        // recording.
        current = 1 - current;
        active = 1;
    }
    // Also reached when the block was already on, so a repeated switch-on clears the lines too.
    for (auto& pair : lines)
        for (auto& line : pair)
            line.clear();
    for (auto& section : bandPass)
        section.clearHistory();
}

void DelayBlock::parameterChanged (int32_t index, float value)
{
    if (index < 0 || index >= parameterCount)
        return;
    setValue (index, value);
    switch (index)
    {
    case 2:
        if (value > kMaxDelayMs)
            setValue (2, kMaxDelayMs);
        // Sending the same time again does not restart the echo fade; the jump itself is left to
        // process.
        if (value != lastTime)
            timeChanged = true;
        lastTime = value;
        break;
    case 3:
        setLineFeedback (value);
        break;
    case 4:
        lowPass->parameterChanged (2, value);
        break;
    case 5:
        lowPass->parameterChanged (0, value);
        break;
    case 6:
        setValue (6, 25.0f);
        break;
    case 8:
    case 9:
        designBandPass();
        break;
    default:
        break;
    }
}

void DelayBlock::process (float* samples, int32_t frames) noexcept
{
    const float mix = getValue (0);
    // Off, the mix is capped at 0.5, where the dry gain below is exactly 1. Without the cap a mix
    // of 1.0 would leave the dry signal silent while the echoes fade.
    wetDry.rampTo (active != 0 ? mix : std::min (mix, 0.5f));
    bandPassMix.rampTo (getValue (7));
    delayTime.setDurationMs (getValue (6));
    delayTime.rampTo (getValue (2));
    if (timeChanged)
    {
        // A new time is jumped to rather than glided to, and the echo is faded in again from 0 to
        // cover the jump.
        delayTime.jumpTo (getValue (2));
        echoFade.jumpTo (0.0f);
        echoFade.rampTo (1.0f);
        timeChanged = false;
    }

    const int stride = channels == 2 ? 2 : 1;
    const int recording = current;
    const int playing = 1 - current;
    for (int32_t i = 0; i < frames; ++i)
    {
        float* frame = samples + i * stride;
        const float xL = frame[0];
        const float xR = channels == 2 ? frame[1] : 0.0f;

        setLineDelays (delayTime.tick());

        float m = 2.0f * wetDry.tick();
        while (static_cast<int> (m) >= 3 || static_cast<int> (m) <= -1)
            m /= 100.0f;
        // Dry stays full up to the middle and wet is full from there on: a mix of 0.25 gives dry 1
        // and wet 0.5, and 0.75 gives dry 0.5 and wet 1.
        const float dryGain = m > 1.0f ? 2.0f - m : 1.0f;
        const float wetGain = std::min (m, 1.0f);

        // The recording lines are fed whether the block is on or off, and their output is dropped.
        lines[0][recording].step (xL);
        lines[1][recording].step (xR);
        // Off, the input is replaced by a value far too small to hear yet well above the denormal
        // float range.
        const float yL = lines[0][playing].step (active != 0 ? xL : 1e-18f);
        const float yR = lines[1][playing].step (active != 0 ? xR : 1e-18f);

        // Zero for the first half of the fade, then rising to 1: a fade of 0.75 gives 0.5. The
        // input fills whatever share the echo lacks.
        const float u = std::max (0.0f, 2.0f * echoFade.tick() - 1.0f);
        const float mL = u * yL + (1.0f - u) * xL;
        const float mR = u * yR + (1.0f - u) * xR;

        const auto bL = static_cast<float> (bandPass[0].step (mL));
        const auto bR = static_cast<float> (bandPass[1].step (mR));
        const float p = bandPassMix.tick();
        float filtered[2] = {mL * (1.0f - p) + bL * p, mR * (1.0f - p) + bR * p};
        lowPass->process (filtered, 1);

        float oL = filtered[0] * wetGain + xL * dryGain;
        // In mono the left filtered sample serves both limiter inputs, and xR is 0.
        float oR = filtered[channels == 2 ? 1 : 0] * wetGain + xR * dryGain;
        limiter.step (oL, oR);
        frame[0] = oL;
        if (channels == 2)
            frame[1] = oR;
    }
}

} // namespace xfx
