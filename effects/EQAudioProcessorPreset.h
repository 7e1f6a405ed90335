#pragma once

#include "effects/AsymmetricParameterMapping.h"
#include "effects/IIRPeakingDesc.h"

#include <juce_core/juce_core.h>

namespace brio
{

/** What the three bands of the channel EQ are: each band's filter descriptor, how its knob becomes a gain,
    its floor (kill level), and whether the bands run in series or in parallel (an isolator). Owned by the EQ
    processor; its gain setters run where the EQ applies its bands (the audio thread, or the caller's while
    processing is stopped). */
class EQAudioProcessorPreset
{
public:
    static constexpr int kNumBands = 3;

    virtual ~EQAudioProcessorPreset() = default;
    EQAudioProcessorPreset (const EQAudioProcessorPreset&) = delete;
    EQAudioProcessorPreset& operator= (const EQAudioProcessorPreset&) = delete;

    /** Turns the low band's value and kill switch into its descriptor's gain (and Q). */
    virtual void setLowGain (bool kill, float value) { setBandGain (0, kill, value); }
    /** Turns the mid band's value and kill switch into its descriptor's gain (and Q). */
    virtual void setMidGain (bool kill, float value) { setBandGain (1, kill, value); }
    /** Turns the high band's value and kill switch into its descriptor's gain (and Q). */
    virtual void setHighGain (bool kill, float value) { setBandGain (2, kill, value); }

    /** The low band's value at a knob position. */
    virtual float lowToValue (float normalised) const { return mapping[0].toValue (normalised); }
    /** The mid band's value at a knob position. */
    virtual float midToValue (float normalised) const { return mapping[1].toValue (normalised); }
    /** The high band's value at a knob position. */
    virtual float highToValue (float normalised) const { return mapping[2].toValue (normalised); }
    /** The knob position of a low band value. */
    virtual float lowToNormalised (float value) const { return mapping[0].toNormalised (value); }
    /** The knob position of a mid band value. */
    virtual float midToNormalised (float value) const { return mapping[1].toNormalised (value); }
    /** The knob position of a high band value. */
    virtual float highToNormalised (float value) const { return mapping[2].toNormalised (value); }

    /** True when the bands are mixed in parallel. */
    virtual bool isParallel() const noexcept { return parallel; }
    /** True when the EQ runs its kill filter bank after the equaliser. */
    virtual bool usesKillFilters() const noexcept { return killFilters; }
    /** True when the band sits at its kill level; false outside 0..2. */
    virtual bool isBandKilled (int band) const noexcept;
    /** The band's descriptor, null outside 0..2. */
    virtual brx::IIRPeakingDesc* getBandDescriptor (int band) noexcept;
    /** True when the band's kill switch changed since it was last cleared; false outside 0..2. */
    virtual bool isKillChanged (int band) const noexcept;
    /** Clears the band's kill change. */
    virtual void clearKillChanged (int band) noexcept;

    /** Designs every band at `rate` from now on (44,100 Hz until told). */
    void setSampleRate (double rate) noexcept;

    /** A new preset of `type`: 1 "DJM", 2 "DJM EQ + ISO KILLS", 3 "ISOLATOR", anything else "HV classic". */
    static EQAudioProcessorPreset* createPreset (int type);
    /** The name of preset `type`, empty for an unknown type. */
    static juce::String getPresetName (int type);
    /** 4. */
    static int getNumPresets() noexcept { return 4; }

    /** One band's place in a preset's table. */
    struct Band
    {
        int type;
        int order;
        bool biquadForm;
        double frequency;
        float q;
        float cutFactor;
        float minGain;
        AsymmetricParameterMapping<float> mapping;
    };

protected:
    /** A preset of three bands; descriptors at 44,100 Hz with gain 1. */
    EQAudioProcessorPreset (const Band (&bands)[kNumBands], bool isParallelPreset, bool usesKillFilterBank,
                            bool tracksKillSwitch);

    /** The preset's gain law for one band. */
    virtual void applyGain (int band, bool kill, float value) = 0;

    brx::IIRPeakingDesc bandDesc[kNumBands];
    double frequency[kNumBands] = {};
    float qOrBoostFactor[kNumBands] = {};
    float cutFactor[kNumBands] = {};
    float minGain[kNumBands] = {};
    bool killChanged[kNumBands] = {};
    bool killState[kNumBands] = {};
    bool parallel;
    bool killFilters;
    AsymmetricParameterMapping<float> mapping[kNumBands];

private:
    void setBandGain (int band, bool kill, float value);

    const bool tracksKill;
};

} // namespace brio
