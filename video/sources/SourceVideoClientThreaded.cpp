/*
 * Turns a requested media time into the picture the driver shows. open sets up the server pool,
 * the cache and the frame memory, and load then provides the texture and sets `ready`. From there
 * setMediaPosition stores the position and wakes the servers, while update looks up the picture
 * under the cache locks and passes its pixels to the driver. The direction recorded by
 * setMediaPosition and the state from classifyMotion decide which substitute picture is acceptable
 * when the exact one is not there.
 */
#include "video/sources/SourceVideoClientThreaded.h"

#include "video/core/FrameBlockPool.h"
#include "video/sources/VideoDriver.h"

#include <cmath>
#include <utility>

namespace video
{

namespace
{

    constexpr int kFewFrames = 20;
    constexpr double kNewestFrameReachMs = 1000.0;
    constexpr int kLastSeekMs = 500;

    // Infinity or NaN would spoil std::fmod, and converting either to int is undefined, so
    // parameters pass through here first.
    bool allFinite (std::initializer_list<double> values)
    {
        for (auto v : values)
            if (!std::isfinite (v))
                return false;
        return true;
    }

} // namespace

SourceVideoClientThreaded::SourceVideoClientThreaded (std::unique_ptr<VideoDriverBase> driverToUse)
    : driver (driverToUse != nullptr ? std::move (driverToUse) : std::make_unique<VideoDriver>())
{
}

SourceVideoClientThreaded::~SourceVideoClientThreaded()
{
    // The pool goes before the cache and the driver because its servers hold a reference to this
    // client and fill images that the cache owns.
    if (serverPool != nullptr)
    {
        noteClipClose();
        serverPool->stop();
        serverPool->closeAll();
        serverPool.reset();
    }
    imageCache.reset();
    driver.reset();
}

void SourceVideoClientThreaded::setFrameMemory (FrameBlockPool* main, FrameBlockPool* alternate)
{
    // Call this before the first open: the cache is built there with these pointers, and later
    // opens rebuild the lists of that same cache.
    frameMemory = main;
    alternateFrameMemory = alternate;
}

bool SourceVideoClientThreaded::open (const juce::String& newPath, bool allowHardwareDecoder)
{
    // With `ready` false, setMediaPosition wakes no server and update returns early. The write
    // lock then keeps update, which reads under the same lock, away from lists that are being
    // destroyed.
    ready = false;
    preparedPath = {};
    unload();
    const juce::ScopedWriteLock writing (accessLock);

    if (imageCache != nullptr)
        imageCache->rebuildLists();
    else
        imageCache = std::make_unique<SourceVideoClientImageCache> (frameMemory, alternateFrameMemory);
    if (serverPool != nullptr)
        serverPool->closeAll();
    else
        serverPool = std::make_unique<SourceVideoServerPool> (*this, driver->getPixelFormat());

    if (!serverPool->openAll (newPath, allowHardwareDecoder))
        return false;
    auto* server = serverPool->getCurrentServer();
    duration = server->getDuration();
    frameRate = server->getFrameRate();
    frameByteSize = server->getFrameByteSize();
    width = static_cast<int> (server->getWidth());
    height = static_cast<int> (server->getHeight());
    if (frameByteSize <= 0)
        return false;

    const auto frameBytes = static_cast<std::uint32_t> (frameByteSize);
    const auto configure = [&] (int list, FrameBlockPool* memory)
    {
        std::uint64_t capacity = 0;
        if (memory != nullptr)
        {
            // The block size has to be set before configureList, which takes blocks of that size.
            // Without a pool the capacity stays 0 and no image is made.
            memory->setBlockSize (frameBytes);
            capacity = memory->totalSize();
        }
        imageCache->configureList (list, capacity, frameBytes);
    };
    configure (0, frameMemory);
    configure (1, alternateFrameMemory);

    // Tries 0 ms, 1 ms and so on up to 500 ms until a seek succeeds, for media that cannot be
    // positioned at its very start. If all of them fail, opening still goes on.
    for (int ms = 0; ms <= kLastSeekMs; ++ms)
        if (server->seek (false, ms) != -1)
            break;
    // configureList has booked the empty images as used bytes. Clearing sets the budget back to 0,
    // so pictures put into these images later are not counted twice.
    imageCache->clearList (-1);
    setMediaPosition (0.0);
    return true;
}

// An optional step between open and load. It returns false when no path is open or this path is
// already prepared.
bool SourceVideoClientThreaded::prepareTexture()
{
    auto* server = serverPool != nullptr ? serverPool->getCurrentServer() : nullptr;
    if (server == nullptr || server->getPath().isEmpty() || preparedPath == server->getPath())
        return false;
    textureName = driver->makeUniqueTextureName (server->getPath());
    driver->createUnfilledTexture (textureName, width, height);
    preparedPath = server->getPath();
    return true;
}

bool SourceVideoClientThreaded::load (const juce::String& newPath)
{
    auto* server = serverPool != nullptr ? serverPool->getCurrentServer() : nullptr;
    if (server == nullptr || server->getPath() != newPath)
        return false;
    ready = false;
    // The exchange uses up the prepared path, so a second load of the same path creates a new
    // texture. A prepared texture has no content yet and gets opaque black as its first picture.
    if (std::exchange (preparedPath, {}) == newPath)
    {
        driver->fillColour (0, 0, 0, 255);
    }
    else
    {
        textureName = driver->makeUniqueTextureName (server->getPath());
        driver->createTexture (textureName, width, height);
    }
    // The position set in open woke nobody because `ready` was false, so decoding is set going
    // here.
    serverPool->notify();
    ready = true;
    // A partial range does not survive a load; "partialTrack" has to be sent again afterwards.
    partialStart = 0.0;
    partialLength = -1.0;
    return true;
}

bool SourceVideoClientThreaded::close()
{
    unload();
    ready = false;
    if (serverPool != nullptr)
    {
        serverPool->closeAll();
        path = {};
    }
    return true;
}

bool SourceVideoClientThreaded::unload()
{
    if (serverPool != nullptr)
        serverPool->stop();
    return true;
}

bool SourceVideoClientThreaded::setWidth (int w)
{
    width = w;
    return true;
}

bool SourceVideoClientThreaded::setHeight (int h)
{
    height = h;
    return true;
}

// Maps the requested time into the media. In loop mode with a partial start of 2000 and length of
// 4000, a request for 9000 gives pass 2 and position 1000 + 2000 = 3000. The margin of one and a
// half frame periods, 60 ms at 25 frames per second, keeps a slight overshoot from wrapping.
void SourceVideoClientThreaded::setMediaPosition (double x)
{
    if (!std::isfinite (x))
        x = -1.0;
    const auto len = partialLength > 0.0 ? partialLength : duration;
    ended = false;
    int pass = 0;
    const auto current = position.load();

    if (x < 0.0)
    {
        if (current == -1.0)
            return;
        x = -1.0;
    }
    else
    {
        const auto margin = frameRate > 0.0 ? 1500.0 / frameRate : 0.0;
        if (x > len + margin)
        {
            if (playMode == kPlayModeOnce)
            {
                ended = true;
            }
            else if (playMode == kPlayModeLoop)
            {
                // A length that stays unknown wraps nothing: the position holds as past the end.
                if (!(len > 0.0))
                    return;
                pass = static_cast<int> (x / len);
                x = std::fmod (x, len) + partialStart;
            }
        }
        else if (partialStart > 0.0)
        {
            x += partialStart;
        }
    }

    // A time at or past the duration leaves the stored position as it was, so the picture there
    // stays current.
    if (x == current || x >= duration)
        return;

    // Counts backward steps up to 3, and a forward step resets the count. Only at 3 does the
    // motion count as backward, so a single jump back, such as a loop restart, does not.
    const auto steps = direction.load();
    if (x > current)
        direction.store (0);
    else if (x < current && steps < 3)
        direction.store (steps + 1);
    position.store (x);
    loopPass.store (pass);
    // Nothing decodes before the texture exists: load starts the pool.
    if (ready && serverPool != nullptr)
        serverPool->notify();
}

void SourceVideoClientThreaded::classifyMotion()
{
    const auto p = position.load();
    const auto now = juce::Time::getMillisecondCounterHiRes();
    if (lastPosition == p)
    {
        syncState = unchanged;
    }
    else
    {
        const auto delta = p - previousPosition;
        const auto elapsed = now - previousClock;
        // Compares media time with clock time since the previous update. For 16 ms of clock time,
        // an advance of 5 ms is slow forward, 16 ms is forward and 100 ms is fast forward, being
        // above 96. A step back before the direction count reaches 3 still counts as forward.
        if (direction.load() == 3)
            syncState = std::abs (delta) > 2.0 * elapsed ? fastBackward : backward;
        else if (delta > 0.0 && elapsed > 2.0 * delta)
            syncState = slowForward;
        else
            syncState = delta > 6.0 * elapsed ? fastForward : forward;
    }
    previousPosition = p;
    previousClock = now;
}

// Offers a substitute when the direct lookup failed: backwards the oldest picture if it is not
// before t, otherwise the newest one less than a second away. Call it with lockAll held;
// countFrames enters the list lock again, which works because juce::CriticalSection is re-entrant.
const SourceVideoClientImage* SourceVideoClientThreaded::searchFrame (int list, double t) const
{
    const auto filled = imageCache->countFrames (list, true);
    if (filled > 0)
    {
        if (direction.load() == 3)
        {
            auto* oldest = imageCache->oldestFrame (list);
            if (oldest != nullptr && oldest->getTime() >= t)
                return oldest;
        }
        else
        {
            auto* newest = imageCache->newestFrame (list);
            if (newest != nullptr && std::abs (newest->getTime() - t) < kNewestFrameReachMs)
                return newest;
        }
    }
    if (imageCache->findListCovering (t, frameRate) < 0)
        return nullptr;
    return imageCache->findFrame (t, frameRate);
}

bool SourceVideoClientThreaded::update (bool force)
{
    if (!ready || serverPool == nullptr || imageCache == nullptr)
        return false;
    const juce::ScopedReadLock reading (accessLock);
    classifyMotion();
    if (ended)
    {
        driver->fillColour (0, 0, 0, 0);
        return true;
    }

    // The locks stay held until the driver has been given the pixels, since a writer could
    // otherwise recycle the image meanwhile. Each way out below must call unlockAll.
    imageCache->lockAll();
    const auto list = serverPool->getCurrentIndex();
    const auto p = position.load();
    const auto t = p + serverPool->getCurrentServer()->getStartOffset();

    const SourceVideoClientImage* candidate = p >= 0.0 ? imageCache->findFrame (t, frameRate) : nullptr;
    // With fewer than 20 pictures during fast motion, the one at the leading edge is taken however
    // far it is from t.
    if (candidate == nullptr && imageCache->countFrames (list, true) < kFewFrames)
    {
        if (syncState == fastForward)
            candidate = imageCache->newestFrame (list);
        else if (syncState == fastBackward)
            candidate = imageCache->oldestFrame (list);
    }

    const bool usable = candidate != nullptr && candidate->holdsPictureSlot() && candidate->getTime() != -1.0;
    if (p >= 0.0 && !usable)
    {
        candidate = searchFrame (list, t);
        const auto period = frameRate > 0.0 ? 1000.0 / frameRate : 0.0;
        // A resting position must show its own picture, so a substitute more than one frame period
        // away is refused; during motion it is accepted.
        if (candidate == nullptr || (syncState == unchanged && std::abs (candidate->getTime() - t) > period))
        {
            imageCache->unlockAll();
            // The servers are woken only when the sync state changes, not on each update that
            // waits for a picture.
            if (syncState != lastState)
            {
                lastState = syncState;
                serverPool->notify();
            }
            return false;
        }
    }

    bool changed = false;
    // A null candidate gets this far only for a negative position. The change is reported once,
    // until a picture has been shown again.
    if (candidate == nullptr)
    {
        driver->showFrame (nullptr, 0);
        changed = lastShownTime != -1.0;
        lastShownTime = -1.0;
    }
    else if (candidate->getTime() != lastShownTime || force)
    {
        driver->showFrame (candidate->getPixels(), static_cast<int> (candidate->getByteSize()));
        lastShownTime = candidate->getTime();
        changed = true;
    }
    imageCache->unlockAll();
    lastPosition = t;
    lastState = syncState;
    return changed;
}

// Known names return true even when their values are rejected; "partialTrack" stores its values
// and returns false.
bool SourceVideoClientThreaded::setParameter (const juce::String& name, double a, double b, double c,
                                              double d)
{
    juce::ignoreUnused (d);
    const bool reverse = isPlayingBackwards();
    // Times wrap into the file only when its length is known.
    const bool known = duration > 0.0;

    if (name == "cuePositionChanged")
    {
        if (allFinite ({a}) && a != -1.0 && serverPool != nullptr && known)
            serverPool->prepareCue (reverse, std::fmod (a, duration));
        return true;
    }
    if (name == "locatorPositionChanged")
    {
        // The index is converted to int, so only the whole numbers 0 to 3 pass.
        const bool index = allFinite ({a}) && a >= 0.0 && a <= 3.0 && a == std::floor (a);
        if (index && allFinite ({b}) && b != -1.0 && serverPool != nullptr && known)
            serverPool->prepareLocator (static_cast<int> (a), reverse, std::fmod (b, duration));
        return true;
    }
    if (name == "loopStarted" || name == "loopStopped")
        return true;
    if (name == "loopChanged")
    {
        if (allFinite ({a, b, c}) && b != -1.0 && serverPool != nullptr && a == 1.0 && known)
        {
            const auto s = std::fmod (b, duration);
            const auto e = std::fmod (c, duration);
            const auto passOf = [this] (double ms) { return static_cast<int> (ms / duration); };
            // The ends are ordered by their place in the file. With a duration of 10000, b = 9000
            // and c = 12000 give s = 9000 and e = 2000, so the loop start becomes 2000 in pass 1
            // and the end 9000 in pass 0.
            if (e > s)
            {
                serverPool->setLoopStart (passOf (b), reverse, s);
                serverPool->setLoopEnd (passOf (c), e);
            }
            else
            {
                serverPool->setLoopStart (passOf (c), reverse, e);
                serverPool->setLoopEnd (passOf (b), s);
            }
            serverPool->setLoopEnabled (true);
        }
        return true;
    }
    if (name == "partialTrack")
    {
        if (allFinite ({a, b}))
        {
            // The range takes effect at the next setMediaPosition; a length of 0 or less means the
            // whole duration.
            partialStart = a;
            partialLength = b;
        }
        return false;
    }
    return false;
}

} // namespace video
