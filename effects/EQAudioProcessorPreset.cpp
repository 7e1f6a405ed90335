/*
 * Turns a preset's band table into filter descriptors and keeps the kill state that the filter
 * banks read. Gains arrive through setBandGain, which notes a switch change and then runs the
 * derived preset's applyGain. While processing, a bank asks isBandKilled and isKillChanged, and
 * calls clearKillChanged once it has faded the band.
 */
#include "effects/EQAudioProcessorPreset.h"

#include "effects/ClassicEQPreset.h"
#include "effects/DJM2000EQISOPreset.h"
#include "effects/DJM2000EQPreset.h"
#include "effects/DJM2000ISOPreset.h"

namespace brio
{

EQAudioProcessorPreset::EQAudioProcessorPreset (const Band (&bands)[kNumBands], bool isParallelPreset,
                                                bool usesKillFilterBank, bool tracksKillSwitch)
    : parallel (isParallelPreset), killFilters (usesKillFilterBank), tracksKill (tracksKillSwitch)
{
    for (int b = 0; b < kNumBands; ++b)
    {
        const auto& band = bands[b];
        auto& d = bandDesc[b];
        d.type = band.type;
        d.sampleRate = 44100.0;
        d.order = band.order;
        d.biquadForm = band.biquadForm;
        d.frequency = band.frequency;
        d.q = band.q;
        d.gain = 1.0;

        frequency[b] = band.frequency;
        qOrBoostFactor[b] = band.q;
        cutFactor[b] = band.cutFactor;
        minGain[b] = band.minGain;
        mapping[b] = band.mapping;
    }
}

void EQAudioProcessorPreset::setBandGain (int band, bool kill, float value)
{
    if (tracksKill)
    {
        // The comparison must come before the store, or a toggle would never show. Presets that
        // don't track kills leave both arrays false.
        killChanged[band] = kill != killState[band];
        killState[band] = kill;
    }
    applyGain (band, kill, value);
}

bool EQAudioProcessorPreset::isBandKilled (int band) const noexcept
{
    if (band < 0 || band >= kNumBands)
        return false;

    // The comparison is exact, so minGain is widened from float just as stored: 0.1f widened to
    // double is not equal to the double 0.1.
    return parallel ? bandDesc[band].gain == 0.0 : bandDesc[band].gain == double (minGain[band]);
}

brx::IIRPeakingDesc* EQAudioProcessorPreset::getBandDescriptor (int band) noexcept
{
    return band >= 0 && band < kNumBands ? &bandDesc[band] : nullptr;
}

bool EQAudioProcessorPreset::isKillChanged (int band) const noexcept
{
    return band >= 0 && band < kNumBands && killChanged[band];
}

void EQAudioProcessorPreset::clearKillChanged (int band) noexcept
{
    if (band >= 0 && band < kNumBands)
        killChanged[band] = false;
}

void EQAudioProcessorPreset::setSampleRate (double rate) noexcept
{
    // Stores the rate only; coefficients must be computed afterwards for it to be heard.
    for (auto& d : bandDesc)
        d.sampleRate = rate;
}

EQAudioProcessorPreset* EQAudioProcessorPreset::createPreset (int type)
{
    switch (type)
    {
    case 1:
        return new DJM2000EQPreset();
    case 2:
        return new DJM2000EQISOPreset();
    case 3:
        return new DJM2000ISOPreset();
    default:
        // An unknown type such as 7 still yields a usable preset, though getPresetName gives it an
        // empty name. The caller owns the result.
        return new ClassicEQPreset();
    }
}

juce::String EQAudioProcessorPreset::getPresetName (int type)
{
    switch (type)
    {
    case 0:
        return "HV classic";
    case 1:
        return "DJM";
    case 2:
        return "DJM EQ + ISO KILLS";
    case 3:
        return "ISOLATOR";
    default:
        return {};
    }
}

} // namespace brio
