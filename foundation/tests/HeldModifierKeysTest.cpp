#include "foundation/task/MessageThreadFlag.h"
#include "foundation/tests/support/TestSupport.h"
#include "foundation/vice/HeldModifierKeys.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{

using testing_support::waitUntil;

// The toolkit changes its keys on the message thread while a driver's thread reads them through the copy:
// each change is seen there after a poll, and the sanitizer sees no read of the toolkit's own value.
TEST (HeldModifierKeys, AnotherThreadSeesTheKeysTheMessageThreadHoldsAfterAPoll)
{
    const task::MessageThreadFlag keepsThePollerRunning ([] {});
    std::atomic<int> seen{-1};
    std::atomic<bool> reading{true};
    std::thread reader (
        [&]
        {
            while (reading.load())
            {
                seen.store (vice::HeldModifierKeys::now().getRawFlags());
                std::this_thread::yield();
            }
        });

    const struct
    {
        const char* held;
        int flags;
    } cases[] = {
        {"shift", juce::ModifierKeys::shiftModifier},
        {"ctrl and alt", juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier},
        {"nothing", 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.held);
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys (c.flags);
        EXPECT_TRUE (waitUntil ([&] { return seen.load() == c.flags; }));
        EXPECT_EQ (c.flags, vice::HeldModifierKeys::now().getRawFlags());
    }

    reading = false;
    reader.join();
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
}

} // namespace
