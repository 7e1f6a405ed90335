/*
 * Keeps a client's frame lists filled around its requested playback position, using several
 * decoders of one file and a background thread. A call to notify starts or wakes the thread, which
 * runs a pass, waits for the next request and ends after an idle second. A pass compares the
 * requested position with the cached ranges, then swaps lists, jumps or decodes ahead as needed.
 * The current index picks both a decoder and the list it fills, so swapping lists swaps decoders
 * too. In backward play the other decoder refills the other list. Positions include the file's
 * start offset; seek times do not.
 */
#include "video/sources/SourceVideoServerPool.h"

#include "video/sources/SourceVideoClientImageCache.h"
#include "video/sources/SourceVideoClientThreaded.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace video
{

namespace
{

    constexpr int kIdleEndMs = 1000;
    // A parked decoder may take over when it stands at most this far before the wanted time.
    constexpr double kHandOverWindowMs = 1000.0;
    // Shorter forward gaps are decoded through instead of being jumped.
    constexpr double kJumpDistanceMs = 500.0;
    constexpr double kLongestRefillMs = 3000.0;
    constexpr double kShortestRefillMs = 80.0;

} // namespace

// In single-list mode just slot 0 and the loop-start slot get a decoder; the rest hold null, so
// callers test what getServer returns. The owned array keeps its order for life, while a hand-over
// exchanges the raw pointers in servers.
SourceVideoServerPool::SourceVideoServerPool (SourceVideoClientThreaded& owner, int pixelFormat)
    : juce::Thread ("ServerPool"), client (owner), cache (*owner.getImageCache()),
      singleListMode (!owner.hasAlternateFrameMemory())
{
    for (int i = 0; i < kServerSlots; ++i)
    {
        // Server 7 has no role and is not made.
        const bool wanted = i == 0 || i == kLoopStartServer || (!singleListMode && i < 7);
        if (wanted)
            owned[static_cast<size_t> (i)] =
                std::make_unique<SourceVideoServerHvVideo> (pixelFormat, nullptr);
        servers[static_cast<size_t> (i)].store (owned[static_cast<size_t> (i)].get());
    }
}

SourceVideoServerPool::~SourceVideoServerPool()
{
    stop();
}

SourceVideoServerHvVideo* SourceVideoServerPool::getServer (int index) const noexcept
{
    if (index < 0 || index >= kServerSlots)
        return nullptr;
    return servers[static_cast<size_t> (index)].load();
}

// Slots are opened in index order. A failure of the current server ends the loop and leaves the
// later slots untouched; the result of reopening another server does not affect the return value.
bool SourceVideoServerPool::openAll (const juce::String& path, bool allowHardwareDecoder)
{
    wrapActive = false;
    for (int i = 0; i < kServerSlots; ++i)
    {
        auto* server = getServer (i);
        if (server == nullptr)
            continue;
        if (i == getCurrentIndex())
        {
            if (!server->open (path, allowHardwareDecoder))
            {
                juce::Thread::sleep (1);
                return false;
            }
            server->flushPendingSeek();
        }
        else
        {
            server->reopen (path, allowHardwareDecoder);
        }
        juce::Thread::sleep (1);
    }
    return true;
}

void SourceVideoServerPool::closeAll()
{
    for (int i = 0; i < kServerSlots; ++i)
        if (auto* server = getServer (i))
            server->close();
    // Zero tells the next pass to measure the buffer again, as another file may have a different
    // frame size or rate.
    bufferDurationMs = frameDurationMs = 0.0;
}

void SourceVideoServerPool::prepareCue (bool reverse, double ms)
{
    if (auto* server = getServer (kCueServer))
        server->seekToAndWaitAsync (reverse, std::max (ms, 0.0));
}

void SourceVideoServerPool::prepareLocator (int index, bool reverse, double ms)
{
    if (index < 0 || index > 3)
        return;
    if (auto* server = getServer (kFirstLocatorServer + index))
        server->seekToAndWaitAsync (reverse, std::max (ms, 0.0));
}

void SourceVideoServerPool::setLoopStart (int pass, bool reverse, double ms)
{
    ms = std::max (ms, 0.0);
    // The position includes the start offset and ms does not, so the offset is added before
    // comparing. A decoder already within 1 ms is left where it is.
    if (auto* server = getServer (kLoopStartServer))
        if (std::abs (server->getPosition() - (server->getStartOffset() + ms)) > 1.0)
            server->seekToAndWaitAsync (reverse, ms);
    loopStartMs.store (ms);
    loopStartPass.store (pass);
}

void SourceVideoServerPool::setLoopEnd (int pass, double ms)
{
    loopEndMs.store (ms);
    loopEndPass.store (pass);
}

void SourceVideoServerPool::notify()
{
    bool start = false;
    {
        const std::lock_guard<std::mutex> hold (wakeMutex);
        // The request and the active flag change under one mutex, shared with waitForRequest.
        // Either the running thread sees this request, or it has already cleared active and a new
        // thread is started here.
        requested = true;
        if (!active)
            active = start = true;
    }
    wakeUp.notify_all();
    if (start)
    {
        // The thread that ended may still be leaving run(): it holds nothing, so this wait is short.
        waitForThreadToExit (-1);
        // Starting a thread that is still running does nothing, which would leave active set with
        // no thread to serve the request.
        startThread();
    }
}

bool SourceVideoServerPool::shouldStop() const
{
    // The exit flag stays set after a thread has ended, so it counts just while the thread runs.
    // Server calls that are given this pool as their stopper ask here.
    return isThreadRunning() && threadShouldExit();
}

void SourceVideoServerPool::stop()
{
    signalThreadShouldExit();
    {
        // Taking the mutex after raising the exit flag closes a gap: a thread that tested its wait
        // condition just before the flag was raised is blocked by now, so the notification reaches
        // it.
        const std::lock_guard<std::mutex> hold (wakeMutex);
        requested = false;
    }
    wakeUp.notify_all();
    waitForThreadToExit (-1);
    {
        const std::lock_guard<std::mutex> hold (wakeMutex);
        active = false;
    }
    // The seek jobs go last, because a pass may still queue one during a hand-over until the
    // thread has ended.
    for (auto& server : owned)
        if (server != nullptr)
            server->removeSeekJobs();
}

void SourceVideoServerPool::run()
{
    while (!threadShouldExit())
    {
        pass();
        // A pass that jumped back to the loop start has decoded nothing from there yet: the next pass does,
        // without waiting for a request that may never come (a position standing near the loop end).
        if (std::exchange (passAgain, false))
            continue;
        if (!waitForRequest())
            return;
    }
}

bool SourceVideoServerPool::waitForRequest()
{
    std::unique_lock<std::mutex> hold (wakeMutex);
    wakeUp.wait_for (hold, std::chrono::milliseconds (kIdleEndMs),
                     [this] { return requested || threadShouldExit(); });
    if (threadShouldExit())
        return false;
    if (!requested)
    {
        // Ends only when no request came since the wait began; a later notify starts it again.
        active = false;
        idleEnds.fetch_add (1);
        return false;
    }
    requested = false;
    return true;
}

SourceVideoServerPool::Range SourceVideoServerPool::rangeOf (int list) const
{
    const juce::ScopedReadLock reading (client.getAccessLock());
    auto* server = getCurrentServer();
    const auto [lo, hi] = cache.getRange (list, server != nullptr ? server->getFrameRate() : 0.0);
    return {lo, hi};
}

bool SourceVideoServerPool::hasCapacity (int list) const
{
    return cache.getCapacity (list) > 0;
}

void SourceVideoServerPool::swapLists()
{
    // These indices choose servers as well as cache lists, so the decoder that filled a list goes
    // with it.
    const auto current = currentIndex.load();
    currentIndex.store (otherIndex.load());
    otherIndex.store (current);
}

void SourceVideoServerPool::readLoop()
{
    // One snapshot serves the whole pass, so its comparisons do not mix values from before and
    // after a change of loop.
    loop = {loopEnabled.load(), loopStartMs.load(), loopStartPass.load(), loopEndMs.load(),
            loopEndPass.load()};
}

double SourceVideoServerPool::loopLength (double duration) const
{
    // Both ends are laid on one time line across passes. With a duration of 10000, a start at 2000
    // in pass 0 and an end at 1000 in pass 1 give 11000 - 2000 = 9000.
    return (loop.endPass * duration + loop.endMs) - (loop.startPass * duration + loop.startMs);
}

bool SourceVideoServerPool::shouldSwap (double target) const
{
    auto current = rangeOf (currentIndex.load());
    auto other = rangeOf (otherIndex.load());
    // A second list lying above the current one holds the loop's end, so it is shifted down by one
    // loop length to sit before the current list. With a loop of 2000 to 9000, a list of 8000 to
    // 9000 becomes 1000 to 2000 and a target of 8500 becomes 1500.
    if (other.lo < other.hi && other.lo > current.lo)
    {
        const auto length = loopLength (getCurrentServer()->getDuration());
        if (target > other.lo && target <= other.hi)
            target -= length;
        other.lo -= length;
        other.hi -= length;
    }
    return other.lo != other.hi && current.lo != current.hi && target < current.lo &&
           target < other.hi - aheadMarginMs && other.hi - other.lo > aheadMarginMs;
}

int SourceVideoServerPool::findPreparedServer (double time, double window) const
{
    // Slots 0 and 1 are left out because their decoders feed the two lists. The first match wins,
    // not the nearest.
    for (const int i : {2, 3, 4, 5, 6, 8})
    {
        auto* server = getServer (i);
        if (server == nullptr)
            continue;
        const auto p = server->getPosition();
        if (p != -1.0 && p <= time && time <= p + window)
            return i;
    }
    return -1;
}

bool SourceVideoServerPool::handOver (double delta)
{
    auto* current = getCurrentServer();
    const auto e = current->getStartOffset() + delta;
    const auto i = findPreparedServer (e, kHandOverWindowMs);
    if (i < 0)
        return false;
    // When the current decoder is itself at most one window before the wanted time, it can get
    // there by decoding forwards, and the parked one stays put.
    const auto p = current->getPosition();
    if (p != -1.0 && p + kHandOverWindowMs >= e && p <= e)
        return false;

    auto& slot = servers[static_cast<size_t> (i)];
    auto& currentSlot = servers[static_cast<size_t> (currentIndex.load())];
    auto* prepared = slot.load();
    slot.store (current);
    currentSlot.store (prepared);
    // The former decoder takes the parked one's place, so that the cue stays prepared.
    current->seekToAndWaitAsync (false, prepared->getPosition() - prepared->getStartOffset());
    current->setRequestedTime (e);
    handOverCount.fetch_add (1);
    return true;
}

// Takes a time that includes the start offset and returns where decoding goes on from. In forward
// play a parked decoder is tried first; otherwise a seek is made when the time lies behind the
// decoder or more than 500 ms ahead.
double SourceVideoServerPool::jumpTo (bool backOff, double time)
{
    auto* server = getCurrentServer();
    const auto offset = server->getStartOffset();
    if (!client.isPlayingBackwards() && handOver (std::max (0.0, time - offset)))
    {
        const juce::ScopedReadLock reading (client.getAccessLock());
        return getCurrentServer()->getPosition();
    }
    const auto position = server->getPosition();
    if (time < position || time - position > kJumpDistanceMs)
    {
        // Backing off lands slightly early, so frames just before the wanted one are decoded too:
        // with a margin of 80 and no offset, a jump to 5000 seeks to 4920. It never goes before
        // the start offset.
        const auto t = backOff ? std::max (time - jumpMarginMs, offset) : time;
        server->seekToAndWait (false, this, t - offset);
        jumpCount.fetch_add (1);
        lastJumpTime.store (t);
        return t;
    }
    return position;
}

void SourceVideoServerPool::pass()
{
    auto* server = getCurrentServer();
    if (server == nullptr || server->getPath().isEmpty())
        return;

    // 1. The list's duration, once per open.
    if (bufferDurationMs == 0.0)
    {
        const auto capacity = static_cast<double> (cache.getCapacity (0));
        const auto frameBytes = server->getFrameByteSize();
        const auto rate = server->getFrameRate();
        if (frameBytes <= 0 || rate <= 0.0 || capacity <= 0.0)
            return;
        // One frame fewer than fits is counted. Room for 26 frames at 25 per second gives 25 x 40
        // = 1000 ms, and the margins become 80 ms.
        bufferDurationMs = (std::floor (capacity / frameBytes) - 1.0) * 1000.0 / rate;
        frameDurationMs = 1000.0 / rate;
        jumpMarginMs = aheadMarginMs = std::min (80.0, bufferDurationMs / 10.0);
        // Without a second list the margin ahead is raised. A buffer of 400 ms gives a jump margin
        // of 40 but an ahead margin of 80.
        if (!hasCapacity (1))
            aheadMarginMs = std::max (aheadMarginMs, std::min (80.0, bufferDurationMs));
        if (bufferDurationMs <= 0.0)
            return;
    }

    // 2. Nothing requested: wait. The loop is read once for the whole pass.
    readLoop();
    const auto requestedPosition = client.getRequestedPosition();
    const auto E = server->getStartOffset();
    auto target = requestedPosition + E;
    // The negated comparison turns away NaN as well as negative requests.
    if (!(target >= E))
        return;

    const auto d = server->getDuration();
    const auto C = client.getLoopPass() * d;
    // Adding whole durations puts positions from different loop passes on one line: 3000 in pass 2
    // of a 10000 ms file is 23000.
    auto D = target + C;
    const auto LS = loop.startPass * d + loop.startMs;
    const auto LE = loop.endPass * d + loop.endMs;
    const auto H = (refillTask != nullptr ? refillTask->pass : 0) * d;
    const bool inLoop = loop.enabled && LS + E <= D && D <= LE + E;
    const bool reverse = client.isPlayingBackwards();

    // 3. The other list already holds what comes next.
    if (shouldSwap (target) && hasCapacity (otherIndex.load()))
    {
        // The old list is emptied before the swap, as it then becomes the spare one to be
        // refilled.
        cache.clearList (currentIndex.load());
        swapLists();
    }

    // 4.
    server = getCurrentServer();
    auto pos = server->getPosition();
    auto current = rangeOf (currentIndex.load());
    const auto other = rangeOf (otherIndex.load());
    juce::Thread::yield();

    // 5. Loop adjustment.
    auto m = current.lo;
    // The held range reaches down to the start of the second list when that list meets the current
    // one without a gap.
    if (current.lo + C <= H + other.hi && H + other.lo < current.lo + C)
        m = H + other.lo;
    if (inLoop && (current.lo + C > H + other.hi || current.lo + C <= H + other.lo))
    {
        const auto g = LE + E;
        // The second list holds the loop's end here, so its start is moved down by one loop length
        // to count as lying before the loop's start.
        if (C + other.lo < g && g <= C + other.hi)
            m = other.lo + H - (LE - LS);
        if (H + other.lo < D && D <= H + other.hi)
        {
            D -= LE - LS;
            if (hasCapacity (otherIndex.load()))
            {
                cache.clearList (currentIndex.load());
                swapLists();
                server = getCurrentServer();
            }
        }
    }

    // 6. Repositioning.
    const bool skipped = inLoop && reverse;
    if (!skipped)
    {
        // A jump is needed when the target is near or past the list's end, or more than a frame
        // below what is held. It is spared if the decoder is under 100 ms behind the target, or if
        // the target is held and the decoder has not passed the list's end. During a wrap the
        // decoder stands at the loop start on purpose and must not be called back.
        const bool far = D > C + current.hi - aheadMarginMs || m - D > frameDurationMs;
        const bool arriving = pos + C <= D && D < pos + C + 100.0;
        const bool covered = m < D && pos <= current.hi && target < current.hi + 100.0;
        if (far && !arriving && !covered && !wrapActive)
        {
            pos = jumpTo (true, client.getRequestedPosition() + getCurrentServer()->getStartOffset());
            server = getCurrentServer();
            cache.clearList (0);
            cache.clearList (1);
            if (refillTask != nullptr)
                refillTask->startMs = 0.0;
            current.lo = pos - frameDurationMs;
        }
    }

    // 7. Decoding ahead.
    const auto reach = [this] { return std::min (3.0 * aheadMarginMs, bufferDurationMs - frameDurationMs); };
    auto M = target + std::max (0.0, reach());
    // After the jump to the loop start the decoder counts as if it had run on past the loop end:
    // in a loop of 2000 to 9000, position 2100 is treated as 9100.
    if (wrapActive)
        pos += LE - LS;
    bool decoded = false;
    if (pos <= M && !skipped && !threadShouldExit())
    {
        auto frames = (M - target) / frameDurationMs;
        for (;;)
        {
            int count = 1;
            if (pos < target - kJumpDistanceMs)
            {
                jumpTo (false, target);
                server = getCurrentServer();
                cache.clearList (currentIndex.load());
                // After a jump several frames are decoded at once, up to half a second's worth:
                // 240 ms ahead at 40 ms a frame asks for 6, below the limit of 12 at 25 frames per
                // second.
                count = std::max (
                    1, std::min (static_cast<int> (frames), static_cast<int> (server->getFrameRate()) / 2));
            }
            double result = 0.0;
            {
                const juce::ScopedReadLock reading (client.getAccessLock());
                result = server->decodeFrames (&cache, false, count, false, currentIndex.load(), this);
            }
            if (result < 0.0)
            {
                current = rangeOf (currentIndex.load());
                break;
            }
            decoded = true;
            pos = server->getPosition();
            // The duration is tested because fmod by zero gives NaN, which would make the
            // comparisons below fail.
            if (wrapActive && d > 0.0)
                pos = std::fmod (pos + LE - LS, d);
            current = rangeOf (currentIndex.load());

            // The request is read again after each decode. If it became invalid, moved back or
            // leapt more than a second, the loop ends and the choice between swapping and jumping
            // is left to another pass.
            const auto t2 = client.getRequestedPosition() + E;
            if (!(t2 >= E) || t2 > target + 1000.0 || t2 < target)
                break;
            M = t2 + reach();
            if (M < pos)
                break;
            frames = (M - t2) / frameDurationMs;
            target = t2;
            if (threadShouldExit())
                break;
        }
    }

    // 8. The loop wrap of a single list.
    current = rangeOf (currentIndex.load());
    if (singleListMode)
    {
        const bool loopEndSet = loop.endMs > 0.0 || loop.endPass > 0;
        if (current.hi > current.lo && loopEndSet && M + C > E + LE)
        {
            // The decoder first runs a frame past the loop end, so that the end is held before it
            // jumps. The list is not cleared here, and the flag keeps the jump from being repeated
            // on later passes.
            if (pos + C >= E + LE + frameDurationMs && !wrapActive)
            {
                wrapActive = true;
                jumpTo (true, E + loop.startMs);
                passAgain = true;
            }
        }
        else if (wrapActive)
        {
            cache.promoteWrapRun (currentIndex.load());
            wrapActive = false;
        }
    }

    // 9. The second list: cleared while playing forwards, refilled backwards.
    if (!hasCapacity (1))
        return;
    if (decoded && !reverse)
    {
        cache.clearList (otherIndex.load());
        if (refillTask != nullptr)
            refillTask->startMs = 0.0;
        return;
    }
    if (!reverse)
        return;
    const auto alternate = rangeOf (otherIndex.load());
    const auto loopStartAt = loop.startMs + E;
    // No refill is needed when the second list already holds the loop's end, or when it adjoins
    // the start of the current list.
    const bool loopEndHeld = inLoop && loopStartAt >= current.lo + C && alternate.lo < alternate.hi &&
                             alternate.lo + H < E + LE && E + LE <= alternate.hi + H;
    const bool startHeld = alternate.lo < alternate.hi && alternate.lo + H < C + current.lo &&
                           C + current.lo <= alternate.hi + H;
    if (loopEndHeld || startHeld)
        return;
    if (refillTask == nullptr)
        refillTask = std::make_unique<RefillTask>();
    if (inLoop && current.lo <= loopStartAt)
    {
        // Backwards from the loop start, playback goes on at the loop end, so the stretch before
        // that end is fetched. It is as long as what is held above the loop start: a list ending
        // at 2500 with a loop start at 2000 gives 500 ms.
        refillTask->startMs = loop.endMs + E;
        const auto held = current.hi - loopStartAt;
        refillTask->lengthMs = held < kShortestRefillMs
                                   ? kShortestRefillMs
                                   : std::min ({bufferDurationMs, kLongestRefillMs, held});
        refillTask->pass = loop.endPass;
    }
    else
    {
        refillTask->startMs = current.lo;
        const auto previous = refillTask->lengthMs;
        // The first refill asks for a whole buffer. A short one made at a loop end grows again by
        // doubling, 80, 160, 320, up to the buffer or 3000 ms.
        const auto doubled = previous == 0.0 ? bufferDurationMs : std::min (2.0 * previous, bufferDurationMs);
        refillTask->lengthMs = std::min (doubled, kLongestRefillMs);
        refillTask->pass = client.getLoopPass();
    }
    refillTask->listIndex = otherIndex.load();
    runRefill();
}

// Decodes forwards through a stretch that ends at startMs: a start of 3000 and a length of 1000
// fill the list from about 2000 to 3000. It runs on the pool's thread, so the pass lasts until the
// refill is done or stopped.
void SourceVideoServerPool::runRefill()
{
    auto* other = getServer (otherIndex.load());
    if (other == nullptr)
        return;
    const auto& task = *refillTask;
    lastRefillLength.store (task.lengthMs);
    refillCount.fetch_add (1);
    other->seekToAndWait (false, this, task.startMs - task.lengthMs - other->getStartOffset());
    // One decode without a cache comes first; if it fails, nothing is added to the list.
    if (other->decodeFrames (nullptr, false, 1, false, -1, this) < 0.0)
        return;
    while (!threadShouldExit() && other->getPosition() <= task.startMs)
    {
        // The lock is taken anew for each frame, so that a writer can get in between two frames of
        // a long refill.
        const juce::ScopedReadLock reading (client.getAccessLock());
        if (other->decodeFrames (&cache, false, 1, false, task.listIndex, this) < 0.0 ||
            other->getPosition() >= other->getStartOffset() + other->getDuration())
            break;
    }
}

} // namespace video
