#pragma once

#include "effects/DspInstance.h"
#include "effects/Ramp.h"

namespace xfx
{

/** The "Hipass -120dB" block: up to ten resonant second-order high-pass sections in series, their
    cutoffs spread around the nominal frequency, with a wet/dry mix. Parameters (real index): 0
    "Wet/Dry mix", 1 unused, 2 "Freq" (Hz), 3 "Rez", 4 "Stages", 5 "Spread" (percent). */
class CascadedHighPass final : public DspInstance
{
public:
    /** The most sections. */
    static constexpr int kMaxStages = 10;

    /** The block type. */
    static const DspDescriptor& descriptor();

    /** The block type's prototype. */
    static const DspInstance& prototype();

    void describe() const override;
    DspInstance* create (int32_t rate, int32_t channelCount, float beatsPerMinute) const override;
    void setActive (int32_t on, const float* newValues) override;
    void process (float* samples, int32_t frames) noexcept override;
    void parameterChanged (int32_t index, float value) override;

    /** The sections in use. */
    int getStageCount() const noexcept { return stageCount; }

    /** The frequency section i was designed for. */
    double getSectionFrequency (int i) const noexcept { return sections[i].frequency; }

    /** The quality factor of the sections. */
    double getQ() const noexcept { return q; }

    /** The frequency of the glide (the last frame's cutoff). */
    float getGlideFrequency() const noexcept { return glideFrequency; }

private:
    struct Section
    {
        double a1 = 0.0, a2 = 0.0, b0 = 0.0, b1 = 0.0, b2 = 0.0;
        double x1[2] = {}, x2[2] = {}, y1[2] = {}, y2[2] = {};
        double frequency = 0.0;

        double step (double x, int channel) noexcept;
    };

    CascadedHighPass();

    double sampleRate = 44100.0;
    int stageCount = 4;
    Section sections[kMaxStages];
    Ramp wetDry;
    Ramp cutoff;
    double q = 0.0;
    float glideFrequency = 0.0f;

    void design (double frequency) noexcept;
    void setStageCount (float value) noexcept;
    float run (float x, int channel, float e) noexcept;
};

} // namespace xfx
