#pragma once

#include "foundation/lube/InputStreamTextSource.h"

namespace lube
{

/** The part the file and memory sources share: an inner stream source read after this source's own
    push-back store has been drained. One thread at a time. */
class WrappedStreamTextSource : public TextSource
{
public:
    /** Reads the stream as plain, unbuffered UTF-8; null gives an empty source. Reading thread. */
    explicit WrappedStreamTextSource (std::unique_ptr<juce::InputStream> stream);
    ~WrappedStreamTextSource() override;

    /** The last pushed-back character when there is one, else the stream's next character. Reading thread. */
    wchar_t next() override;

    /** True while a pushed-back character or the stream has more. Reading thread. */
    bool hasMore() override;

private:
    InputStreamTextSource inner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WrappedStreamTextSource)
};

} // namespace lube
