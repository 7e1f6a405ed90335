#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace brio
{

/** The base of this library's readers: a juce::AudioFormatReader that also tells how many samples its
    format decodes at a time, so that block caches above it can align to that size. */
class AudioReaderBase : public juce::AudioFormatReader
{
public:
    /** Builds the reader over an input stream it then owns (may be null). Any thread. */
    AudioReaderBase (juce::InputStream* sourceStream, const juce::String& nameOfFormat);

    /** Samples the format decodes at a time; 0 when the format gives none. Any thread. */
    int getPreferredBlockSize() const noexcept { return preferredBlockSize; }

    /** The preferred block size of any reader: 0 for readers that are not built on this base, or null.
        Any thread. */
    static int preferredBlockSizeOf (const juce::AudioFormatReader* reader) noexcept;

protected:
    /** Set by a reader's constructor. */
    int preferredBlockSize = 0;
};

} // namespace brio
