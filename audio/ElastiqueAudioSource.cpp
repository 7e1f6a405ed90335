#include "audio/ElastiqueAudioSource.h"

#include <algorithm>

namespace brio
{

namespace
{
    constexpr int kElastiqueInitialInputFrames = 2048;
} // namespace

ElastiqueAudioSource::ElastiqueAudioSource() : ElastiqueAudioSource (nullptr, false) {}

ElastiqueAudioSource::ElastiqueAudioSource (juce::AudioSource* inputToUse, bool owned)
    : inputOwned (owned), input (inputToUse), inputBuffer (2, kElastiqueInitialInputFrames)
{
    inputBuffer.clear();
    engine.setPitchRatio (1.0f);
    engine.setSpeedRatio (1.0f);
}

ElastiqueAudioSource::~ElastiqueAudioSource()
{
    if (inputOwned)
        delete input;
}

void ElastiqueAudioSource::setSource (juce::AudioSource* newInput, bool owned)
{
    const bool changed = newInput != input;
    if (changed && inputOwned)
        delete input;
    input = newInput;
    inputOwned = owned;
    if (changed)
    {
        engine.reset();
        attacks.reset();
    }
}

void ElastiqueAudioSource::prepareToPlay (int samplesPerBlockExpected, double sampleRate)
{
    engine.prepare (samplesPerBlockExpected, sampleRate);
    const int maxInput = engine.getMaxInputFrames();
    if (inputBuffer.getNumSamples() != maxInput || inputBuffer.getNumChannels() != 2)
    {
        inputBuffer.setSize (2, maxInput);
        inputBuffer.clear();
    }
    if (input != nullptr)
        input->prepareToPlay (maxInput, sampleRate);
    attacks.prepare (sampleRate);
    prepared = true;
}

void ElastiqueAudioSource::releaseResources()
{
    prepared = false;
    if (input != nullptr)
        input->releaseResources();
}

void ElastiqueAudioSource::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    // Without an open block the engine would refuse to run, so pulling input would only lose it.
    if (!prepared || input == nullptr || !engine.holdsBlockLock())
    {
        info.clearActiveBufferRegion();
        return;
    }

    engine.setSpeedRatio (requestedSpeed);
    engine.setPitchRatio (requestedPitch);
    const int needed = engine.getInputFramesNeeded (info.numSamples);

    // More than the input buffer holds would overrun it: play silence and consume nothing.
    if (needed > inputBuffer.getNumSamples())
    {
        info.clearActiveBufferRegion();
        return;
    }

    const juce::AudioSourceChannelInfo inputInfo (&inputBuffer, 0, juce::jmax (needed, 0));
    if (needed > 0)
        input->getNextAudioBlock (inputInfo);
    if (!engine.process (inputInfo, info))
    {
        // What the engine made of its input is not known any more: its attacks are not followed.
        attacks.reset();
        return;
    }
    attacks.take (inputBuffer, needed, engine.getAppliedSpeedRatio(), engine.getUnanalysedInputFrames());
    attacks.play (info, engine.getAppliedPitchRatio() == 1.0f);
}

bool ElastiqueAudioSource::primeStep (int outputFrames, int maxFrames) noexcept
{
    if (!prepared || input == nullptr || !engine.holdsBlockLock())
        return false;

    engine.setSpeedRatio (requestedSpeed);
    engine.setPitchRatio (requestedPitch);
    const int needed =
        std::min (engine.getPrimingFramesNeeded (outputFrames, maxFrames), inputBuffer.getNumSamples());
    if (needed > 0)
    {
        const juce::AudioSourceChannelInfo inputInfo (&inputBuffer, 0, needed);
        input->getNextAudioBlock (inputInfo);
        engine.prime (inputInfo);
        attacks.take (inputBuffer, needed, engine.getAppliedSpeedRatio(), engine.getUnanalysedInputFrames());
    }
    return engine.isPrimed (outputFrames);
}

} // namespace brio
