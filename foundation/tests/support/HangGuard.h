#pragma once

#include "foundation/tests/support/TestSupport.h"

#include <juce_core/juce_core.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace testing_support
{

/** For its scope, a watch that ends the process when the scope is still running after the guard's
    seconds (scaled by the time factor): a hang, which no later check could survive, is reported instead of
    waited out. */
class HangGuard
{
public:
    explicit HangGuard (int guardSeconds = 60)
        : watch (
              [this, guardSeconds]
              {
                  const auto limit = testing_support::scaledDeadline (std::chrono::seconds (guardSeconds));
                  if (!left.wait (static_cast<int> (limit.count())))
                  {
                      std::fprintf (stderr, "hung: still running after %lld ms\n",
                                    static_cast<long long> (limit.count()));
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
