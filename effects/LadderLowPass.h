#pragma once

#include "effects/DspInstance.h"
#include "effects/Ramp.h"

namespace xfx
{

/** The "Vuzez LP24" block: a four-stage 24 dB per octave ladder low-pass with resonance through global
    feedback, cubic soft saturation between the stages and a wet/dry mix. Parameters (real index): 0
    "Wet/Dry mix", 1 unused, 2 "Freq" (Hz), 3 "Rez", 4 "Sat Color", 5 "Sat Amount". */
class LadderLowPass final : public DspInstance
{
public:
    /** The block type. */
    static const DspDescriptor& descriptor();

    /** The block type's prototype. */
    static const DspInstance& prototype();

    void describe() const override;
    DspInstance* create (int32_t rate, int32_t channelCount, float beatsPerMinute) const override;
    void setActive (int32_t on, const float* newValues) override;
    void process (float* samples, int32_t frames) noexcept override;
    void parameterChanged (int32_t index, float value) override;

    /** Processes one interleaved frame (1 or 2 floats) with its own cutoff and mix steps, as the delay
        block runs it frame by frame. Audio thread. */
    void processFrame (float* frame) noexcept;

    /** Prepares a run of `frames` frames: the mix and cutoff glides and the saturation. Audio thread. */
    void beginBlock (int32_t frames) noexcept;

    /** The ladder's feedback factor k (0.4 to 2.0). */
    float getResonance() const noexcept { return resonance; }

    /** The saturation constant u of the current block. */
    float getSaturation() const noexcept { return saturation; }

    /** The soft saturation with amount c and constant u. */
    static double saturate (double y, double c, float u) noexcept;

private:
    struct Stage
    {
        double state[2] = {0.0, 0.0};
        double inputWeight = 1.0;
        double feedbackWeight = 0.0;
        double gain = 1.0;
        double period = 1.0 / 44100.0;

        void setCutoff (double hz) noexcept;
        double step (double x, int channel) noexcept;
    };

    LadderLowPass();

    double sampleRate = 44100.0;
    Ramp wetDry;
    Ramp cutoff;
    float resonance = 0.88f;
    float saturationSetting = 24.24f;
    float saturation = 8.0f;
    float amount = 0.0f;
    Stage stages[4];

    void setStageCutoff (double hz) noexcept;
    float ladder (float x, int channel) noexcept;
};

} // namespace xfx
