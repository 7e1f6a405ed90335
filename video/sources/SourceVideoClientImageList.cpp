/*
 * Keeps the images sorted by `sortTime`, which holds a picture's place while its public time still
 * reads -1. insert enters a time into the main or the wrap run and books the bytes;
 * acquireForFrame chooses an image, takes it out, corrects runs and budget, and inserts it again
 * under the new time. The binary searches depend on the order, so a change of `sortTime` outside
 * insert needs a new sort, as in clear.
 */
#include "video/sources/SourceVideoClientImageList.h"

#include <algorithm>
#include <cmath>

namespace video
{

SourceVideoClientImageList::SourceVideoClientImageList (FrameBlockPool& memoryToUse) : memory (memoryToUse)
{
    // Every image holds a block, so the pool's block limit bounds the list: the order never reallocates.
    images.reserve ((size_t)FrameBlockPool::maxBlocks + 1);
}

SourceVideoClientImageList::~SourceVideoClientImageList()
{
    releaseAll();
}

SourceVideoClientImageList::Images::const_iterator SourceVideoClientImageList::lowerBound (double time) const
{
    return std::lower_bound (images.begin(), images.end(), time,
                             [] (const SourceVideoClientImage* image, double t)
                             { return image->sortTime < t; });
}

bool SourceVideoClientImageList::hasRoom (std::uint32_t frameBytes) const
{
    // The subtraction is done in double so that a budget smaller than one frame goes negative and
    // fails the test; in unsigned arithmetic it would wrap to a huge number.
    return usedBytes <= (double)capacity - (double)frameBytes && memory.freeCount() > 0;
}

bool SourceVideoClientImageList::insert (SourceVideoClientImage* image)
{
    // On refusal the list has not taken the image, so the caller must delete it.
    if (!image->holdsPictureSlot())
        return false;

    image->sortTime = image->time;
    const auto place =
        std::upper_bound (images.begin(), images.end(), image->sortTime,
                          [] (double t, const SourceVideoClientImage* other) { return t < other->sortTime; });
    images.insert (place, image);

    if (const auto t = image->time; t >= 0.0)
    {
        // With a main run starting at 5000, a picture at 40 joins the wrap run and one at 5040 the
        // main run. With no run yet the start is -1, so a first picture at 0 opens the main run.
        if (t - runStart < 0.0)
        {
            wrapEnd = t;
            if (wrapStart < 0.0)
                wrapStart = t;
            ++wrapCount;
        }
        else
        {
            runEnd = t;
            if (runStart < 0.0)
                runStart = t;
            ++runCount;
        }
    }
    usedBytes += image->byteSize;
    usedImages += 1.0;
    return true;
}

void SourceVideoClientImageList::configure (std::uint64_t capacityBytes, std::uint32_t frameBytes,
                                            bool preallocate)
{
    capacity = capacityBytes;
    if (!preallocate)
        return;

    // With a budget of 1000 and frames of 400 bytes this makes two images: 0 and 400 used bytes
    // pass the limit of 600, 800 does not.
    while (hasRoom (frameBytes))
    {
        auto* image = new SourceVideoClientImage();
        if (!image->assign (memory, frameBytes, -1, false, -1.0) || !insert (image))
        {
            delete image;
            break;
        }
    }
}

// Looks for an image in this order: an empty one at the front, a new one while there is room, then
// an eviction. Eviction takes the last image with `evictNewest`, otherwise the oldest of the main
// run.
SourceVideoClientImage* SourceVideoClientImageList::acquireForFrame (int frameNumber,
                                                                     std::uint32_t frameBytes,
                                                                     bool evictNewest, bool isFirstFrame,
                                                                     double t, double frameRate)
{
    // At a frame rate of 40 the duplicate limit is 10: a picture standing at 1008 refuses a
    // request for 1000, while one at 995 does not, because the search looks only at 1000 and
    // later.
    const juce::ScopedLock sl (listLock);

    // Already there (or being written): the picture is not stored twice.
    if (const auto next = lowerBound (t); next != images.end() && (*next)->sortTime - t <= 0.25 * frameRate)
        return nullptr;

    const bool room = hasRoom (frameBytes);
    SourceVideoClientImage* taken = nullptr;
    bool evicted = false;

    if (!images.empty() && (images.front()->isEmpty() || !images.front()->holdsPictureSlot()))
    {
        taken = images.front();
    }
    else if (room || images.empty())
    {
        auto* fresh = new SourceVideoClientImage();
        if (!fresh->assign (memory, frameBytes, frameNumber, isFirstFrame, t))
        {
            delete fresh;
            return nullptr;
        }
        fresh->time = t;
        if (!insert (fresh))
        {
            delete fresh;
            return nullptr;
        }
        // insert needed the real time for the order and the runs. Back at -1, the image is passed
        // over by readers while its pixels are being written.
        fresh->time = -1.0;
        return fresh;
    }
    else if (evictNewest)
    {
        taken = images.back();
        evicted = true;
    }
    else
    {
        // When every image belongs to the wrap run, nothing is left of the old pass and the wrap
        // run takes over. Until then the search from `runStart` skips the loop's fresh pictures,
        // which stand earlier.
        if (wrapCount == (int)images.size())
        {
            promoteWrapRun();
            taken = images.front();
        }
        else
        {
            const auto oldestOfRun = lowerBound (runStart);
            taken = oldestOfRun != images.end() ? *oldestOfRun : images.back();
        }
        evicted = true;
    }

    // Both values are read now because the image's time is overwritten before it is inserted
    // again.
    const double takenTime = taken->time;
    const bool wasFilled = taken->isFilled();
    images.erase (std::find (images.begin(), images.end(), taken));

    if (evicted && wasFilled)
    {
        usedBytes = std::max (0.0, usedBytes - taken->byteSize);
        usedImages = std::max (0.0, usedImages - 1.0);
    }

    if (evictNewest)
    {
        if (evicted)
        {
            if (!images.empty() && images.back()->time >= 0.0)
                runEnd = images.back()->time;
        }
        else if (!images.empty() && images.front()->time >= 0.0)
            runStart = images.front()->time;
    }
    else
    {
        if (wasFilled && taken->byteSize == frameBytes)
            --runCount;
        if (runCount < 0 && wrapCount > 0)
            runCount = 0;
        else if (takenTime == runStart)
        {
            // The run now starts at its next picture. (The first image of the whole set may belong to a
            // wrap run: taking its time would make the loop's fresh pictures the next to be evicted.)
            for (auto next = lowerBound (takenTime); next != images.end(); ++next)
                if ((*next)->isFilled())
                {
                    runStart = (*next)->time;
                    break;
                }
        }
    }

    // An image of another size needs a new block, and the old one does not return to the pool. If
    // none is free, the list ends up one image shorter.
    if (taken->byteSize != frameBytes)
    {
        delete taken;
        taken = new SourceVideoClientImage();
        if (!taken->assign (memory, frameBytes, frameNumber, isFirstFrame, t))
        {
            delete taken;
            return nullptr;
        }
    }

    taken->time = t;
    taken->frameNumber = frameNumber;
    taken->isFirstFrame = isFirstFrame;
    if (!insert (taken))
    {
        delete taken;
        return nullptr;
    }
    taken->time = -1.0;
    return taken;
}

SourceVideoClientImage* SourceVideoClientImageList::findNear (double t, double frameRate,
                                                              double tolerance) const
{
    if (oldestFrame() == nullptr)
        return nullptr;

    const double probe = std::max (t, 0.0);
    if (tolerance == 0.0)
        tolerance = frameRate > 0.0 ? 2000.0 / frameRate : 0.0;

    // Only the first image at or after the probe is considered: with pictures at 990 and 1040, a
    // probe of 1000 tests the one at 1040.
    const auto next = lowerBound (probe);
    if (next == images.end())
        return nullptr;
    auto* image = *next;
    return image->isFilled() && std::abs (image->time - probe) <= tolerance ? image : nullptr;
}

SourceVideoClientImage* SourceVideoClientImageList::oldestFrame() const
{
    for (auto* image : images)
        if (image->isFilled())
            return image;
    return nullptr;
}

SourceVideoClientImage* SourceVideoClientImageList::newestFrame() const
{
    if (images.empty())
        return nullptr;
    // During a wrap the latest delivery stands among the early times, so the last image would
    // belong to the old pass. If that delivery is not published yet, the last image is returned
    // after all.
    if (wrapEnd > 0.0)
        for (auto* image : images)
            if (image->time == wrapEnd)
                return image;
    return images.back();
}

int SourceVideoClientImageList::countFrames (bool onlyFilled) const
{
    const juce::ScopedLock sl (listLock);
    if (!onlyFilled)
        return (int)images.size();
    return (int)std::count_if (images.begin(), images.end(), [] (auto* image) { return image->isFilled(); });
}

// At 25 frames per second a run from 1000 to 2000 gives 1000 to 2040, so the last picture's own
// display time is covered.
std::pair<double, double> SourceVideoClientImageList::getRange (double frameRate) const
{
    const double start = std::max (runStart, 0.0);
    if (runEnd == 0.0)
        return {start, 0.0};
    return {start, runEnd + (frameRate > 0.0 ? 1000.0 / frameRate : 0.0)};
}

// Without a wrap run this resets the main run to its empty state.
void SourceVideoClientImageList::promoteWrapRun()
{
    runStart = wrapStart;
    runEnd = wrapEnd;
    runCount = wrapCount;
    wrapStart = -1.0;
    wrapEnd = 0.0;
    wrapCount = 0;
}

bool SourceVideoClientImageList::canAcquire() const
{
    return (double)capacity - (double)memory.blockSize() >= usedBytes && memory.freeCount() > 0;
}

void SourceVideoClientImageList::clear()
{
    const juce::ScopedLock sl (listLock);
    for (auto* image : images)
        if (image->holdsPictureSlot())
        {
            image->markEmpty();
            image->sortTime = -1.0; // empty images stand first
        }
    std::stable_sort (images.begin(), images.end(),
                      [] (auto* a, auto* b) { return a->sortTime < b->sortTime; });
    runStart = -1.0;
    runEnd = 0.0;
    runCount = 0;
    wrapCount = 0;
    usedImages = 0.0;
    // The images keep their blocks, yet the used bytes restart at 0: acquireForFrame reuses empty
    // images first and insert books each one again.
    usedBytes = 0.0;
}

// Pointers handed out earlier dangle afterwards, so neither a writer nor a reader may still be
// using an image.
void SourceVideoClientImageList::releaseAll()
{
    for (auto* image : images)
        delete image;
    images.clear();
    runStart = -1.0;
    runEnd = 0.0;
    usedBytes = 0.0;
    usedImages = 0.0;
}

} // namespace video
