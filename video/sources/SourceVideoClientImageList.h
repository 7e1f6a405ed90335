#pragma once

#include "video/sources/SourceVideoClientImage.h"

#include <utility>
#include <vector>

namespace video
{

/** A time-ordered set of decoded pictures with a byte budget, filled by a decoding server and read by the
    render thread. Pictures are recycled, never freed, so steady playback allocates nothing.

    Two runs are tracked: the main run, the pictures delivered in play order, and the wrap run, pictures
    earlier than the main run's start that came after the decoder jumped back (a loop restarting). An image
    handed out for a new picture already stands at its time in the order but reads as empty (time -1) until
    its writer publishes the time under the cache's lockAll. Only the operations documented so take the
    list's lock; the others are called with it (or the cache's lockAll) held, or while nothing decodes. */
class SourceVideoClientImageList
{
public:
    explicit SourceVideoClientImageList (FrameBlockPool& memory);
    ~SourceVideoClientImageList();
    SourceVideoClientImageList (const SourceVideoClientImageList&) = delete;
    SourceVideoClientImageList& operator= (const SourceVideoClientImageList&) = delete;

    /** Sets the byte budget; with preallocate, fills it with empty images of frameBytes. */
    void configure (std::uint64_t capacityBytes, std::uint32_t frameBytes, bool preallocate);

    /** An image for a new picture at `time`, or null when one within a quarter of the frame-rate number of
        milliseconds is there already, or no block and no image to recycle is left. Takes the list's lock. */
    SourceVideoClientImage* acquireForFrame (int frameNumber, std::uint32_t frameBytes, bool evictNewest,
                                             bool isFirstFrame, double time, double frameRate);

    /** The first image at or after max(time, 0) within the tolerance (0: two frame periods). */
    SourceVideoClientImage* findNear (double time, double frameRate, double tolerance) const;

    /** The first filled image in time order. */
    SourceVideoClientImage* oldestFrame() const;

    /** The image at the wrap run's end when there is one, else the last image. */
    SourceVideoClientImage* newestFrame() const;

    /** Filled images, or all images. Takes the list's lock. */
    int countFrames (bool onlyFilled) const;

    /** The main run as (start, end), the end widened by one frame period; (max(start, 0), 0) while the run
        has no end. */
    std::pair<double, double> getRange (double frameRate) const;

    /** The wrap run becomes the main run. */
    void promoteWrapRun();

    /** The budget holds one more block and the pool has one free. */
    bool canAcquire() const;

    /** Every picture is forgotten; the images stay, empty. Takes the list's lock. */
    void clear();

    /** Destroys every image. */
    void releaseAll();

    std::uint64_t getCapacity() const noexcept { return capacity; }

    void lock() const { listLock.enter(); }
    void unlock() const { listLock.exit(); }

    // The runs and the budget, for the server pool and for tests.
    double getRunStart() const noexcept { return runStart; }
    double getRunEnd() const noexcept { return runEnd; }
    int getRunCount() const noexcept { return runCount; }
    double getWrapStart() const noexcept { return wrapStart; }
    double getWrapEnd() const noexcept { return wrapEnd; }
    int getWrapCount() const noexcept { return wrapCount; }
    double getUsedBytes() const noexcept { return usedBytes; }
    double getUsedImages() const noexcept { return usedImages; }

private:
    using Images = std::vector<SourceVideoClientImage*>;

    bool insert (SourceVideoClientImage* image);
    Images::const_iterator lowerBound (double time) const;
    bool hasRoom (std::uint32_t frameBytes) const;

    juce::CriticalSection listLock;
    FrameBlockPool& memory;
    Images images; // ascending by their standing time; equal times in arrival order
    double runStart = -1.0, runEnd = 0.0;
    int runCount = 0;
    double wrapStart = -1.0, wrapEnd = 0.0;
    int wrapCount = 0;
    double usedBytes = 0.0, usedImages = 0.0;
    std::uint64_t capacity = 0;

    JUCE_LEAK_DETECTOR (SourceVideoClientImageList)
};

} // namespace video
