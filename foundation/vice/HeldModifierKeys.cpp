/*
 * Shares the modifier keys between threads through one atomic: the message thread refreshes it on
 * each read, other threads only load it.
 */
#include "foundation/vice/HeldModifierKeys.h"

#include <atomic>

namespace vice
{

namespace
{
    std::atomic<int> heldFlags{0};

    bool onMessageThread() noexcept
    {
        // Without a message manager the caller gets the copy, which starts at 0, no keys.
        auto* manager = juce::MessageManager::getInstanceWithoutCreating();
        return manager != nullptr && manager->isThisTheMessageThread();
    }
} // namespace

juce::ModifierKeys HeldModifierKeys::now() noexcept
{
    if (onMessageThread())
    {
        renew();
        return juce::ModifierKeys::currentModifiers;
    }
    return juce::ModifierKeys (heldFlags.load (std::memory_order_relaxed));
}

void HeldModifierKeys::renew() noexcept
{
    heldFlags.store (juce::ModifierKeys::currentModifiers.getRawFlags(), std::memory_order_relaxed);
}

} // namespace vice
