#pragma once

#include "audio/DataReader.h"

#include <juce_core/juce_core.h>

namespace media
{

/** Reader parameters over a JUCE input stream; with ownsStream set the reader deletes it when it closes. */
class InputStreamReaderParams : public DataReaderParams
{
public:
    const char* getClassName() const noexcept override { return "InputStreamReaderParams"; }

    juce::InputStream* stream = nullptr;
    int ownsStream = 0;
};

} // namespace media
