#include "foundation/lube/MemoryTextSource.h"

namespace lube
{

MemoryTextSource::MemoryTextSource (const juce::MemoryBlock& block)
    : WrappedStreamTextSource (std::make_unique<juce::MemoryInputStream> (block, true))
{
}

MemoryTextSource::MemoryTextSource (const void* data, size_t numBytes)
    : WrappedStreamTextSource (std::make_unique<juce::MemoryInputStream> (data, numBytes, false))
{
}

} // namespace lube
