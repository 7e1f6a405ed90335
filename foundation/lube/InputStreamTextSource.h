#pragma once

#include "foundation/lube/TextSource.h"
#include "foundation/vice/StreamOptions.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace lube
{

/** The characters of a byte stream decoded as UTF-8, optionally decompressed and buffered on the way.
    Malformed UTF-8 is decoded as the toolkit's reader decodes it; nothing is reported. One thread at a
    time. */
class InputStreamTextSource : public TextSource
{
public:
    /** Takes ownership of the stream (null gives an empty source) and wraps it as the options say. Reading
        thread. */
    InputStreamTextSource (std::unique_ptr<juce::InputStream> streamToRead,
                           const vice::StreamOptions& options);
    ~InputStreamTextSource() override;

    /** Reads and returns one UTF-8 encoded character. Reading thread. */
    wchar_t next() override;

    /** True while a stream is present and not exhausted. Reading thread. */
    bool hasMore() override;

private:
    std::unique_ptr<juce::InputStream> stream;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InputStreamTextSource)
};

} // namespace lube
