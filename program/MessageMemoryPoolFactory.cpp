#include "program/MessageMemoryPoolFactory.h"

namespace torvane_program
{

MessageMemoryPoolFactory::MessageMemoryPoolFactory()
{
    // Posted juce::Message objects, and the action broadcaster's messages.
    reserve (48, 1024);
    reserve (40, 64);
}

MessageMemoryPoolFactory::~MessageMemoryPoolFactory()
{
    const juce::ScopedLock sl (lock);
    pools.clear();
    blockSizes.clear();
}

MessageMemoryPoolFactory::Pool& MessageMemoryPoolFactory::poolFor (std::size_t size)
{
    for (std::size_t i = 0; i < blockSizes.size(); ++i)
        if (blockSizes[i] == size)
            return *pools[i];

    pools.push_back (std::make_unique<Pool> (static_cast<int> (size), static_cast<int> (defaultBlockCount)));
    blockSizes.push_back (size);
    return *pools.back();
}

void* MessageMemoryPoolFactory::allocate (std::size_t size)
{
    const juce::ScopedLock sl (lock);
    return poolFor (size).allocate();
}

bool MessageMemoryPoolFactory::release (void* block)
{
    const juce::ScopedLock sl (lock);

    for (auto& pool : pools)
        if (pool->release (block))
            return true;

    return false;
}

void MessageMemoryPoolFactory::purge()
{
    const juce::ScopedLock sl (lock);

    for (auto& pool : pools)
        pool->purge();
}

void MessageMemoryPoolFactory::reserve (std::size_t size, int count)
{
    const juce::ScopedLock sl (lock);

    for (std::size_t i = 0; i < blockSizes.size(); ++i)
    {
        if (blockSizes[i] == size)
        {
            pools[i]->reserve (count);
            return;
        }
    }

    pools.push_back (std::make_unique<Pool> (static_cast<int> (size), count));
    blockSizes.push_back (size);
}

int MessageMemoryPoolFactory::getNumPools() const
{
    const juce::ScopedLock sl (lock);
    return static_cast<int> (pools.size());
}

int MessageMemoryPoolFactory::getBlockSize (int poolIndex) const
{
    const juce::ScopedLock sl (lock);
    return pools.at (static_cast<std::size_t> (poolIndex))->getBlockSize();
}

int MessageMemoryPoolFactory::getNumUsedBlocks (int poolIndex) const
{
    const juce::ScopedLock sl (lock);
    return pools.at (static_cast<std::size_t> (poolIndex))->getNumUsedBlocks();
}

int MessageMemoryPoolFactory::getNumFreeBlocks (int poolIndex) const
{
    const juce::ScopedLock sl (lock);
    return pools.at (static_cast<std::size_t> (poolIndex))->getNumFreeBlocks();
}

} // namespace torvane_program
