#pragma once

#include "engine/graph/AsyncCreateReader.h"

namespace torvane_engine
{

/** The job every reader request queues: the reader of the whole file or of a slice of it, a silent
    reader for a request without real media, or the reader FFmpeg makes of a web stream. */
class AsyncCreateFullReader : public AsyncCreateReader
{
public:
    using AsyncCreateReader::AsyncCreateReader;

protected:
    juce::AudioFormatReader* createReader (juce::InputStream* stream) override;

private:
    juce::AudioFormatReader* openPreferred (const juce::File& file);
    juce::AudioFormatReader* cutSlice (juce::AudioFormatReader* reader);
};

} // namespace torvane_engine
