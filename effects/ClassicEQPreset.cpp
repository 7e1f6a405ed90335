/*
 * Supplies the band table of a three-band equaliser and squares each band value into a gain.
 */
#include "effects/ClassicEQPreset.h"

namespace brio
{
namespace
{

    constexpr float kClassicQ = 0.9999f;

    const EQAudioProcessorPreset::Band kClassicBands[EQAudioProcessorPreset::kNumBands] = {
        {6, 2, false, 200.0, kClassicQ, kClassicQ, 0.1f, {0.0f, 1.4f, 1.0f}},
        {5, 2, false, 2000.0, kClassicQ, kClassicQ, 0.1f, {0.0f, 2.0f, 1.0f}},
        {7, 2, false, 5000.0, kClassicQ, kClassicQ, 0.1f, {0.0f, 2.0f, 1.0f}},
    };

} // namespace

ClassicEQPreset::ClassicEQPreset() : EQAudioProcessorPreset (kClassicBands, false, false, false) {}

void ClassicEQPreset::applyGain (int band, bool kill, float value)
{
    const float floor = minGain[band];
    // The floor is squared too: a floor of 0.1 gives a killed band 0.01, while a value of 1.4
    // gives 1.96.
    bandDesc[band].gain = value > floor && !kill ? double (value * value) : double (floor * floor);
}

} // namespace brio
