#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <functional>
#include <vector>

/** Signals and measurements shared by the scratch and time-stretch tests. */
namespace stretch_test
{

/** A stereo source playing a function of the frame index: sample (frame) on both channels. Counts the
    frames pulled from it and remembers the size of every request. */
class FunctionSource : public juce::AudioSource
{
public:
    explicit FunctionSource (std::function<float (long)> sampleAt) : sample (std::move (sampleAt))
    {
        requests.reserve (1 << 16); // rendering must not allocate
    }

    void prepareToPlay (int samplesPerBlock, double) override { preparedBlockSize = samplesPerBlock; }
    void releaseResources() override { ++releaseCount; }

    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override
    {
        requests.push_back (info.numSamples);
        for (int i = 0; i < info.numSamples; ++i)
        {
            const float value = sample (position + i);
            for (int c = 0; c < info.buffer->getNumChannels(); ++c)
                info.buffer->setSample (c, info.startSample + i, value);
        }
        position += info.numSamples;
    }

    long position = 0; // frames pulled so far
    std::vector<int> requests;
    int preparedBlockSize = 0;
    int releaseCount = 0;

private:
    std::function<float (long)> sample;
};

/** A sine of frequency at sampleRate with amplitude 0.5, lasting lengthFrames frames (then silence), or
    forever when lengthFrames is negative. */
inline std::function<float (long)> sine (double frequency, double sampleRate, long lengthFrames = -1)
{
    return [=] (long frame)
    {
        if (lengthFrames >= 0 && frame >= lengthFrames)
            return 0.0f;
        return (float)(0.5 * std::sin (2.0 * M_PI * frequency * (double)frame / sampleRate));
    };
}

/** The frequency of a periodic signal from its rising zero crossings within [begin, end), interpolated
    between samples; 0 when fewer than two crossings. */
inline double zeroCrossingFrequency (const std::vector<float>& signal, size_t begin, size_t end,
                                     double sampleRate)
{
    double first = -1.0;
    double last = -1.0;
    int crossings = 0;
    for (size_t i = begin + 1; i < end && i < signal.size(); ++i)
    {
        const float a = signal[i - 1];
        const float b = signal[i];
        if (a < 0.0f && b >= 0.0f)
        {
            const double at = (double)(i - 1) + (double)(a / (a - b));
            if (first < 0.0)
                first = at;
            last = at;
            ++crossings;
        }
    }
    if (crossings < 2)
        return 0.0;
    return (crossings - 1) * sampleRate / (last - first);
}

/** The first and one past the last index whose magnitude is at least threshold; (0, 0) when none. */
inline std::pair<size_t, size_t> activeSpan (const std::vector<float>& signal, float threshold)
{
    size_t first = signal.size();
    size_t last = 0;
    for (size_t i = 0; i < signal.size(); ++i)
        if (std::abs (signal[i]) >= threshold)
        {
            first = std::min (first, i);
            last = i + 1;
        }
    return first < last ? std::make_pair (first, last) : std::make_pair (size_t (0), size_t (0));
}

/** The largest magnitude within [begin, end). */
inline float peak (const std::vector<float>& signal, size_t begin, size_t end)
{
    float result = 0.0f;
    for (size_t i = begin; i < end && i < signal.size(); ++i)
        result = std::max (result, std::abs (signal[i]));
    return result;
}

} // namespace stretch_test
