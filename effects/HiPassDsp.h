#pragma once

#include "effects/Dsp.h"

namespace xfx
{

/** The cascaded high-pass block as the effects present it: named "HighPass", parameter 1 hidden. Main thread
 * to build; see xfx::Dsp for the rest. */
class HiPassDsp final : public Dsp
{
public:
    /** Built at the configuration's rate (44100, 2 channels, 120 bpm by the factory). Main thread. */
    explicit HiPassDsp (DspConfig configuration = {});

    /** The block's own text for visible parameter `index`. Caller's thread. */
    void formatValue (int index, char* text, int size, float value) const override;
};

} // namespace xfx
