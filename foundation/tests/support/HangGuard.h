#pragma once

#include <juce_core/juce_core.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace testing_support
{

/** For its scope, a watch that ends the process when the scope is still running after the guard's
    seconds: a hang, which no later check could survive, is reported instead of waited out. */
class HangGuard
{
public:
    explicit HangGuard (int guardSeconds = 60)
        : watch (
              [this, guardSeconds]
              {
                  if (!left.wait (guardSeconds * 1000))
                  {
                      std::fprintf (stderr, "hung: still running after %d s\n", guardSeconds);
                      std::abort();
                  }
              })
    {
    }
    ~HangGuard()
    {
        left.signal();
        watch.join();
    }
    HangGuard (const HangGuard&) = delete;
    HangGuard& operator= (const HangGuard&) = delete;

private:
    juce::WaitableEvent left;
    std::thread watch;
};

} // namespace testing_support
