/*
 * Forwards a volume to the inner gain stage and sends a change message, unless the stage already
 * reports that exact value.
 */
#include "audio/VolumeStageAudioProcessor.h"

namespace brio
{

VolumeStageAudioProcessor::VolumeStageAudioProcessor (int numChannels)
    : BrioAudioProcessor ("Volume", numChannels, numChannels), stage (numChannels, 2.0f, 0.0f)
{
}

void VolumeStageAudioProcessor::setVolume (float volume)
{
    if (volume == stage.getGain())
        return;

    stage.setGain (volume);
    sendChangeMessage();
}

} // namespace brio
