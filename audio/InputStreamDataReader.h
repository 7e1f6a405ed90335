#pragma once

#include "audio/DataReader.h"

#include <juce_core/juce_core.h>

namespace media
{

/** Reads a JUCE input stream for the media layer. One thread at a time. */
class InputStreamDataReader : public DataReader
{
public:
    InputStreamDataReader() = default;
    ~InputStreamDataReader() override;

    const char* getClassName() const noexcept override { return "InputStreamDataReader"; }

    /** Takes the stream of an InputStreamReaderParams; other parameters or a null stream give −995. */
    int Init (DataReaderParams* params) override;
    int Close() override;
    int Reset() override;
    /** −895 when fewer bytes came than asked and the read started at or past the end. */
    int ReadData (void* buffer, uint32_t* size) override;
    int MovePosition (uint64_t n) override;
    int CacheData (void* buffer, uint32_t* size, int32_t offset) override;
    uint64_t GetPosition() override;
    uint64_t GetSize() override;
    int SetPosition (double fraction) override;

    /** Moves to byte offset n (back to 0 first when n lies behind the position); a status. */
    int MoveToOffset (uint64_t n);

    /** The stream, or null. */
    juce::InputStream* getStream() const noexcept { return stream; }

private:
    juce::InputStream* stream = nullptr;
    int ownsStream = 0;
};

} // namespace media
