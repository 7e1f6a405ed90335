/*
 * Puts a sample-rate conversion between an input and its caller, who sees output frames
 * throughout. prepareToPlay derives the ratio of media frames to output frames, and the position
 * and length methods multiply or divide by it. Audio comes either directly from the input or
 * through the resampler, and resamplerHoldsInput records which path is in use until a seek or a
 * new prepare clears it.
 */
#include "audio/PositionableResamplingAudioSource.h"

#include <algorithm>
#include <cmath>

namespace brio
{

PositionableResamplingAudioSource::PositionableResamplingAudioSource (juce::PositionableAudioSource* source,
                                                                      bool deleteInput, double sourceRate)
    : input (source), resampler (std::make_unique<LockFreeResamplingAudioSource> (source, 2)),
      sourceSampleRate (sourceRate), ownsInput (deleteInput)
{
    input->setNextReadPosition (0);
}

PositionableResamplingAudioSource::~PositionableResamplingAudioSource()
{
    // The resampler was built on the raw input pointer, so it is released and destroyed before the
    // input may be deleted.
    resampler->releaseResources();
    resampler.reset();

    if (ownsInput)
        delete input;
}

void PositionableResamplingAudioSource::prepareToPlay (int samplesPerBlockExpected, double sampleRate)
{
    // A 44100 Hz source played at 88200 Hz gives 0.5, so 1000 output frames span 500 media frames.
    // An unknown rate falls back to 1, which also keeps the later divisions away from zero.
    ratio = (sampleRate > 0.0 && sourceSampleRate > 0.0) ? sourceSampleRate / sampleRate : 1.0;
    resampler->setResamplingRatio (ratio);
    resampler->prepareToPlay (std::max (1, samplesPerBlockExpected), sampleRate);
    resamplerHoldsInput = false;
    outputSampleRate = sampleRate;
}

void PositionableResamplingAudioSource::releaseResources()
{
    resampler->releaseResources();
}

void PositionableResamplingAudioSource::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    // Media at the output rate needs no conversion: the resampler would copy it unchanged. Once the
    // resampler has run, it holds input read ahead, so it goes on until the next seek empties it.
    if (!resamplerHoldsInput && resampler->getResamplingRatio() == 1.0)
    {
        input->getNextAudioBlock (info);
        return;
    }

    // Set before rendering, this keeps later blocks on the resampler even if the ratio returns to
    // 1, so its read-ahead samples are not skipped.
    resamplerHoldsInput = true;
    resampler->getNextAudioBlock (info);
}

void PositionableResamplingAudioSource::setNextReadPosition (juce::int64 newPosition)
{
    input->setNextReadPosition (
        static_cast<juce::int64> (static_cast<double> (newPosition) * resampler->getResamplingRatio() + 0.5));

    // The samples the resampler read ahead belong to the old position.
    if (resamplerHoldsInput)
        resampler->flushBuffers();
    resamplerHoldsInput = false;
}

juce::int64 PositionableResamplingAudioSource::getNextReadPosition() const
{
    // Adding 0.5 before the truncating cast rounds non-negative values to nearest: media frame 501
    // at ratio 2 is 250.5 and becomes 251.
    return static_cast<juce::int64> (static_cast<double> (input->getNextReadPosition()) / ratio + 0.5);
}

juce::int64 PositionableResamplingAudioSource::getTotalLength() const
{
    return static_cast<juce::int64> (static_cast<double> (input->getTotalLength()) / ratio + 0.5);
}

bool PositionableResamplingAudioSource::isLooping() const
{
    return input->isLooping();
}

int PositionableResamplingAudioSource::toOutputFrames (int mediaFrames) const noexcept
{
    // Ties go to the even number under the default rounding mode: at ratio 2, 5 media frames give
    // 2 and 7 give 4.
    return static_cast<int> (std::nearbyint (static_cast<double> (mediaFrames) / ratio));
}

int PositionableResamplingAudioSource::toMediaFrames (int outputFrames) const noexcept
{
    return static_cast<int> (std::nearbyint (static_cast<double> (outputFrames) * ratio));
}

void PositionableResamplingAudioSource::setPositionSeconds (double seconds)
{
    if (outputSampleRate > 0.0)
        setNextReadPosition (static_cast<juce::int64> (outputSampleRate * seconds + 0.5));
}

double PositionableResamplingAudioSource::getPositionSeconds() const
{
    return outputSampleRate > 0.0 ? static_cast<double> (getNextReadPosition()) / outputSampleRate : 0.0;
}

void PositionableResamplingAudioSource::setResamplingRatio (double newRatio)
{
    // Only the resampler's ratio changes here; the ratio member, used for reported positions and
    // frame conversions, stays as prepareToPlay set it.
    resampler->setResamplingRatio (newRatio);
}

double PositionableResamplingAudioSource::getResamplingRatio() const noexcept
{
    return resampler->getResamplingRatio();
}

} // namespace brio
