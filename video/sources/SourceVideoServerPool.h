#pragma once

#include "video/sources/SourceVideoServerHvVideo.h"
#include "video/sources/StoppableObject.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace video
{

class SourceVideoClientImageCache;
class SourceVideoClientThreaded;

/** The decoding servers of one video client and the "ServerPool" thread that keeps the client's picture
    lists filled around the position it asks for: decoding ahead, repositioning after a jump, handing a
    jump to a server parked at a cue, locator or loop start, wrapping at a loop end and, playing backwards
    with a second list, filling it with what precedes the first. */
class SourceVideoServerPool : private juce::Thread, public StoppableObject
{
public:
    /** The servers' roles. */
    static constexpr int kCueServer = 2;
    static constexpr int kFirstLocatorServer = 3;
    static constexpr int kLoopStartServer = 8;
    static constexpr int kServerSlots = 9;

    /** Servers 0 and 8, and with a second list 1 to 6, decoding into pixelFormat; not running. Client's
        thread. */
    SourceVideoServerPool (SourceVideoClientThreaded& client, int pixelFormat);

    /** Stops the thread and the servers' seek jobs, then deletes the servers. Client's thread. */
    ~SourceVideoServerPool() override;

    /** Opens the current server (false when that fails) and reopens the others on path. Client's thread,
        thread stopped. */
    bool openAll (const juce::String& path, bool allowHardwareDecoder);

    /** Closes every server and forgets the durations. Client's thread, thread stopped. */
    void closeAll();

    /** Which of decoders 0 and 1 is current (also the list it fills). Any thread. */
    int getCurrentIndex() const noexcept { return currentIndex.load(); }

    /** The current decoder. Client's thread while the thread is stopped, else the pool thread. */
    SourceVideoServerHvVideo* getCurrentServer() const noexcept { return getServer (getCurrentIndex()); }

    /** The server at index 0 to 8, or null (absent roles). Any thread (tests). */
    SourceVideoServerHvVideo* getServer (int index) const noexcept;

    /** Parks the cue server at ms (two lists only). Render thread. */
    void prepareCue (bool reverse, double ms);

    /** Parks locator server index (0 to 3, two lists only) at ms. Render thread. */
    void prepareLocator (int index, bool reverse, double ms);

    /** Stores the loop start (pass and ms), parking the loop-start server there. Render thread. */
    void setLoopStart (int pass, bool reverse, double ms);

    /** Stores the loop end. Render thread. */
    void setLoopEnd (int pass, double ms);

    /** Turns the loop on or off. Render thread. */
    void setLoopEnabled (bool enabled) noexcept { loopEnabled.store (enabled); }

    /** Wakes the thread for a new requested position, starting it when it ended. Render thread. */
    void notify();

    /** Whether the running thread has been asked to end. Any thread. */
    bool shouldStop() const override;

    /** Ends the thread (signalled and waited for, never killed) and removes this pool's servers' seek jobs,
        waiting until a running one returned. Client's thread. */
    void stop();

    /** Whether the thread runs. Any thread. */
    bool isRunning() const { return isThreadRunning(); }

    /** The loop fields as stored. Any thread. */
    bool isLoopEnabled() const noexcept { return loopEnabled.load(); }
    double getLoopStartMs() const noexcept { return loopStartMs.load(); }
    int getLoopStartPass() const noexcept { return loopStartPass.load(); }
    double getLoopEndMs() const noexcept { return loopEndMs.load(); }
    int getLoopEndPass() const noexcept { return loopEndPass.load(); }

    /** The length of the last backward refill in ms (0 before one). Any thread (tests). */
    double getLastRefillLength() const noexcept { return lastRefillLength.load(); }

    /** Refills run so far. Any thread (tests). */
    int getRefillCount() const noexcept { return refillCount.load(); }

    /** Seeks the current decoder made on the thread, and the time of the last one. Any thread (tests). */
    int getJumpCount() const noexcept { return jumpCount.load(); }
    double getLastJumpTime() const noexcept { return lastJumpTime.load(); }

    /** Hand-overs to a parked server so far. Any thread (tests). */
    int getHandOverCount() const noexcept { return handOverCount.load(); }

    /** How many times the thread ended for want of requests. Any thread (tests). */
    int getIdleEnds() const noexcept { return idleEnds.load(); }

    /** The buffered duration of one list, once the first pass computed it. Pool thread. */
    double getBufferDurationMs() const noexcept { return bufferDurationMs; }

private:
    struct RefillTask
    {
        double startMs = 0.0;
        double lengthMs = 0.0;
        int listIndex = 0;
        int pass = 0;
    };

    /** The loop as one pass of the thread sees it: read once, so that a change meanwhile is never seen
        half. */
    struct Loop
    {
        bool enabled = false;
        double startMs = 0.0;
        int startPass = 0;
        double endMs = 0.0;
        int endPass = 0;
    };

    struct Range
    {
        double lo = 0.0, hi = 0.0;
    };

    void run() override;
    bool waitForRequest();
    void pass();
    Range rangeOf (int list) const;
    bool hasCapacity (int list) const;
    void swapLists();
    bool shouldSwap (double target) const;
    int findPreparedServer (double time, double window) const;
    bool handOver (double delta);
    double jumpTo (bool backOff, double time);
    void runRefill();
    double loopLength (double duration) const;
    void readLoop();

    SourceVideoClientThreaded& client;
    SourceVideoClientImageCache& cache;
    std::array<std::unique_ptr<SourceVideoServerHvVideo>, kServerSlots> owned; // never moved
    std::array<std::atomic<SourceVideoServerHvVideo*>, kServerSlots>
        servers{}; // by role; swapped by hand-overs
    std::atomic<int> currentIndex{0}, otherIndex{1};
    double bufferDurationMs = 0.0;
    double frameDurationMs = 0.0;
    std::unique_ptr<RefillTask> refillTask;
    std::atomic<bool> loopEnabled{false};
    std::atomic<double> loopStartMs{0.0};
    std::atomic<int> loopStartPass{0};
    std::atomic<double> loopEndMs{0.0};
    std::atomic<int> loopEndPass{0};
    Loop loop; // pool thread only
    const bool singleListMode;
    bool wrapActive = false;
    bool passAgain = false; // pool thread only: the pass left decoding ahead to an immediate next one
    double jumpMarginMs = 80.0;
    double aheadMarginMs = 80.0;

    // The thread's wake-up: a request since the last wait keeps it from ending.
    std::mutex wakeMutex;
    std::condition_variable wakeUp;
    bool requested = false; // guarded by wakeMutex
    bool active = false;    // guarded by wakeMutex: the thread is running or about to start

    std::atomic<double> lastRefillLength{0.0};
    std::atomic<int> refillCount{0};
    std::atomic<int> jumpCount{0};
    std::atomic<double> lastJumpTime{-1.0};
    std::atomic<int> handOverCount{0};
    std::atomic<int> idleEnds{0};
};

} // namespace video
