#pragma once

#include "audio/UMCWriterAudioFormat.h"

namespace media
{

/** "UMC AAC Writer": writes AAC-LC in MP4 (".m4a", ".aac") at one of eight bit rates. */
class AACWriterUMCAudioFormat : public UMCWriterAudioFormat
{
public:
    AACWriterUMCAudioFormat() : UMCWriterAudioFormat ("UMC AAC Writer", juce::StringArray{".m4a", ".aac"}) {}

    juce::Array<int> getPossibleSampleRates() override { return {22050, 32000, 44100, 48000, 88200, 96000}; }
    juce::Array<int> getPossibleBitDepths() override { return {24}; }
    juce::StringArray getQualityOptions() override
    {
        return {"64 kbps", "96 kbps", "128 kbps", "160 kbps", "192 kbps", "224 kbps", "256 kbps", "320 kbps"};
    }
};

} // namespace media
