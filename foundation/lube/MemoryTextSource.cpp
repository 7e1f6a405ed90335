#include "foundation/lube/MemoryTextSource.h"

namespace lube
{

// The stream takes a copy-constructed block: JUCE's copying stream constructor copy-assigns it, which
// copies from a null pointer when the block is empty.
MemoryTextSource::MemoryTextSource (const juce::MemoryBlock& block)
    : WrappedStreamTextSource (std::make_unique<juce::MemoryInputStream> (juce::MemoryBlock (block)))
{
}

MemoryTextSource::MemoryTextSource (const void* data, size_t numBytes)
    : WrappedStreamTextSource (std::make_unique<juce::MemoryInputStream> (data, numBytes, false))
{
}

} // namespace lube
