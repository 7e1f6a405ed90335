/*
 * Checks an oscillator that takes time in milliseconds and frequency in Hz, and whose generators
 * turn a cycle position from 0 up to 1 into a value.
 */
#include "effects/Lfo.h"

#include <gtest/gtest.h>

namespace lfo_test
{

using SineLfo = xfx::Lfo<double, xfx::SineLfoGenerator<double>>;

TEST (Lfo, FrequencyZeroHoldsTheStoredPhase)
{
    SineLfo lfo;
    EXPECT_EQ (lfo.value (0.0), 0.0f);
    EXPECT_EQ (lfo.value (12345.0), 0.0f);
    lfo.phase = 0.5;
    // The sine runs between 0 and 1, not −1 and 1: it is 0 at the start of the cycle and 1 at the
    // middle.
    EXPECT_EQ (lfo.value (99.0), 1.0f);
}

TEST (Lfo, AFrequencyChangeKeepsTheWaveformContinuous)
{
    SineLfo lfo;
    lfo.frequency = 1.0;
    lfo.reset (0.0);
    lfo.setFrequency (2.0, 250.0);
    EXPECT_DOUBLE_EQ (lfo.phase, 0.5);
    EXPECT_EQ (lfo.startTime, 250.0);
    EXPECT_DOUBLE_EQ (lfo.position (500.0), 0.0); // half a cycle later at 2 Hz: the cycle wraps
}

TEST (Lfo, WaveformsFollowTheirShapes)
{
    xfx::Lfo<double, xfx::SquareLfoGenerator<double>> square;
    square.setFrequency (1.0, 0.0);
    square.reset (0.0);
    // At 1 Hz a cycle lasts 1000 ms, so the step comes at exactly 500 ms, and that instant already
    // belongs to the high half.
    EXPECT_EQ (square.value (0.0), 0.0f);
    EXPECT_EQ (square.value (499.0), 0.0f);
    EXPECT_EQ (square.value (500.0), 1.0f);
    EXPECT_EQ (square.value (999.0), 1.0f);

    xfx::TriangleLfoGenerator<double> triangle;
    xfx::SawtoothLfoGenerator<double> sawtooth;
    // The triangle peaks at the middle: 2 × 0.25 and 2 × (1 − 0.75) both give 0.5.
    EXPECT_EQ (triangle.generate (0.25), 0.5);
    EXPECT_EQ (triangle.generate (0.75), 0.5);
    EXPECT_EQ (sawtooth.generate (0.3), 0.3);
}

TEST (Lfo, RandomDrawsOneValuePerCycleWhenThePhasePassesTheMiddle)
{
    xfx::Lfo<double, xfx::RandomLfoGenerator<double>> random;
    random.generator.source.seed (7);
    // A twin source with the same seed predicts each draw. It advances once per cycle, so an extra
    // draw at 590 or 900 ms would make the second comparison fail.
    xfx::LfoRandomSource reference;
    reference.seed (7);
    random.setFrequency (1.0, 0.0);
    random.reset (0.0);

    // Position 0.4 is before the middle, so nothing has been drawn yet and the initial 0 is held.
    EXPECT_EQ (random.value (400.0), 0.0f);
    const float first = random.value (550.0);
    EXPECT_EQ (first, static_cast<float> (static_cast<double> (reference.next() % 1000) / 1000.0));
    EXPECT_EQ (random.value (590.0), first); // still in the window: held
    EXPECT_EQ (random.value (900.0), first);
    const float second = random.value (1520.0);
    EXPECT_EQ (second, static_cast<float> (static_cast<double> (reference.next() % 1000) / 1000.0));
}

} // namespace lfo_test
