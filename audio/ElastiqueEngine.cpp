#include "audio/ElastiqueEngine.h"

#include "dsp/VectorKernels.h"

#include <algorithm>
#include <cmath>

namespace brio
{

namespace
{
    constexpr float kElastiqueMinCombinedFactor = 0.1f;
    constexpr float kElastiqueMaxCombinedFactor = 10.0f;
    constexpr auto kElastiqueRelaxed = std::memory_order_relaxed;
} // namespace

ElastiqueEngine::ElastiqueEngine (int channels) : numChannels (std::clamp (channels, 1, 2))
{
    jassert (channels == numChannels); // the engine renders one or two channels
    scratchInput = brx::allocate32f (kScratchFrames);
    scratchOutput = brx::allocate32f (kScratchFrames);
}

ElastiqueEngine::~ElastiqueEngine()
{
    brx::free (scratchInput);
    brx::free (scratchOutput);
    instance.reset();
}

void ElastiqueEngine::prepare (int samplesPerBlockExpected, double newSampleRate)
{
    const int blockSize = std::min (samplesPerBlockExpected, kMaxHostBlock) / kBlockDivisor;
    if (instance != nullptr && blockSize == engineBlockSize && newSampleRate == sampleRate &&
        instanceEfficient == efficientMode)
        return;

    std::unique_ptr<RubberBandEngine> old;
    {
        const juce::ScopedLock sl (engineLock);
        old = std::move (instance);
        maxInputFrames = 0;
        unanalysedInputFrames.store (0, std::memory_order_relaxed);
    }
    old.reset();

    std::unique_ptr<RubberBandEngine> fresh;
    RubberBandEngine::create (fresh, blockSize, numChannels, efficientMode, (float)newSampleRate,
                              kElastiqueMinCombinedFactor);

    {
        const juce::ScopedLock sl (engineLock);
        engineBlockSize = blockSize;
        consumedInputFrames = 0;
        if (fresh != nullptr)
        {
            applyFactors (*fresh);
            fresh->setStartLead (startLead);
        }
        instance = std::move (fresh);
        clean = true;
        maxInputFrames = instance != nullptr ? instance->getMaxInputFrames() : 0;
        unanalysedInputFrames.store (instance != nullptr ? instance->getUnanalysedInputFrames() : 0,
                                     std::memory_order_relaxed);
    }
    sampleRate = newSampleRate;
    instanceEfficient = efficientMode;
}

float ElastiqueEngine::pitchInRange (float pitch) const noexcept
{
    const float stretch = stretchFactor.load (kElastiqueRelaxed);
    const float combined = pitch * stretch;
    if (!(combined >= kElastiqueMinCombinedFactor))
        return kElastiqueMinCombinedFactor / stretch;
    if (combined > kElastiqueMaxCombinedFactor)
        return kElastiqueMaxCombinedFactor / stretch;
    return pitch;
}

void ElastiqueEngine::setSpeedRatio (float speed) noexcept
{
    // A stretch of 1 / 0 or 1 / NaN would poison every later factor.
    if (!(speed > 0.0f) || !std::isfinite (speed))
        return;

    const float stretch = 1.0f / speed;
    if (stretch != stretchFactor.load (kElastiqueRelaxed))
    {
        stretchFactor.store (stretch, kElastiqueRelaxed);
        factorsChanged.store (true, kElastiqueRelaxed);
    }
    const float pitch = requestedPitch.load (kElastiqueRelaxed);
    const float held = pitchInRange (pitch);
    if (held != pitch)
    {
        requestedPitch.store (held, kElastiqueRelaxed);
        factorsChanged.store (true, kElastiqueRelaxed);
    }
    requestedSpeed.store (speed, kElastiqueRelaxed);
}

void ElastiqueEngine::setPitchRatio (float pitch) noexcept
{
    if (!std::isfinite (pitch))
        return;
    const float held = pitchInRange (pitch);
    if (held != requestedPitch.load (kElastiqueRelaxed))
    {
        requestedPitch.store (held, kElastiqueRelaxed);
        factorsChanged.store (true, kElastiqueRelaxed);
    }
}

void ElastiqueEngine::setPitchSemitones (int semitones) noexcept
{
    float pitch = 1.0f;
    if (semitones > 0)
        pitch = (float)std::pow (kSemitoneRatio, semitones);
    else if (semitones < 0)
        pitch = 1.0f / (float)std::pow (kSemitoneRatio, -semitones);
    setPitchRatio (pitch);
}

void ElastiqueEngine::applyFactors (RubberBandEngine& engine) noexcept
{
    float pitch = requestedPitch.load (kElastiqueRelaxed);
    appliedSpeed.store (requestedSpeed.load (kElastiqueRelaxed), kElastiqueRelaxed);
    engine.setFactors (pitch, 1, stretchFactor.load (kElastiqueRelaxed));
    appliedPitch.store (pitch, kElastiqueRelaxed);
    factorsChanged.store (false, kElastiqueRelaxed);
}

int ElastiqueEngine::getInputFramesNeeded (int outputFrames) noexcept
{
    // The lock is re-entrant: inside a block this thread already holds it. Outside a block it keeps a
    // preparing thread from destroying the instance under us.
    if (blockLockMissed)
        return 0;
    const juce::ScopedTryLock sl (engineLock);
    if (!sl.isLocked() || instance == nullptr)
        return 0;
    if (factorsChanged.load (kElastiqueRelaxed))
        applyFactors (*instance);
    return instance->getInputFramesNeeded (outputFrames);
}

bool ElastiqueEngine::process (const juce::AudioSourceChannelInfo& input,
                               const juce::AudioSourceChannelInfo& output) noexcept
{
    // The start samples of both regions are honoured, so a caller's region never spills over the start of
    // its buffer.
    if (output.buffer->getNumChannels() < numChannels || input.buffer->getNumChannels() < numChannels)
    {
        jassertfalse;
        output.clearActiveBufferRegion();
        return false;
    }
    for (int c = 0; c < numChannels; ++c)
    {
        inputChannels[c] = input.buffer->getReadPointer (c) + input.startSample;
        outputChannels[c] = output.buffer->getWritePointer (c) + output.startSample;
    }
    inputChannels[numChannels] = nullptr;
    outputChannels[numChannels] = nullptr;

    if (blockLockHeld && instance != nullptr)
    {
        const int result = instance->process (inputChannels, input.numSamples, outputChannels);
        clean = false;
        if (result == RubberBandEngine::ok)
            return true;
    }
    output.clearActiveBufferRegion();
    return false;
}

void ElastiqueEngine::reset() noexcept
{
    const juce::ScopedTryLock sl (engineLock);
    if (!sl.isLocked() || instance == nullptr)
        return;

    if (!clean)
    {
        // Run a block of silence through at neutral factors before the reset, so nothing of the old input
        // can linger in the engine.
        brx::zero32f (scratchInput, kScratchFrames);
        brx::zero32f (scratchOutput, kScratchFrames);
        float neutralPitch = 1.0f;
        instance->setFactors (neutralPitch, 1, 1.0f);
        const int needed = instance->getInputFramesNeeded (engineBlockSize);
        if (needed <= kScratchFrames)
        {
            float* channels[3] = {scratchInput, scratchOutput, nullptr};
            instance->process (channels, needed, channels);
        }
        instance->reset();
        clean = true;
    }
    applyFactors (*instance);
    consumedInputFrames = (int)instance->getCurrentInputPosition();
}

int ElastiqueEngine::getPrimingFramesNeeded (int outputFrames, int maxFrames) noexcept
{
    if (!blockLockHeld || instance == nullptr)
        return 0;
    if (factorsChanged.load (kElastiqueRelaxed))
        applyFactors (*instance);
    clean = false;
    return instance->getPrimingFramesNeeded (outputFrames, maxFrames);
}

void ElastiqueEngine::prime (const juce::AudioSourceChannelInfo& input) noexcept
{
    if (!blockLockHeld || instance == nullptr || input.buffer->getNumChannels() < numChannels)
        return;
    for (int c = 0; c < numChannels; ++c)
        inputChannels[c] = input.buffer->getReadPointer (c) + input.startSample;
    inputChannels[numChannels] = nullptr;
    instance->prime (inputChannels, input.numSamples);
}

bool ElastiqueEngine::isPrimed (int outputFrames) const noexcept
{
    return blockLockHeld && instance != nullptr && instance->isPrimed (outputFrames);
}

RubberBandEngine::Work ElastiqueEngine::getWork() const noexcept
{
    const juce::ScopedTryLock sl (engineLock);
    if (!sl.isLocked() || instance == nullptr)
        return {};
    return instance->getWork();
}

void ElastiqueEngine::beginBlock() noexcept
{
    if (blockLockHeld)
        return;
    blockLockHeld = engineLock.tryEnter();
    blockLockMissed = !blockLockHeld;
    if (blockLockHeld && instance != nullptr)
        positionAtBlockStart = instance->getCurrentInputPosition();
}

void ElastiqueEngine::endBlock() noexcept
{
    blockLockMissed = false;
    if (!blockLockHeld)
        return;
    if (instance != nullptr)
    {
        const int64_t consumed = instance->getCurrentInputPosition() - positionAtBlockStart;
        if (consumed >= 0)
            consumedInputFrames += (int)consumed;
    }
    blockLockHeld = false;
    engineLock.exit();
}

int ElastiqueEngine::takeConsumedInputFrames() noexcept
{
    const juce::ScopedTryLock sl (engineLock);
    if (!sl.isLocked())
        return 0;
    const int consumed = consumedInputFrames;
    consumedInputFrames = 0;
    return consumed;
}

bool ElastiqueEngine::isSupported (float pitch, float speed) noexcept
{
    if (!(speed >= 0.1f && speed <= 4.0f && pitch >= 0.25f))
        return false;
    const float ratio = pitch / speed;
    return ratio >= 0.1f && ratio <= 10.0f;
}

} // namespace brio
