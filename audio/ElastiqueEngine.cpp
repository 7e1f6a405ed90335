/*
 * Runs a time-stretch engine inside blocks opened by beginBlock and closed by endBlock, and can
 * keep a second one started ahead to swap in. Requested speed and pitch are only stored at first;
 * applyFactors hands them to the playing engine before it is next asked for frames. One lock
 * guards both engines: the block side only tries for it and gives silence when it misses, while
 * prepare and enableStandby wait for it but build new engines outside it. A block goes beginBlock,
 * getInputFramesNeeded, process, endBlock, and then takeConsumedInputFrames tells what was read.
 */
#include "audio/ElastiqueEngine.h"

#include "dsp/VectorKernels.h"

#include <algorithm>
#include <cmath>

namespace brio
{

namespace
{
    // Bounds of pitch times stretch, where stretch is 1 / speed. pitchInRange moves the pitch, not
    // the speed, to stay within them.
    constexpr float kElastiqueMinCombinedFactor = 0.1f;
    constexpr float kElastiqueMaxCombinedFactor = 10.0f;
    constexpr auto kElastiqueRelaxed = std::memory_order_relaxed;
    // The relative change of a factor a started standby follows; a larger one drops it.
    constexpr float kStandbyFollowedChange = 0.002f;
} // namespace

ElastiqueEngine::ElastiqueEngine (int channels) : numChannels (std::clamp (channels, 1, 2))
{
    jassert (channels == numChannels); // the engine renders one or two channels
    // Made here once, so that a flush on the audio thread needs no allocation.
    scratchInput = brx::allocate32f (kScratchFrames);
    scratchOutput = brx::allocate32f (kScratchFrames);
}

ElastiqueEngine::~ElastiqueEngine()
{
    brx::free (scratchInput);
    brx::free (scratchOutput);
    instance.reset();
}

std::unique_ptr<RubberBandEngine> ElastiqueEngine::makeInstance (int blockSize, double rate) const
{
    std::unique_ptr<RubberBandEngine> fresh;
    // Success is judged by the pointer: a null goes back to the caller, which has to check it.
    RubberBandEngine::create (fresh, blockSize, numChannels, efficientMode, (float)rate,
                              kElastiqueMinCombinedFactor);
    if (fresh != nullptr)
        fresh->setStartLead (startLead);
    return fresh;
}

void ElastiqueEngine::prepare (int samplesPerBlockExpected, double newSampleRate)
{
    // Larger host blocks count as kMaxHostBlock, so going from one such size to another changes
    // nothing here and keeps the instance.
    const int blockSize = std::min (samplesPerBlockExpected, kMaxHostBlock) / kBlockDivisor;
    // With block size, rate and mode unchanged the instance goes on with its state, and at most a
    // standby still wanted is made.
    if (instance != nullptr && blockSize == engineBlockSize && newSampleRate == sampleRate &&
        instanceEfficient == efficientMode)
    {
        if (standbyWanted && !standbyMade)
            enableStandby();
        return;
    }

    std::unique_ptr<RubberBandEngine> old, oldStandby;
    {
        // Only pointers move under the lock, so a block misses it for a moment at most. Blocks
        // that open before the new instance is in place find none and are silent.
        const juce::ScopedLock sl (engineLock);
        old = std::move (instance);
        oldStandby = std::move (standby);
        maxInputFrames = 0;
        unanalysedInputFrames.store (0, std::memory_order_relaxed);
    }
    old.reset();
    oldStandby.reset();

    auto fresh = makeInstance (blockSize, newSampleRate);
    auto freshStandby = fresh != nullptr && standbyWanted ? makeInstance (blockSize, newSampleRate) : nullptr;

    {
        const juce::ScopedLock sl (engineLock);
        engineBlockSize = blockSize;
        consumedInputFrames = 0;
        // Factors asked for earlier, even before the first preparation, reach the new instance
        // before a block can see it.
        if (fresh != nullptr)
            applyFactors (*fresh);
        // If creation failed this stores null, and a later prepare with the same settings tries
        // again.
        instance = std::move (fresh);
        standby = std::move (freshStandby);
        standbyMade = standby != nullptr;
        clean = true;
        standbyClean = true;
        standbyStarted = false;
        maxInputFrames = instance != nullptr ? instance->getMaxInputFrames() : 0;
        unanalysedInputFrames.store (instance != nullptr ? instance->getUnanalysedInputFrames() : 0,
                                     std::memory_order_relaxed);
    }
    sampleRate = newSampleRate;
    instanceEfficient = efficientMode;
}

void ElastiqueEngine::enableStandby()
{
    // The instances' pointers are the audio thread's to swap; whether a standby was made is this thread's.
    standbyWanted = true;
    if (standbyMade)
        return;
    int blockSize = 0;
    {
        const juce::ScopedLock sl (engineLock);
        // Before the first preparation there is no block size to build for; standbyWanted stays
        // set and prepare makes the standby then.
        if (instance == nullptr)
            return;
        blockSize = engineBlockSize;
    }
    auto fresh = makeInstance (blockSize, sampleRate);
    if (fresh == nullptr)
        return;
    const juce::ScopedLock sl (engineLock);
    // The standby was built without the lock, so it is kept only if an engine of the same block
    // size is still in place; a swap needs both alike.
    if (instance == nullptr || engineBlockSize != blockSize)
        return;
    standby = std::move (fresh);
    standbyClean = true;
    standbyStarted = false;
    standbyMade = true;
}

float ElastiqueEngine::pitchInRange (float pitch) const noexcept
{
    // At speed 4 the stretch is 0.25, so a pitch of 0.2 gives 0.05 and is raised to 0.1 / 0.25 =
    // 0.4. At speed 0.25 a pitch of 3 gives 12 and is lowered to 10 / 4 = 2.5.
    const float stretch = stretchFactor.load (kElastiqueRelaxed);
    const float combined = pitch * stretch;
    // Negated so that a NaN product also ends at the lower bound.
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
    // The pitch has to fit the new stretch too. The held value replaces the requested one, so a
    // later return to a milder speed does not bring the old pitch back; callers set the speed
    // first and then the pitch again.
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
    // Compared after holding, so asking for the same out-of-range pitch block after block does not
    // raise the change flag again.
    if (held != requestedPitch.load (kElastiqueRelaxed))
    {
        requestedPitch.store (held, kElastiqueRelaxed);
        factorsChanged.store (true, kElastiqueRelaxed);
    }
}

void ElastiqueEngine::setPitchSemitones (int semitones) noexcept
{
    // Zero semitones stay at exactly 1.0f, and a negative count takes the reciprocal of the
    // matching upward shift.
    float pitch = 1.0f;
    if (semitones > 0)
        pitch = (float)std::pow (kSemitoneRatio, semitones);
    else if (semitones < 0)
        pitch = 1.0f / (float)std::pow (kSemitoneRatio, -semitones);
    setPitchRatio (pitch);
}

// Also records the factors as the applied ones. It takes the engine as an argument because prepare
// calls it on one that is not yet the current instance.
void ElastiqueEngine::applyFactors (RubberBandEngine& engine) noexcept
{
    float pitch = requestedPitch.load (kElastiqueRelaxed);
    appliedSpeed.store (requestedSpeed.load (kElastiqueRelaxed), kElastiqueRelaxed);
    engine.setFactors (pitch, 1, stretchFactor.load (kElastiqueRelaxed));
    appliedPitch.store (pitch, kElastiqueRelaxed);
    factorsChanged.store (false, kElastiqueRelaxed);
}

// After a missed beginBlock the answer stays 0 until endBlock, even if the lock comes free
// meanwhile: process would refuse that block, and input pulled for it would be lost.
int ElastiqueEngine::getInputFramesNeeded (int outputFrames) noexcept
{
    // The lock is re-entrant: inside a block this thread already holds it. Outside a block it keeps a
    // preparing thread from destroying the instance under us.
    if (blockLockMissed)
        return 0;
    const juce::ScopedTryLock sl (engineLock);
    if (!sl.isLocked() || instance == nullptr)
        return 0;
    // Pending factors go in first, because the input needed for a given output depends on the
    // speed.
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
    // The lists end with a null pointer, so they need one entry more than there are channels.
    inputChannels[numChannels] = nullptr;
    outputChannels[numChannels] = nullptr;

    if (blockLockHeld && instance != nullptr)
    {
        const int result = instance->process (inputChannels, input.numSamples, outputChannels);
        // Cleared before the result is looked at: a failed call may have taken input too, and the
        // next reset must then flush.
        clean = false;
        if (result == RubberBandEngine::ok)
            return true;
    }
    output.clearActiveBufferRegion();
    return false;
}

void ElastiqueEngine::flushAndReset (RubberBandEngine& engine) noexcept
{
    // Run a block of silence through at neutral factors before the reset, so nothing of the old input can
    // linger in the engine.
    brx::zero32f (scratchInput, kScratchFrames);
    brx::zero32f (scratchOutput, kScratchFrames);
    float neutralPitch = 1.0f;
    engine.setFactors (neutralPitch, 1, 1.0f);
    const int needed = engine.getInputFramesNeeded (engineBlockSize);
    // A request larger than the scratch buffers skips the silence and leaves only the reset.
    if (needed <= kScratchFrames)
    {
        // The same buffers serve as input and output, since the result is thrown away.
        float* channels[3] = {scratchInput, scratchOutput, nullptr};
        engine.process (channels, needed, channels);
    }
    // The neutral factors were set for the flush only, so both callers hand over the real ones
    // afterwards.
    engine.reset();
}

void ElastiqueEngine::reset() noexcept
{
    const juce::ScopedTryLock sl (engineLock);
    if (!sl.isLocked() || instance == nullptr)
        return;

    // An instance that has run nothing since its last reset skips the flush, which makes repeated
    // resets cheap.
    if (!clean)
    {
        flushAndReset (*instance);
        clean = true;
    }
    applyFactors (*instance);
    consumedInputFrames = (int)instance->getCurrentInputPosition();
}

// Moves the standby on by one step. A positive result is the number of frames to pass to
// primeStandby, 0 means nothing to feed now, -1 that it was just started afresh and -2 that it was
// dropped because the factors moved too far. On either negative value the caller must count its
// fed input from 0 again.
int ElastiqueEngine::getStandbyFramesNeeded (int outputFrames, int maxFrames) noexcept
{
    if (!blockLockHeld || standby == nullptr)
        return 0;
    const float stretch = stretchFactor.load (kElastiqueRelaxed);
    const float pitch = requestedPitch.load (kElastiqueRelaxed);
    if (!standbyStarted)
    {
        if (!standbyClean)
            flushAndReset (*standby);
        standbyClean = true;
        standbyPitchApplied = pitch;
        standby->setFactors (standbyPitchApplied, 1, stretch);
        standbyStretch = stretch;
        standbyPitchAsked = pitch;
        // The start factors stay fixed while standbyStretch and standbyPitchAsked follow the
        // nudges, so small changes cannot add up unnoticed: from a stretch of 1.0, 1.0015 is
        // followed, but a further step to 1.003 drops the standby.
        standbyStartStretch = stretch;
        standbyStartPitch = pitch;
        standbyStarted = true;
        return -1;
    }
    // What the standby holds was made at the factors it started with: far from them (a new tempo or
    // transposition) it would start late at the new ones; the caller starts it again once they settle.
    if (standbyMovedFar (stretch, pitch))
    {
        standbyStarted = false;
        return -2;
    }
    // Nudges (the phase lock's) it follows as a playing run does.
    if (stretch != standbyStretch || pitch != standbyPitchAsked)
    {
        standbyPitchApplied = pitch;
        standby->setFactors (standbyPitchApplied, 1, stretch);
        standbyStretch = stretch;
        standbyPitchAsked = pitch;
    }
    // From here on it may hold input, so its next start has to flush it.
    standbyClean = false;
    return standby->getPrimingFramesNeeded (outputFrames, maxFrames);
}

void ElastiqueEngine::primeStandby (const juce::AudioSourceChannelInfo& input) noexcept
{
    if (!blockLockHeld || standby == nullptr || !standbyStarted ||
        input.buffer->getNumChannels() < numChannels)
        return;
    for (int c = 0; c < numChannels; ++c)
        inputChannels[c] = input.buffer->getReadPointer (c) + input.startSample;
    inputChannels[numChannels] = nullptr;
    standby->prime (inputChannels, input.numSamples);
}

bool ElastiqueEngine::standbyMovedFar (float stretch, float pitch) const noexcept
{
    // The limit is relative: from 0.5 a change of up to 0.001 is followed. The negated comparison
    // makes NaN count as far.
    const auto movedFar = [] (float now, float then)
    { return !(std::abs (now - then) <= kStandbyFollowedChange * std::abs (then)); };
    return movedFar (stretch, standbyStartStretch) || movedFar (pitch, standbyStartPitch);
}

bool ElastiqueEngine::isStandbyPrimed (int outputFrames) const noexcept
{
    return blockLockHeld && standby != nullptr && standbyStarted && standby->isPrimed (outputFrames);
}

bool ElastiqueEngine::swapInStandby (int outputFrames) noexcept
{
    // Asked for factors far from the standby's since its last step (a new tempo in this very block), it
    // would start at the old ones.
    if (!isStandbyPrimed (outputFrames) || instance == nullptr ||
        standbyMovedFar (stretchFactor.load (kElastiqueRelaxed), requestedPitch.load (kElastiqueRelaxed)))
        return false;

    // Saved because clean describes the current instance, which is about to change.
    const bool oldClean = clean;
    std::swap (instance, standby);
    // The new current run's input so far is this block's: the caller follows it from its start.
    positionAtBlockStart = 0;
    // With both counts at 0, endBlock adds the new instance's whole input position: if it stands
    // at 3500 then, the caller is told 3500 frames, those fed ahead included.
    consumedInputFrames = 0;
    // Factors asked for since the standby's last step reach it with the next request.
    appliedSpeed.store (requestedSpeed.load (kElastiqueRelaxed), kElastiqueRelaxed);
    appliedPitch.store (standbyPitchApplied, kElastiqueRelaxed);
    // This replaces a flag that was meant for the old instance; it stays set only if the standby's
    // own factors differ from those requested.
    factorsChanged.store (standbyStretch != stretchFactor.load (kElastiqueRelaxed) ||
                              standbyPitchAsked != requestedPitch.load (kElastiqueRelaxed),
                          kElastiqueRelaxed);
    clean = false;
    // The old current run, now the second, is reset when it is next started.
    standbyClean = oldClean;
    standbyStarted = false;
    return true;
}

int ElastiqueEngine::getPrimingFramesNeeded (int outputFrames, int maxFrames) noexcept
{
    if (!blockLockHeld || instance == nullptr)
        return 0;
    if (factorsChanged.load (kElastiqueRelaxed))
        applyFactors (*instance);
    // Priming fills the instance without process being called, so the mark is cleared here for the
    // next reset to flush.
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
    // Gives no output, but the input position it moves is counted by endBlock like that of a
    // played block.
    instance->prime (inputChannels, input.numSamples);
}

bool ElastiqueEngine::isPrimed (int outputFrames) const noexcept
{
    return blockLockHeld && instance != nullptr && instance->isPrimed (outputFrames);
}

RubberBandEngine::Work ElastiqueEngine::getWork() const noexcept
{
    // Never waits: with the lock held by another thread, or no instance, the counts come back
    // empty.
    const juce::ScopedTryLock sl (engineLock);
    if (!sl.isLocked() || instance == nullptr)
        return {};
    return instance->getWork();
}

RubberBandEngine::Work ElastiqueEngine::getStandbyWork() const noexcept
{
    const juce::ScopedTryLock sl (engineLock);
    if (!sl.isLocked() || standby == nullptr)
        return {};
    return standby->getWork();
}

void ElastiqueEngine::beginBlock() noexcept
{
    // A second call in an open block must not enter the re-entrant lock again, as endBlock leaves
    // it only once.
    if (blockLockHeld)
        return;
    blockLockHeld = engineLock.tryEnter();
    blockLockMissed = !blockLockHeld;
    if (blockLockHeld && instance != nullptr)
        positionAtBlockStart = instance->getCurrentInputPosition();
}

void ElastiqueEngine::endBlock() noexcept
{
    // Cleared even when the block never got the lock, so that requests between blocks are answered
    // again.
    blockLockMissed = false;
    if (!blockLockHeld)
        return;
    if (instance != nullptr)
    {
        const int64_t consumed = instance->getCurrentInputPosition() - positionAtBlockStart;
        // A reset inside the block can put the position below where the block began; such a
        // difference is not counted.
        if (consumed >= 0)
            consumedInputFrames += (int)consumed;
    }
    // Cleared while the lock is still held, so the flag does not claim a lock that another thread
    // may have taken.
    blockLockHeld = false;
    engineLock.exit();
}

int ElastiqueEngine::takeConsumedInputFrames() noexcept
{
    const juce::ScopedTryLock sl (engineLock);
    // On a miss the count is left as it is, and the next call returns it with whatever was added
    // since.
    if (!sl.isLocked())
        return 0;
    const int consumed = consumedInputFrames;
    consumedInputFrames = 0;
    return consumed;
}

bool ElastiqueEngine::isSupported (float pitch, float speed) noexcept
{
    // Negated so that NaN is refused as well.
    if (!(speed >= 0.1f && speed <= 4.0f && pitch >= 0.25f))
        return false;
    // Values allowed one by one can still fail together: pitch 0.25 at speed 4 gives 0.0625, below
    // 0.1.
    const float ratio = pitch / speed;
    return ratio >= 0.1f && ratio <= 10.0f;
}

} // namespace brio
