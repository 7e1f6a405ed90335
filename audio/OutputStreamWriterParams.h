#pragma once

#include "audio/DataWriter.h"

#include <juce_core/juce_core.h>

namespace media
{

/** Writer parameters over a JUCE output stream; with ownsStream set the writer deletes it when it closes. */
class OutputStreamWriterParams : public DataWriterParams
{
public:
    const char* getClassName() const noexcept override { return "OutputStreamWriterParams"; }

    juce::OutputStream* stream = nullptr;
    int ownsStream = 0;
};

} // namespace media
