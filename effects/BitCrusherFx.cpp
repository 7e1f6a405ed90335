/*
 * Translates five normalised tweaks to and from the parameters of a crusher unit. The unit holds
 * the values in force: the read and text methods query it, and setEffectTweak writes to it before
 * it updates the stored tweak. The index cases of these three methods must agree, and each mapping
 * needs its inverse in the other direction.
 */
#include "effects/BitCrusherFx.h"

#include "effects/TweakTextFormat.h"

#include <array>
#include <cmath>

namespace fx
{

namespace
{
    constexpr std::array<int, 17> kBitCounts{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 16, 20, 24, 32};
    constexpr double kQMin = 0.1;
    constexpr double kQSpan = 39.9;
} // namespace

// The base class gets the unit to own; crusherUnit is a plain second pointer that keeps the
// concrete type.
BitCrusherFx::BitCrusherFx (audio::BitCrusherUnit* unitToOwn)
    : UnitFx ("BitCrusher", unitToOwn, nullptr), crusherUnit (unitToOwn)
{
    allocateTweaks (5);
}

int BitCrusherFx::bitsFor (double x) noexcept
{
    // Outside 0..1 (or not a number) the nearest end of the table.
    const double limited = x >= 0.0 ? juce::jmin (x, 1.0) : 0.0;
    // The position is cut down, not rounded: x = 0.7 gives 11.2, so entry 11, which is 12 bits.
    // The limit above keeps the index within 0..16.
    return kBitCounts[static_cast<size_t> (std::trunc (16.0 * limited))];
}

double BitCrusherFx::normalisedBits (int bits) noexcept
{
    for (size_t p = 0; p < kBitCounts.size(); ++p)
        if (kBitCounts[p] == bits)
            return static_cast<double> (p) / 16.0;
    // A position over 16 is exact in binary, so bitsFor returns the same count: 12 bits is entry
    // 11, or 0.6875, and 16 × 0.6875 is 11 again.
    return 0.0;
}

const TweakInfo& BitCrusherFx::getEffectTweakInfo (int index) const
{
    static const TweakInfo infos[5] = {{"Wet/Dry", 1, 0, 3, 0.5, 1},
                                       {"Filter resonance", 1, 0, 3, 0.5, 1},
                                       {"Filter gain", 1, 0, 3, 0.5, 1},
                                       {"Down-sampling freq", 1, 0, 3, 0.5, 1},
                                       {"Bit resolution", 1, 0, 3, 0.5, 1}};
    return infos[index];
}

const Tweak& BitCrusherFx::getEffectTweak (int index) const
{
    // The stored tweak is refreshed from the unit, so a resolution set as 0.7 reads back as
    // 0.6875, the position of its 12 bits.
    auto& tweak = tweakAt (index);
    switch (index)
    {
    case 0:
        tweak.setValue (crusherUnit->getMix());
        break;
    case 1:
        tweak.setValue ((crusherUnit->getFilterQ() - kQMin) / kQSpan);
        break;
    case 2:
        tweak.setValue (filterGainRange.toNormalised (crusherUnit->getFilterGain()));
        break;
    case 3:
        tweak.setValue (downSamplingRange.toNormalised (crusherUnit->getRate()));
        break;
    case 4:
        tweak.setValue (normalisedBits (crusherUnit->getBits()));
        break;
    default:
        break;
    }
    return tweak;
}

void BitCrusherFx::setEffectTweak (int index, const Tweak& value)
{
    const double x = value.getValue (0);
    switch (index)
    {
    case 0:
        crusherUnit->setMix (x);
        break;
    case 1:
        // 0..1 spans a Q of 0.1 to 40; 0.5 gives 20.05.
        crusherUnit->setFilterQ (kQMin + kQSpan * x);
        break;
    case 2:
        crusherUnit->setFilterGain (filterGainRange.fromNormalised (x));
        break;
    case 3:
        crusherUnit->setRate (downSamplingRange.fromNormalised (x));
        break;
    case 4:
        crusherUnit->setBits (bitsFor (x));
        break;
    default:
        break;
    }
    tweakAt (index).assign (value);
    // Comes last, so that a listener reading the effect finds the unit and the stored tweak
    // already updated.
    notifyTweakableChanged();
}

juce::String BitCrusherFx::getEffectTweakText (int index, int) const
{
    switch (index)
    {
    case 0:
        return TweakTextFormat::percent (crusherUnit->getMix());
    case 1:
        return TweakTextFormat::wholePercent ((crusherUnit->getFilterQ() - kQMin) / kQSpan);
    case 2:
        return filterGainRange.toText (crusherUnit->getFilterGain());
    case 3:
        return TweakTextFormat::hertz (crusherUnit->getRate());
    case 4:
        return TweakTextFormat::printInt ("%d", crusherUnit->getBits());
    default:
        return {};
    }
}

} // namespace fx
