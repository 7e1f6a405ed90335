#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>

namespace brio
{

/** The base of this library's readers: a juce::AudioFormatReader that also tells how many samples its
    format decodes at a time, so that block caches above it can align to that size, and whether a read
    has met a decoding error (the region then reads as silence). */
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

    /** Whether a read of this reader, or of a reader below it, met a decoding error; the region it could
        not decode read as silence. Any thread. */
    virtual bool hasReadError() const noexcept { return readError.load(); }

    /** hasReadError of any reader: false for readers not built on this base, or null. Any thread. */
    static bool readErrorOf (const juce::AudioFormatReader* reader) noexcept;

protected:
    /** Records a decoding error; the first one is logged with this message. The reading thread. */
    void noteReadError (const juce::String& message);

    /** Set by a reader's constructor. */
    int preferredBlockSize = 0;

private:
    std::atomic<bool> readError{false};
};

} // namespace brio
