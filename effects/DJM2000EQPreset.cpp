/*
 * Sets up three peak bands whose Q is worked out again from the gain on each change, with separate
 * factors for boost and cut.
 */
#include "effects/DJM2000EQPreset.h"

#include <cmath>

namespace brio
{
namespace
{

    constexpr float kDjmFloor = 0.0501f;
    constexpr AsymmetricParameterMapping<float> kDjmMapping{kDjmFloor, 2.0f, 1.0f};

    // The Q fields hold the boost factors; the cut factors follow.
    const EQAudioProcessorPreset::Band kDjmBands[EQAudioProcessorPreset::kNumBands] = {
        {5, 2, false, 70.0, 0.0193f, -0.0143f, kDjmFloor, kDjmMapping},
        {5, 2, false, 1000.0, 0.0241f, -0.02f, kDjmFloor, kDjmMapping},
        {5, 2, false, 12000.0, 0.0267f, -0.014f, kDjmFloor, kDjmMapping},
    };

} // namespace

DJM2000EQPreset::DJM2000EQPreset() : DJM2000EQPreset (false, false) {}

DJM2000EQPreset::DJM2000EQPreset (bool usesKillFilterBank, bool tracksKillSwitch)
    : EQAudioProcessorPreset (kDjmBands, false, usesKillFilterBank, tracksKillSwitch)
{
    for (auto& d : bandDesc)
        d.q = 1.0; // the Q at unity gain
}

void DJM2000EQPreset::applyGain (int band, bool kill, float value)
{
    const float floor = minGain[band];
    const double g = value > floor && !kill ? double (value) : double (floor);
    auto& d = bandDesc[band];
    d.gain = g;

    // At unity the decibel value is 0 and the product would give a Q of 0, so this case is set
    // apart. In the 70 Hz band a gain of 2 gives 6.02 × 0.0193 = 0.116; a cut has negative
    // decibels and a negative factor, so Q stays positive.
    if (g == 1.0)
        d.q = 1.0;
    else
        d.q = 20.0 * std::log10 (g) * double (g > 1.0 ? qOrBoostFactor[band] : cutFactor[band]);
}

} // namespace brio
