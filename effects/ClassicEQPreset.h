#pragma once

#include "effects/EQAudioProcessorPreset.h"

namespace brio
{

/** "HV classic": low shelf 200 Hz, peak 2 kHz, high shelf 5 kHz in series, Q 0.9999; the gain is the square
   of the band value, floored at 0.01. */
class ClassicEQPreset : public EQAudioProcessorPreset
{
public:
    ClassicEQPreset();

protected:
    void applyGain (int band, bool kill, float value) override;
};

} // namespace brio
