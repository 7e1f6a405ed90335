#include "midi/KezModuleImpl.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace kez_midi_thread_test
{

/** A title sender that holds the MIDI thread inside the library until the test lets it go. */
struct Gate
{
    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::string> sent;
    bool open = false;
};
Gate gate;

int heldTitle (const char* text, int)
{
    std::unique_lock held (gate.lock);
    gate.sent.emplace_back (text);
    gate.changed.notify_all();
    gate.changed.wait (held, [] { return gate.open; });
    return 0;
}

TEST (KezMidiThread, PostsWaitOnlyWhileConnectedAndAStopEndsAfterTheMessageInHand)
{
    {
        const std::lock_guard held (gate.lock);
        gate.sent.clear();
        gate.open = false;
    }
    const juce::TemporaryFile none;
    kez::Module module (none.getFile());
    kez::Module::Impl impl (module, none.getFile());
    impl.entries.sendMidiSysexTitle = heldTitle;
    auto& thread = impl.midiThread;
    // Stops the thread, then lets the title in hand go; also on a failed assertion, which would otherwise
    // leave the thread held in the library and end the whole program when it is destroyed.
    const auto stopAndLetGo = [&thread]
    {
        thread.signalThreadShouldExit();
        {
            const std::lock_guard held (gate.lock);
            gate.open = true;
        }
        gate.changed.notify_all();
        return thread.waitForThreadToExit (
            static_cast<int> (testing_support::scaledDeadline (std::chrono::seconds (5)).count()));
    };
    const juce::ScopeGuard stopOnAnyEnd{[&stopAndLetGo] { stopAndLetGo(); }};

    impl.connected = true;
    thread.postTitle (0, "early", 0);
    EXPECT_EQ (thread.getNumQueued(), 0); // not running yet

    thread.startThread();
    impl.connected = false;
    thread.postTitle (0, "unconnected", 0);
    EXPECT_EQ (thread.getNumQueued(), 0);

    impl.connected = true;
    for (const auto* text : {"one", "two", "three"})
        thread.postTitle (0, text, 0);
    {
        std::unique_lock held (gate.lock);
        ASSERT_TRUE (gate.changed.wait_for (held, testing_support::scaledDeadline (std::chrono::seconds (5)),
                                            [] { return !gate.sent.empty(); }));
    }

    EXPECT_TRUE (stopAndLetGo());

    EXPECT_EQ (gate.sent, std::vector<std::string>{"one"});
    EXPECT_EQ (thread.getNumQueued(), 2);
    thread.clearQueue();
    EXPECT_EQ (thread.getNumQueued(), 0);
    impl.connected = false;
}

} // namespace kez_midi_thread_test
