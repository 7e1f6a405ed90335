#include "audio/AvWrapper.h"

#include <atomic>

namespace ffmpegutils
{

namespace
{
    std::atomic<AvWrapper*> instance{nullptr};
    std::atomic<bool> constructing{false};

    juce::CriticalSection& creationLock()
    {
        static juce::CriticalSection lock;
        return lock;
    }

    // Made before main, so that it exists before any thread can ask for it.
    [[maybe_unused]] juce::CriticalSection& startupLock = AvWrapper::getLock();
    [[maybe_unused]] juce::CriticalSection& startupCreationLock = creationLock();
} // namespace

juce::CriticalSection& AvWrapper::getLock()
{
    static juce::CriticalSection lock;
    return lock;
}

AvWrapper* AvWrapper::getInstanceWithoutCreating() noexcept
{
    return instance.load (std::memory_order_acquire);
}

AvWrapper* AvWrapper::getInstance()
{
    if (auto* existing = instance.load (std::memory_order_acquire))
        return existing;

    const juce::ScopedLock sl (creationLock());
    if (auto* existing = instance.load (std::memory_order_acquire))
        return existing;
    if (constructing.load())
        return nullptr; // asked again from inside the construction

    constructing = true;
    auto* made = new AvWrapper();
    constructing = false;
    instance.store (made, std::memory_order_release);
    return made;
}

AvWrapper::AvWrapper()
{
    // FFmpeg 5 registers its formats and codecs by itself: nothing to call under the lock.
}

AvWrapper::~AvWrapper()
{
    auto* self = this;
    instance.compare_exchange_strong (self, nullptr);
}

} // namespace ffmpegutils
