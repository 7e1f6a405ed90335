#pragma once

#include "effects/EQAudioProcessorPreset.h"

namespace brio
{

/** "DJM": three peaks (70 Hz, 1 kHz, 12 kHz) in series whose gain is the band value (floored at 0.0501) and
    whose Q follows the gain in decibels (1 at unity). */
class DJM2000EQPreset : public EQAudioProcessorPreset
{
public:
    DJM2000EQPreset();

protected:
    /** For the kill-tracking variant. */
    DJM2000EQPreset (bool usesKillFilterBank, bool tracksKillSwitch);

    void applyGain (int band, bool kill, float value) override;
};

} // namespace brio
