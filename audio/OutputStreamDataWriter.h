#pragma once

#include "audio/DataWriter.h"

#include <juce_core/juce_core.h>

namespace media
{

/** Writes a JUCE output stream for the media layer. One thread at a time. */
class OutputStreamDataWriter : public DataWriter
{
public:
    OutputStreamDataWriter() = default;
    ~OutputStreamDataWriter() override;

    const char* getClassName() const noexcept override { return "OutputStreamDataWriter"; }

    /** Takes the stream of an OutputStreamWriterParams; other parameters or a null stream give −995. */
    int Init (DataWriterParams* params) override;
    int Close() override;
    int Reset() override;
    int PutData (const void* buffer, uint32_t* size) override;
    int SetPosition (uint32_t low, uint32_t high, uint32_t mode) override;
    int GetPosition (uint32_t* low, uint32_t* high) override;

private:
    juce::OutputStream* stream = nullptr;
    int ownsStream = 0;
};

} // namespace media
