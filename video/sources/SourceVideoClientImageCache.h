#pragma once

#include "video/sources/SourceVideoClientImageList.h"

#include <array>
#include <memory>

namespace video
{

/** The decoded-picture lists of one video client: eight slots, of which slot 0 holds a list on the main
    frame memory and slot 1 one on the alternate memory (each when its pool is valid). A query on an absent
    list or an index outside 0 to 7 answers none, 0 or false, and a command does nothing; `countFrames`
    then answers -1, and `clearList` takes a negative index as every list.

    Lock order: the cache lock, then the list locks in index order. The render thread holds lockAll while
    it chooses a picture; a writer takes one list's lock inside acquireForFrame and lockAll only to publish
    a picture's time. */
class SourceVideoClientImageCache
{
public:
    static constexpr int numLists = 8;

    SourceVideoClientImageCache (FrameBlockPool* mainMemory, FrameBlockPool* alternateMemory);
    ~SourceVideoClientImageCache();
    SourceVideoClientImageCache (const SourceVideoClientImageCache&) = delete;
    SourceVideoClientImageCache& operator= (const SourceVideoClientImageCache&) = delete;

    /** Destroys every list and builds them again, empty. */
    void rebuildLists();

    void lockAll() const;
    void unlockAll() const;

    /** The first picture near time, looking through the lists in index order. */
    SourceVideoClientImage* findFrame (double time, double frameRate) const;

    /** The first list holding a picture whose range, widened by 100 ms each side, contains max(time, 0);
        -1 when none does. */
    int findListCovering (double time, double frameRate) const;

    SourceVideoClientImage* oldestFrame (int index) const;
    SourceVideoClientImage* newestFrame (int index) const;
    int countFrames (int index, bool onlyFilled) const;
    std::pair<double, double> getRange (int index, double frameRate) const;
    void promoteWrapRun (int index);
    bool canAcquire (int index) const;
    std::uint64_t getCapacity (int index) const;
    SourceVideoClientImage* acquireForFrame (int index, int frameNumber, std::uint32_t frameBytes,
                                             bool evictNewest, bool isFirstFrame, double time,
                                             double frameRate);

    /** Sets the list's budget and fills it with empty images; nothing when frameBytes is 0. */
    void configureList (int index, std::uint64_t capacityBytes, std::uint32_t frameBytes);

    /** Forgets the pictures of a list, or of every list for a negative index. */
    void clearList (int index);

    /** The list in slot index, or null. */
    SourceVideoClientImageList* getList (int index) const;

private:
    FrameBlockPool* mainMemory;
    FrameBlockPool* alternateMemory;
    std::array<std::unique_ptr<SourceVideoClientImageList>, numLists> lists;
    juce::CriticalSection cacheLock;

    JUCE_LEAK_DETECTOR (SourceVideoClientImageCache)
};

} // namespace video
