// Time of one 512-frame audio block of media sources: the whole chain of one pad (smoothing reader
// source, reverse adapter, looping, stutter, resampling from 48 kHz media to a 44.1 kHz output), for one
// source and for 64 of them. Each iteration is one block of every source.

#include "audio/ExtendedAudioFormatReader.h"
#include "audio/MediaSource.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{

/** Ten seconds of a stereo sine at 48 kHz, read from memory as floats. */
class InMemorySineReader : public juce::AudioFormatReader
{
public:
    InMemorySineReader() : juce::AudioFormatReader (nullptr, "InMemorySine"), samples (2, 480000)
    {
        sampleRate = 48000.0;
        bitsPerSample = 32;
        lengthInSamples = samples.getNumSamples();
        numChannels = 2;
        usesFloatingPointData = true;

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < samples.getNumSamples(); ++i)
                samples.setSample (c, i, 0.5f * std::sin (static_cast<float> (i) * 0.0575f));
    }

    bool readSamples (int* const* dest, int numDest, int offset, juce::int64 start, int count) override
    {
        for (int c = 0; c < numDest; ++c)
        {
            if (dest[c] == nullptr)
                continue;

            auto* out = reinterpret_cast<float*> (dest[c]) + offset;

            for (int i = 0; i < count; ++i)
            {
                const auto at = start + i;
                out[i] = at >= 0 && at < lengthInSamples
                             ? samples.getSample (juce::jmin (c, 1), static_cast<int> (at))
                             : 0.0f;
            }
        }

        return true;
    }

private:
    juce::AudioBuffer<float> samples;
};

void BM_MediaSourceBlock (benchmark::State& state)
{
    const auto numSources = static_cast<int> (state.range (0));
    std::vector<std::unique_ptr<brio::MediaSource>> sources;

    for (int s = 0; s < numSources; ++s)
    {
        auto source = std::make_unique<brio::MediaSource> (
            new brio::ExtendedAudioFormatReader (new InMemorySineReader(), true));
        source->prepareToPlay (512, 44100.0);
        source->setLoopRangeMs (core::Interval (1000.0 + s * 10.0, 2000.0));
        source->startLooping();
        source->setNextReadPosition (44100 + s * 512);
        sources.push_back (std::move (source));
    }

    juce::AudioBuffer<float> block (2, 512);

    for (auto _ : state)
    {
        for (auto& source : sources)
        {
            source->getNextAudioBlock (juce::AudioSourceChannelInfo (block));
            source->getPlayedSpans().consume (512);
        }

        benchmark::DoNotOptimize (block.getReadPointer (0));
    }

    state.SetLabel (std::to_string (numSources) + " media source(s), microseconds per 512-frame block");
}

} // namespace

BENCHMARK (BM_MediaSourceBlock)->Arg (1)->Arg (64)->Unit (benchmark::kMicrosecond);
