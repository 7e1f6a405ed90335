#pragma once

#include "foundation/lube/WrappedStreamTextSource.h"

#include <juce_core/juce_core.h>

namespace lube
{

/** The characters of a block of UTF-8 bytes in memory. One thread at a time. */
class MemoryTextSource : public WrappedStreamTextSource
{
public:
    /** Reads from its own copy of the block's bytes. Reading thread. */
    explicit MemoryTextSource (const juce::MemoryBlock& block);

    /** Reads the caller's bytes without copying them; the caller keeps them alive while the source is
        used. Reading thread. */
    MemoryTextSource (const void* data, size_t numBytes);

private:
    JUCE_LEAK_DETECTOR (MemoryTextSource)
};

} // namespace lube
