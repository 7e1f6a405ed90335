/*
 * Checks on which thread, in which order and at which pass the texture manager carries out
 * removals. A recorder puts its own function in place of the real removal, so no Ogre is needed
 * and names are plain labels. The manager is one instance shared by the tests, so each test's
 * recorder has to hand it back drained, unbound and without a remover.
 */
#include "video/core/VideoTextureManager.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{

using video::VideoTextureManager;

/** Records the removals the manager does, with the thread that did each. */
struct Removals
{
    Removals()
    {
        // The function keeps a pointer to this object, so it must be taken out of the manager
        // before the object goes; the destructor does that.
        VideoTextureManager::getInstance().setRemover (
            [this] (const std::string& name)
            {
                const std::lock_guard<std::mutex> hold (mutex);
                names.push_back (name);
                threads.push_back (std::this_thread::get_id());
            });
    }
    ~Removals()
    {
        auto& manager = VideoTextureManager::getInstance();
        // Drains while a remover is still installed, so that no name left in the queue reaches the
        // next test.
        manager.processPendingRemovals();
        manager.bindToThread (nullptr);
        manager.setRemover (nullptr);
    }
    std::vector<std::string> taken()
    {
        const std::lock_guard<std::mutex> hold (mutex);
        return names;
    }
    std::mutex mutex;
    std::vector<std::string> names;
    std::vector<std::thread::id> threads;
};

} // namespace

TEST (VideoTextureManager, TheRenderThreadRemovesAtOnceOthersWaitForItsNextPass)
{
    Removals removals;
    auto& manager = VideoTextureManager::getInstance();
    // No thread is bound yet, so the name is queued. The bound thread's own removal below does not
    // flush it.
    manager.removeTexture ("early");
    std::thread render (
        [&]
        {
            manager.bindToThread (juce::Thread::getCurrentThreadId());
            manager.removeTexture ("own");
            EXPECT_EQ (removals.taken(), (std::vector<std::string>{"own"}));
        });
    render.join();
    manager.removeTexture ("late");
    EXPECT_EQ (removals.taken().size(), 1u) << "another thread's removal waits";
    // The draining thread is not the bound one: the remover runs on whichever thread calls
    // processPendingRemovals.
    std::thread pass ([&] { manager.processPendingRemovals(); });
    const auto passThread = pass.get_id();
    pass.join();
    EXPECT_EQ (removals.taken(), (std::vector<std::string>{"own", "early", "late"}));
    EXPECT_EQ (removals.threads.back(), passThread);
}

TEST (VideoTextureManager, NamesQueuedDuringADrainAreRemovedAtTheFollowingPass)
{
    Removals removals;
    auto& manager = VideoTextureManager::getInstance();
    bool queuedDuringDrain = false;
    manager.setRemover (
        [&] (const std::string& name)
        {
            const std::lock_guard<std::mutex> hold (removals.mutex);
            removals.names.push_back (name);
            if (!queuedDuringDrain)
            {
                queuedDuringDrain = true;
                // The join inside the remover returns only if removeTexture can queue a name while
                // a drain is running. It must also not call the remover itself, which would wait
                // for the mutex held here.
                std::thread other ([&] { manager.removeTexture ("during"); });
                other.join();
            }
        });
    manager.removeTexture ("first");
    manager.removeTexture ("second");
    manager.processPendingRemovals();
    EXPECT_EQ (removals.taken(), (std::vector<std::string>{"first", "second"}));
    manager.processPendingRemovals();
    EXPECT_EQ (removals.taken(), (std::vector<std::string>{"first", "second", "during"}));
}
