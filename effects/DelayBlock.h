#pragma once

#include "effects/Biquad.h"
#include "effects/DspInstance.h"
#include "effects/FeedbackDelayLine.h"
#include "effects/LadderLowPass.h"
#include "effects/Limiter.h"
#include "effects/Ramp.h"

#include <memory>

namespace xfx
{

/** The "VodoRaziv" block: a stereo feedback delay of up to 12.8 s whose echoes pass a band-pass mix
    and a ladder low-pass, with a wet/dry mix and a fixed output limiter; switched off it lets the echoes
    die away. Parameters (real index): 0 "Wet/Dry mix", 1 unused, 2 "Delay Time (ms)", 3 "Feedback",
    4 "LP Freq (hz)", 5 "Q" (the low-pass mix), 6 "Delay Time Envelop (ms)", 7 "Band Pass Wet/Dry mix",
    8 "Band Pass Freq (hz)", 9 "Band Pass Q". */
class DelayBlock final : public DspInstance
{
public:
    /** The block type. */
    static const DspDescriptor& descriptor();

    /** The block type's prototype. */
    static const DspInstance& prototype();

    ~DelayBlock() override;

    void describe() const override;
    DspInstance* create (int32_t rate, int32_t channelCount, float beatsPerMinute) const override;
    void setActive (int32_t on, const float* newValues) override;
    void process (float* samples, int32_t frames) noexcept override;
    void parameterChanged (int32_t index, float value) override;

    /** Line `i` of pair `pair` (0 left, 1 right). */
    const FeedbackDelayLine& getLine (int pair, int i) const noexcept { return lines[pair][i]; }

    /** The output limiter. */
    const Limiter& getLimiter() const noexcept { return limiter; }

    /** The recording line of each pair (0 or 1). */
    int getCurrent() const noexcept { return current; }

private:
    DelayBlock();

    FeedbackDelayLine lines[2][2];
    int current = 0;
    Ramp delayTime{12800.0f};
    Ramp wetDry{0.5f};
    Ramp echoFade{1.0f};
    Ramp bandPassMix{0.5f};
    float lastTime = 12800.0f;
    bool timeChanged = false;
    LadderLowPass* lowPass = nullptr;
    Limiter limiter;
    Biquad bandPass[2];

    void setLineDelays (float ms) noexcept;
    void setLineFeedback (float value) noexcept;
    void designBandPass() noexcept;
    void setLowPassActive (int32_t on);
};

} // namespace xfx
