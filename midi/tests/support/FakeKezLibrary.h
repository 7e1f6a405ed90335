#pragma once

#include "midi/kez/KezCallbacks.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace fake_kez
{

/** What the fake link library records and answers; one per loaded copy of the library. */
struct Control
{
    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::string> calls;
    KezCallbacks* callbacks = nullptr;
    const char* name = nullptr;
    const char* id = nullptr;
    int type = 0;
    std::vector<std::thread> threads; // the library's own threads, joined by deleteKez
    bool holdWaits = false;           // keeps waitForIPadConnection's callers in it until released

    void record (std::string call)
    {
        {
            const std::lock_guard held (lock);
            calls.push_back (std::move (call));
        }
        changed.notify_all();
    }

    std::vector<std::string> takeCalls()
    {
        const std::lock_guard held (lock);
        return std::exchange (calls, {});
    }

    /** Calls the callbacks on a thread of the library's own, as the library would. */
    void fire (std::function<void (KezCallbacks&)> callback)
    {
        const std::lock_guard held (lock);
        threads.emplace_back (
            [this, callback]
            {
                KezCallbacks* target;
                {
                    const std::lock_guard inner (lock);
                    target = callbacks;
                }
                if (target != nullptr)
                    callback (*target);
            });
    }

    void releaseWaits()
    {
        {
            const std::lock_guard held (lock);
            holdWaits = false;
        }
        changed.notify_all();
    }

    void joinThreads()
    {
        std::vector<std::thread> running;
        {
            const std::lock_guard held (lock);
            running.swap (threads);
        }
        for (auto& thread : running)
            thread.join();
    }
};

} // namespace fake_kez

/** The entry the test reaches the fake through (not one of the library's own). */
extern "C" fake_kez::Control* fakeKezControl();
