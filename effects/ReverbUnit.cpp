/*
 * Connects the reverb's parameters and audio blocks to a Reverberator. Each parameter exists
 * twice: a double kept here for the getters and for spotting changes, and the engine's own copy,
 * which is written only when the double really changes. Blocks are cut into pieces that fit the
 * engine's mono scratch buffer, so prepare must run before process does any work.
 */
#include "effects/ReverbUnit.h"

#include "effects/BlockPieces.h"
#include "effects/ValueChange.h"

#include <cmath>

namespace audio
{

ReverbUnit::ReverbUnit (int32_t channels) : BusUnit (channels) {}

// Updates the stored value and tells the setter whether to forward it. Repeated settings therefore
// raise no flags in the engine and cause no filter redesign or new glide.
bool ReverbUnit::changes (double& stored, double value) noexcept
{
    if (!differs (value, stored))
        return false;
    stored = value;
    return true;
}

void ReverbUnit::setDryLevel (double value) noexcept
{
    if (changes (dryLevel, value))
        reverberator.setDry (static_cast<float> (value));
}

void ReverbUnit::setWetLevel (double value) noexcept
{
    if (changes (wetLevel, value))
        reverberator.setWet (static_cast<float> (value));
}

void ReverbUnit::setDuration (double value) noexcept
{
    if (changes (duration, value))
        reverberator.setRoom (static_cast<float> (value));
}

void ReverbUnit::setDamping (double value) noexcept
{
    if (changes (damping, value))
        reverberator.setDamp (static_cast<float> (value));
}

void ReverbUnit::setStereoSpread (double value) noexcept
{
    if (changes (stereoSpread, value))
        reverberator.setWidth (static_cast<float> (value));
}

void ReverbUnit::setFreeze (double value) noexcept
{
    if (changes (freezeAmount, value))
        reverberator.setFreeze (static_cast<float> (value));
}

void ReverbUnit::setRoomSize (double value) noexcept
{
    if (changes (roomSize, value))
        reverberator.setRoomSize (static_cast<float> (value));
}

void ReverbUnit::setLowPassCutoff (double value) noexcept
{
    if (changes (lowPassCutoff, value))
        reverberator.setLowPassCutoff (value);
}

void ReverbUnit::setHighPassCutoff (double value) noexcept
{
    if (changes (highPassCutoff, value))
        reverberator.setHighPassCutoff (value);
}

void ReverbUnit::unfreeze() noexcept
{
    reverberator.unfreeze();
}

void ReverbUnit::declarePorts (PortsDescription& ports)
{
    BusUnit::declarePorts (ports);
    // Set after the base call so that this tail is the one that stands.
    ports.setTailMs (100);
}

void ReverbUnit::prepare (const ProcessSetup& setup)
{
    reverberator.prepare (setup.sampleRate);
    reverberator.allocateMono (setup.blockSize);
}

int ReverbUnit::process (juce::AudioBuffer<float>& block)
{
    const int channels = block.getNumChannels();
    // A capacity of 0 means the scratch buffer was never allocated or its allocation failed; the
    // block is then left untouched.
    if ((channels != 1 && channels != 2) || reverberator.getMonoCapacity() == 0)
        return 0;
    // processStereo handles no more frames than the scratch buffer holds, so longer blocks have to
    // arrive in pieces. Pending parameter changes are picked up once per stereo piece.
    forEachPiece (block, reverberator.getMonoCapacity(),
                  [this, channels] (juce::AudioBuffer<float>& piece)
                  {
                      if (channels == 2)
                          reverberator.processStereo (piece.getWritePointer (0), piece.getWritePointer (1),
                                                      piece.getNumSamples());
                      else
                          reverberator.processMono (piece.getWritePointer (0), piece.getNumSamples());
                  });
    return 0;
}

} // namespace audio
