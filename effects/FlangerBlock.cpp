/*
 * Adds a short delayed copy with feedback to the signal and moves its delay time with an LFO.
 * create builds a working instance; setActive and parameterChanged store settings and fit delay
 * and sweep to each other; process reads them for each block and smooths them with ramps. The LFOs
 * share one clock in ms, which process advances by one sample period per frame.
 */
#include "effects/FlangerBlock.h"

#include <cmath>
#include <cstdio>

namespace xfx
{

namespace
{
    const DspParameterDesc kFlangerTable[8] = {
        {2, 0, "Level", 0.0f, 0.0f, 1.0f},           {2, 0, "Wet/Dry mix", 0.0f, 0.0f, 1.0f},
        {3, 0, "Delay (ms)", 5.0f, 1.0f, 15.0f},     {2, 0, "Sweep delay", 5.0f, 1.0f, 15.0f},
        {2, 0, "Feedback (%)", 70.0f, 0.0f, 100.0f}, {7, 0, "LFO", 1.0f, 1.0f, 5.0f},
        {7, 0, "Depth (%)", 1.0f, 0.0f, 1.0f},       {2, 0, "Speed", 5000.0f, 50.0f, 10000.0f},
    };
} // namespace

const DspInstance& FlangerBlock::prototype()
{
    static const FlangerBlock instance;
    return instance;
}

const DspDescriptor& FlangerBlock::descriptor()
{
    static const DspDescriptor type{1, "Flanger", "Tamberl", &FlangerBlock::prototype};
    return type;
}

FlangerBlock::FlangerBlock() : DspInstance (kFlangerTable, 8) {}

void FlangerBlock::describe() const
{
    std::printf ("%s: %s\n", "Flanger", "Flanger v1.0");
}

DspInstance* FlangerBlock::create (int32_t rate, int32_t channelCount, float beatsPerMinute) const
{
    auto* made = new FlangerBlock();
    made->setUp (rate, channelCount, beatsPerMinute);
    // Each instance draws its random sweep from a sequence of its own, seeded with the time.
    made->random.generator.source.seedWithTime();
    const auto fs = static_cast<float> (static_cast<uint32_t> (rate));
    made->delay.allocate (fs);
    for (Ramp* ramp : {&made->delayTime, &made->level, &made->feedbackRamp, &made->speed})
    {
        ramp->setRate (fs);
        ramp->setDurationMs (10.0f);
    }
    return made;
}

// Shrinks the sweep so that the lowest delay, the delay minus half the sweep, is not below one
// sample period p. At 50000 Hz p is 0.02 ms: a delay of 5 with a sweep of 15 would reach -2.5, so
// the sweep becomes 2 * (5 - 0.02) = 9.96.
void FlangerBlock::limitSweep() noexcept
{
    const float p = 1000.0f / static_cast<float> (static_cast<uint32_t> (sampleRate));
    if (getValue (2) - getValue (3) / 2.0f < p)
        setValue (3, 2.0f * (getValue (2) - p));
}

void FlangerBlock::setActive (int32_t on, const float* newValues)
{
    if (on == 0)
    {
        active = 0;
        feedbackRamp.jumpTo (0.0f);
        return;
    }
    if (active != 0)
        return;
    copyValues (newValues);
    delayTime.jumpTo (getValue (2));
    delay.setDelay (getValue (2));
    delay.setFeedback (getValue (4) / 100.0f);
    sine.reset (now);
    triangle.reset (now);
    sawtooth.reset (now);
    square.reset (now);
    random.reset (now);
    // The copied delay and sweep may not fit each other, so the sweep is limited before the first
    // active block.
    limitSweep();
    active = 1;
}

void FlangerBlock::parameterChanged (int32_t index, float value)
{
    if (index < 0 || index >= parameterCount)
        return;
    setValue (index, value);
    if (index == 2)
    {
        delay.setDelay (value > 1001.0f ? 0.0f : value);
        limitSweep();
    }
    else if (index == 3)
    {
        // Here the sweep was moved, so the delay gives way instead: at 50000 Hz, with a delay of 5
        // and a new sweep of 15, the delay becomes 7.5 + 0.02 = 7.52 ms.
        const float p = 1000.0f / static_cast<float> (static_cast<uint32_t> (sampleRate));
        if (getValue (2) - getValue (3) / 2.0f < p)
            setValue (2, getValue (3) / 2.0f + p);
        delay.setDelay (getValue (2));
    }
    else if (index == 7)
    {
        speed.rampTo (value);
    }
}

float FlangerBlock::sweep() noexcept
{
    switch (static_cast<int> (getValue (5)))
    {
    case 1:
        return sine.value (now);
    case 2:
        return triangle.value (now);
    case 3:
        return sawtooth.value (now);
    case 4:
        return square.value (now);
    case 5:
        return random.value (now);
    default:
        return 0.0f;
    }
}

void FlangerBlock::process (float* samples, int32_t frames) noexcept
{
    // An inactive block still runs, with its level heading to 0, so the delayed part fades out
    // instead of being cut.
    level.rampTo (active != 0 ? getValue (0) : 0.0f);
    feedbackRamp.rampTo (active != 0 ? getValue (4) / 100.0f : 0.0f);
    delayTime.setDurationSteps (frames);
    delayTime.rampTo (getValue (2));

    const double msPerSample = 1000.0 / static_cast<double> (static_cast<uint32_t> (sampleRate));
    const int stride = channels == 2 ? 2 : 1;
    const float depth = getValue (6);
    const float halfSweep = getValue (3) / 2.0f;
    for (int32_t i = 0; i < frames; ++i)
    {
        const float s = sweep();
        // The speed is a period in ms: 5000 gives 0.2 Hz. All five LFOs get it, so one selected
        // later already has the current rate.
        const double hz = 1000.0 / static_cast<double> (speed.tick());
        random.setFrequency (hz, now);
        sine.setFrequency (hz, now);
        triangle.setFrequency (hz, now);
        sawtooth.setFrequency (hz, now);
        square.setFrequency (hz, now);

        const float d = delayTime.tick();
        delay.setFeedback (feedbackRamp.tick());
        // Maps an LFO value of 0..1 to -1..1 around the delay: with a delay of 5, a sweep of 4 and
        // a depth of 1, the time moves between 3 and 7 ms.
        delay.setDelay ((2.0f * s - 1.0f) * depth * halfSweep + d);

        float* frame = samples + i * stride;
        const float left = delay.step (0, frame[0]);
        const float right = channels == 2 ? delay.step (1, frame[1]) : 0.0f;
        const float e = level.tick();
        frame[0] = frame[0] + e * left;
        if (channels == 2)
            frame[1] = frame[1] + e * right;
        now += msPerSample;
    }
}

} // namespace xfx
