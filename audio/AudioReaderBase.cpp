/*
 * Lets callers query any juce reader through a runtime cast, and keeps an error flag that stays
 * set.
 */
#include "audio/AudioReaderBase.h"

namespace brio
{

AudioReaderBase::AudioReaderBase (juce::InputStream* sourceStream, const juce::String& nameOfFormat)
    : juce::AudioFormatReader (sourceStream, nameOfFormat)
{
}

int AudioReaderBase::preferredBlockSizeOf (const juce::AudioFormatReader* reader) noexcept
{
    // The cast gives null for a null reader as well, so both cases fall through to 0.
    if (auto* ours = dynamic_cast<const AudioReaderBase*> (reader))
        return ours->getPreferredBlockSize();

    return 0;
}

bool AudioReaderBase::readErrorOf (const juce::AudioFormatReader* reader) noexcept
{
    if (auto* ours = dynamic_cast<const AudioReaderBase*> (reader))
        return ours->hasReadError();

    return false;
}

void AudioReaderBase::noteReadError (const juce::String& message)
{
    // exchange returns the old value, so only one of several failing threads logs.
    if (!readError.exchange (true))
        juce::Logger::writeToLog (getFormatName() + ": " + message);
}

} // namespace brio
