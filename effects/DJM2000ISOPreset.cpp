/*
 * Sets up three parallel isolator bands and maps each band value to a gain that falls steeply near
 * the bottom.
 */
#include "effects/DJM2000ISOPreset.h"

namespace brio
{
namespace
{

    constexpr float kIsolatorFloor = 0.05f;
    constexpr float kMidQ = 0.155f;
    constexpr AsymmetricParameterMapping<float> kIsolatorMapping{0.0f, 2.0f, 1.0f};

    // The mid band keeps its Q in the cut-factor field as well.
    const EQAudioProcessorPreset::Band kIsolatorBands[EQAudioProcessorPreset::kNumBands] = {
        {0, 4, true, 250.0, 0.01f, 0.0f, kIsolatorFloor, kIsolatorMapping},
        {4, 8, true, 1200.0, kMidQ, kMidQ, kIsolatorFloor, kIsolatorMapping},
        {1, 4, true, 4800.0, 0.01f, 0.0f, kIsolatorFloor, kIsolatorMapping},
    };

} // namespace

DJM2000ISOPreset::DJM2000ISOPreset() : EQAudioProcessorPreset (kIsolatorBands, true, false, true) {}

void DJM2000ISOPreset::applyGain (int band, bool kill, float value)
{
    const float floor = minGain[band];
    // Above the floor the gain is the value itself. The cubic branch meets it at the floor without
    // a step: 0.05 gives 0.05, while 0.025 gives 0.00625. A kill overrides both.
    double g = value;
    if (kill)
        g = 0.0;
    else if (value <= floor)
        g = double (value * value * value / (floor * floor));

    bandDesc[band].gain = g;
    if (band == 1)
        bandDesc[band].q = double (kMidQ);
}

} // namespace brio
