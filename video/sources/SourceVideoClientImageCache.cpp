/*
 * Routes a call to the decoded-picture list in the slot it names and supplies the answer itself
 * when that slot is empty. Searches by time visit the slots in index order, so main memory comes
 * before alternate memory. Only lockAll and unlockAll touch the cache lock; elsewhere the list
 * that is reached locks itself or relies on a lock its caller holds.
 */
#include "video/sources/SourceVideoClientImageCache.h"

#include <cmath>

namespace video
{

SourceVideoClientImageCache::SourceVideoClientImageCache (FrameBlockPool* main, FrameBlockPool* alternate)
    : mainMemory (main), alternateMemory (alternate)
{
    rebuildLists();
}

SourceVideoClientImageCache::~SourceVideoClientImageCache() = default;

void SourceVideoClientImageCache::rebuildLists()
{
    // Destroying the images gives no block back, so the new lists can be filled only from blocks
    // still free or after the pools are divided anew.
    for (auto& list : lists)
    {
        if (list != nullptr)
            list->releaseAll();
        list.reset();
    }
    // Validity is read only here: a pool that becomes valid later gets its list at the next
    // rebuild. Slots 2 to 7 stay null.
    if (mainMemory != nullptr && mainMemory->isValid())
        lists[0] = std::make_unique<SourceVideoClientImageList> (*mainMemory);
    if (alternateMemory != nullptr && alternateMemory->isValid())
        lists[1] = std::make_unique<SourceVideoClientImageList> (*alternateMemory);
}

SourceVideoClientImageList* SourceVideoClientImageCache::getList (int index) const
{
    return juce::isPositiveAndBelow (index, numLists) ? lists[(size_t)index].get() : nullptr;
}

// Pair this with unlockAll and keep rebuildLists out of the span between them, since it would
// destroy list locks that are still held.
void SourceVideoClientImageCache::lockAll() const
{
    cacheLock.enter();
    for (auto& list : lists)
        if (list != nullptr)
            list->lock();
}

void SourceVideoClientImageCache::unlockAll() const
{
    cacheLock.exit();
    for (auto& list : lists)
        if (list != nullptr)
            list->unlock();
}

SourceVideoClientImage* SourceVideoClientImageCache::findFrame (double time, double frameRate) const
{
    // A tolerance of 0 makes each list use two frame periods, 80 ms at 25 frames per second. The
    // first hit wins, even when a later list has a closer picture.
    for (auto& list : lists)
        if (list != nullptr)
            if (auto* image = list->findNear (time, frameRate, 0.0))
                return image;
    return nullptr;
}

int SourceVideoClientImageCache::findListCovering (double time, double frameRate) const
{
    const double t = std::max (time, 0.0);
    for (int i = 0; i < numLists; ++i)
    {
        auto* list = lists[(size_t)i].get();
        // A cleared list has the range 0 to 0 and would otherwise claim the times up to 100 ms.
        if (list == nullptr || list->oldestFrame() == nullptr)
            continue;
        const auto [start, end] = list->getRange (frameRate);
        if (t >= start - 100.0 && t <= end + 100.0)
            return i;
    }
    return -1;
}

SourceVideoClientImage* SourceVideoClientImageCache::oldestFrame (int index) const
{
    auto* list = getList (index);
    return list != nullptr ? list->oldestFrame() : nullptr;
}

SourceVideoClientImage* SourceVideoClientImageCache::newestFrame (int index) const
{
    auto* list = getList (index);
    return list != nullptr ? list->newestFrame() : nullptr;
}

int SourceVideoClientImageCache::countFrames (int index, bool onlyFilled) const
{
    // Only an index outside 0 to 7 gives -1; an empty slot counts as 0 pictures.
    if (!juce::isPositiveAndBelow (index, numLists))
        return -1;
    auto* list = getList (index);
    return list != nullptr ? list->countFrames (onlyFilled) : 0;
}

std::pair<double, double> SourceVideoClientImageCache::getRange (int index, double frameRate) const
{
    auto* list = getList (index);
    return list != nullptr ? list->getRange (frameRate) : std::pair<double, double>{0.0, 0.0};
}

void SourceVideoClientImageCache::promoteWrapRun (int index)
{
    if (auto* list = getList (index))
        list->promoteWrapRun();
}

bool SourceVideoClientImageCache::canAcquire (int index) const
{
    auto* list = getList (index);
    return list != nullptr && list->canAcquire();
}

std::uint64_t SourceVideoClientImageCache::getCapacity (int index) const
{
    auto* list = getList (index);
    return list != nullptr ? list->getCapacity() : 0;
}

SourceVideoClientImage* SourceVideoClientImageCache::acquireForFrame (int index, int frameNumber,
                                                                      std::uint32_t frameBytes,
                                                                      bool evictNewest, bool isFirstFrame,
                                                                      double time, double frameRate)
{
    auto* list = getList (index);
    return list != nullptr
               ? list->acquireForFrame (frameNumber, frameBytes, evictNewest, isFirstFrame, time, frameRate)
               : nullptr;
}

void SourceVideoClientImageCache::configureList (int index, std::uint64_t capacityBytes,
                                                 std::uint32_t frameBytes)
{
    // Images of 0 bytes would never use up the budget, so the budget could not end the list's fill
    // loop.
    if (frameBytes == 0)
        return;
    if (auto* list = getList (index))
        list->configure (capacityBytes, frameBytes, true);
}

void SourceVideoClientImageCache::clearList (int index)
{
    if (index < 0)
    {
        for (auto& list : lists)
            if (list != nullptr)
                list->clear();
        return;
    }
    if (auto* list = getList (index))
        list->clear();
}

} // namespace video
