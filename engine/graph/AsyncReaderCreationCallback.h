#pragma once

namespace juce
{
class AudioFormatReader;
}

namespace torvane_engine
{

/** Receives the reader the media reader factory made for a request. */
class AsyncReaderCreationCallback
{
public:
    /** The requested reader (null when none could be made), which the receiver now owns, and the reader
        error code (0 when none). Message thread. */
    virtual void readerCreated (juce::AudioFormatReader* reader, int error) = 0;

protected:
    ~AsyncReaderCreationCallback() = default;
};

} // namespace torvane_engine
