#include "audio/ElastiqueAudioSource.h"

#include <algorithm>
#include <cmath>

namespace brio
{

namespace
{
    constexpr int kElastiqueInitialInputFrames = 2048;
    // Sources restarted in one block (pads started on one bar) start their standbys over this many.
    constexpr int kStandbyStagger = 8;
    // How long the factors are left to settle after a move that dropped the standby.
    constexpr double kStandbySettleMs = 200.0;
    std::atomic<int> sourcesMade{0};
} // namespace

ElastiqueAudioSource::ElastiqueAudioSource() : ElastiqueAudioSource (nullptr, false) {}

ElastiqueAudioSource::ElastiqueAudioSource (juce::AudioSource* inputToUse, bool owned)
    : inputOwned (owned), input (inputToUse), inputBuffer (2, kElastiqueInitialInputFrames),
      standbyDelay (sourcesMade.fetch_add (1, std::memory_order_relaxed) % kStandbyStagger)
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
        resetEngine();
}

void ElastiqueAudioSource::resetEngine() noexcept
{
    engine.reset();
    attacks.reset();
    // The kept input is the engine's lock's to guard; missed, it is forgotten at the next block.
    const juce::ScopedTryLock sl (engine.getEngineLock());
    if (sl.isLocked())
        forgetKeptInput();
    else
        keptInputStale.store (true, std::memory_order_relaxed);
}

void ElastiqueAudioSource::forgetKeptInput() noexcept
{
    keptInputStale.store (false, std::memory_order_relaxed);
    keptInputFrames = 0;
    keepingInput = true;
    standbyFedFrames = 0;
    standbySpanCount = 0;
    standbyWaitLeft = standbyDelay;
    engine.forgetStandby();
    standbyAttacks.reset();
}

void ElastiqueAudioSource::enableStandby()
{
    // Only this thread writes the switch (under the lock, for the audio thread's reads).
    if (!standbyEnabled)
    {
        juce::AudioBuffer<float> buffer (2, kKeptInputFrames);
        buffer.clear();
        StretchAttackKeeper keeper;
        if (preparedRate > 0.0)
            keeper.prepare (preparedRate);
        const juce::ScopedLock sl (engine.getEngineLock());
        std::swap (keptInput, buffer);
        std::swap (standbyAttacks, keeper);
        forgetKeptInput();
        standbyEnabled = true;
    }
    engine.enableStandby();
}

void ElastiqueAudioSource::keepInput (int frames) noexcept
{
    if (keptInputStale.load (std::memory_order_relaxed))
        forgetKeptInput();
    if (!standbyEnabled || !keepingInput || frames <= 0)
        return;
    const int kept = std::min (frames, kKeptInputFrames - keptInputFrames);
    for (int c = 0; c < 2 && kept > 0; ++c)
        keptInput.copyFrom (c, keptInputFrames, inputBuffer, c, 0, kept);
    keptInputFrames += std::max (kept, 0);
}

void ElastiqueAudioSource::standbyStep (int outputFrames) noexcept
{
    if (!standbyEnabled || !engine.hasStandby() || keptInputStale.load (std::memory_order_relaxed) ||
        outputFrames <= 0)
        return;
    if (standbyWaitLeft > 0)
    {
        --standbyWaitLeft;
        return;
    }
    // Half a playing run's work a block, so that pads started together do not double their blocks' work
    // for long; the first step of a new start resets the engine only.
    int needed = engine.getStandbyFramesNeeded (outputFrames, std::max (outputFrames / 2, 1));
    if (needed == -2)
    {
        // A new tempo or transposition: started again once the factors have settled.
        standbyFedFrames = 0;
        standbySpanCount = 0;
        standbyAttacks.reset();
        standbyWaitLeft =
            standbyDelay + (int)std::ceil (kStandbySettleMs * preparedRate / 1000.0 / outputFrames);
        return;
    }
    if (needed < 0)
    {
        standbyFedFrames = 0;
        standbySpanCount = 0;
        standbyAttacks.reset();
        return;
    }
    needed = std::min ({needed, keptInputFrames - standbyFedFrames, inputBuffer.getNumSamples()});
    if (needed <= 0)
        return;
    for (int c = 0; c < 2; ++c)
        inputBuffer.copyFrom (c, 0, keptInput, c, standbyFedFrames, needed);
    engine.primeStandby (juce::AudioSourceChannelInfo (&inputBuffer, 0, needed));
    standbyAttacks.take (inputBuffer, needed, requestedSpeed, engine.getUnanalysedInputFrames());
    standbyFedFrames += needed;
    noteStandbyFed (needed, requestedSpeed);
}

void ElastiqueAudioSource::noteStandbyFed (int frames, float speed) noexcept
{
    auto& last = standbySpans[(size_t)std::max (standbySpanCount - 1, 0)];
    if (standbySpanCount > 0 && last.speed == speed)
    {
        last.frames += frames;
        return;
    }
    if (standbySpanCount == kMaxFedSpans)
    {
        // Full: the last span takes these frames too, at the speed that plays both in the time they take.
        const double played = last.frames / (double)last.speed + frames / (double)speed;
        last.frames += frames;
        last.speed = (float)(last.frames / played);
        return;
    }
    standbySpans[(size_t)standbySpanCount++] = {frames, speed};
}

bool ElastiqueAudioSource::restartFromStandby (int outputFrames, juce::int64 inputLimit) noexcept
{
    if (!prepared || input == nullptr || !engine.holdsBlockLock() || !standbyEnabled ||
        keptInputStale.load (std::memory_order_relaxed) || standbyFedFrames > inputLimit)
        return false;
    engine.setSpeedRatio (requestedSpeed);
    engine.setPitchRatio (requestedPitch);
    if (!engine.swapInStandby (outputFrames))
        return false;
    std::swap (attacks, standbyAttacks);
    standbyAttacks.reset();
    // The input is read on past what the new run took, as the run that kept it read it: what follows
    // comes through the input's chain unchanged (a fresh seek there would start its converters anew).
    for (int left = standbyFedFrames; left > 0;)
    {
        const int piece = std::min (left, inputBuffer.getNumSamples());
        input->getNextAudioBlock (juce::AudioSourceChannelInfo (&inputBuffer, 0, piece));
        left -= piece;
    }
    // The kept input stays: it is where the new run began as well. What the new run reads next follows
    // what the second engine took, so it goes on the kept input's end only when that is where it ends.
    keepingInput = keepingInput && standbyFedFrames == keptInputFrames;
    restartSpans = standbySpans;
    restartSpanCount = standbySpanCount;
    standbyFedFrames = 0;
    standbySpanCount = 0;
    standbyWaitLeft = standbyDelay;
    return true;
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
    if (standbyEnabled)
        standbyAttacks.prepare (sampleRate);
    preparedRate = sampleRate;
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
    {
        input->getNextAudioBlock (inputInfo);
        keepInput (needed);
    }
    if (!engine.process (inputInfo, info))
    {
        // What the engine made of its input is not known any more: its attacks are not followed.
        attacks.reset();
        return;
    }
    attacks.take (inputBuffer, needed, engine.getAppliedSpeedRatio(), engine.getUnanalysedInputFrames());
    attacks.play (info, engine.getAppliedPitchRatio() == 1.0f);
    // Ready for the block a restart asks of it.
    standbyStep (restartFrames > 0 ? restartFrames : info.numSamples);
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
        keepInput (needed);
        engine.prime (inputInfo);
        attacks.take (inputBuffer, needed, engine.getAppliedSpeedRatio(), engine.getUnanalysedInputFrames());
    }
    return engine.isPrimed (outputFrames);
}

} // namespace brio
