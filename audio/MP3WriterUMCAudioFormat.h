#pragma once

#include "audio/UMCWriterAudioFormat.h"

namespace media
{

/** "UMC MP3 Writer": writes MPEG layer 3 as a plain stream (".mp3") at 128 kb/s. */
class MP3WriterUMCAudioFormat : public UMCWriterAudioFormat
{
public:
    MP3WriterUMCAudioFormat() : UMCWriterAudioFormat ("UMC MP3 Writer", juce::StringArray{".mp3"}) {}

    juce::Array<int> getPossibleSampleRates() override { return {22050, 32000, 44100, 48000}; }
    juce::Array<int> getPossibleBitDepths() override { return {16}; }
    juce::StringArray getQualityOptions() override { return {"128 kbps"}; }
};

} // namespace media
