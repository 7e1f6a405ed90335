/*
 * Checks how the EQ presets turn knob positions into gains and gains into band descriptors. A
 * normalised knob is mapped to a value, a gain setter stores the result in a band's descriptor,
 * and the kill state is updated on the same call. Each preset has its own law, so the expected
 * numbers are worked out per type.
 */
#include "effects/EQAudioProcessorPreset.h"

#include "dsp/tests/support/SelectedBackend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{

std::unique_ptr<brio::EQAudioProcessorPreset> presetOf (int type)
{
    // The factory returns a raw pointer that the caller owns, so it is wrapped at once.
    return std::unique_ptr<brio::EQAudioProcessorPreset> (brio::EQAudioProcessorPreset::createPreset (type));
}

} // namespace

TEST (EQAudioProcessorPreset, TheMiddleKnobIsUnityEverywhereAndTheEndsAreTheMappingsEnds)
{
    for (int type = 0; type < brio::EQAudioProcessorPreset::getNumPresets(); ++type)
    {
        SCOPED_TRACE (type);
        auto p = presetOf (type);
        EXPECT_EQ (p->lowToValue (0.5f), 1.0f);
        EXPECT_EQ (p->midToValue (0.5f), 1.0f);
        EXPECT_EQ (p->highToValue (0.5f), 1.0f);
        EXPECT_EQ (p->highToValue (1.0f), 2.0f);
        EXPECT_FLOAT_EQ (p->midToNormalised (p->midToValue (0.3f)), 0.3f);
    }
    EXPECT_FLOAT_EQ (presetOf (0)->lowToValue (1.0f), 1.4f);
    EXPECT_FLOAT_EQ (presetOf (1)->lowToValue (0.0f), 0.0501f);
}

TEST (EQAudioProcessorPreset, EachPresetsGainLawAndQ)
{
    auto classic = presetOf (0);
    classic->setMidGain (false, 2.0f);
    // The classic law squares the gain: 2 gives 4. For 0.05 the square would be 0.0025, which is
    // held at the floor of 0.01.
    EXPECT_DOUBLE_EQ (classic->getBandDescriptor (1)->gain, 4.0);
    classic->setMidGain (false, 0.05f);
    EXPECT_NEAR (classic->getBandDescriptor (1)->gain, 0.01, 1e-8);

    auto djm = presetOf (1);
    djm->setLowGain (false, 2.0f);
    // For a boost, q is the gain in dB times 0.0193: 6.02 × 0.0193 = 0.116.
    EXPECT_NEAR (djm->getBandDescriptor (0)->q, 20.0 * std::log10 (2.0) * 0.0193, 1e-6);
    EXPECT_NEAR (djm->getBandDescriptor (0)->q, 0.116, 1e-3);
    // The kill flag overrides the 1.5 passed with it and puts the band at its floor. That floor is
    // about −26 dB, where 0.0193 per dB would give 0.502, so the 0.372 below shows that a cut
    // follows another law than a boost.
    djm->setLowGain (true, 1.5f);
    EXPECT_NEAR (djm->getBandDescriptor (0)->gain, 0.0501, 1e-7);
    EXPECT_NEAR (djm->getBandDescriptor (0)->q, 0.372, 1e-3);

    auto isolator = presetOf (3);
    isolator->setHighGain (false, 0.025f);
    EXPECT_NEAR (isolator->getBandDescriptor (2)->gain, 0.00625, 1e-8);
    // A gain of 0 kills the band even with the kill flag off. An index beyond the bands answers
    // false.
    isolator->setHighGain (false, 0.0f);
    EXPECT_TRUE (isolator->isBandKilled (2));
    EXPECT_FALSE (isolator->isBandKilled (5));
}

TEST (EQAudioProcessorPreset, AKillSwitchedOnTwiceChangesOnce)
{
    auto p = presetOf (2);
    p->setMidGain (true, 1.0f);
    EXPECT_TRUE (p->isKillChanged (1));
    // The changed flag describes the latest call only, so repeating the same kill clears it.
    p->setMidGain (true, 1.0f);
    EXPECT_FALSE (p->isKillChanged (1));
    EXPECT_TRUE (p->usesKillFilters());
    EXPECT_FALSE (p->isParallel());
}

TEST (EQAudioProcessorPreset, NamesAndUnknownTypes)
{
    EXPECT_EQ (brio::EQAudioProcessorPreset::getPresetName (0), "HV classic");
    EXPECT_EQ (brio::EQAudioProcessorPreset::getPresetName (3), "ISOLATOR");
    EXPECT_EQ (brio::EQAudioProcessorPreset::getPresetName (7), "");
    // An unknown type has an empty name but still yields a usable preset, the same as type 0, so
    // the factory result needs no null check here.
    auto fallback = presetOf (7);
    EXPECT_EQ (fallback->getBandDescriptor (0)->type, 6); // "HV classic"'s low shelf
    EXPECT_EQ (fallback->getBandDescriptor (3), nullptr);
}
