#pragma once

#include "effects/EQAudioProcessorPreset.h"

namespace brio
{

/** "ISOLATOR": the signal split into three bands (Butterworth low-pass 250 Hz, band-pass 1.2 kHz, Butterworth
    high-pass 4.8 kHz, in biquad form) mixed back in parallel; below its floor a band falls with the cube of
   its value, and the kill switch silences it. */
class DJM2000ISOPreset : public EQAudioProcessorPreset
{
public:
    DJM2000ISOPreset();

protected:
    void applyGain (int band, bool kill, float value) override;
};

} // namespace brio
