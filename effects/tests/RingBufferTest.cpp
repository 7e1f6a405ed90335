/*
 * Writes numbered ramps into the ring buffer and reads them back, so that a sample's value tells
 * which frame it came from. The ring has one write position and two readers, each with its own
 * count of available frames; setReader selects which count getAvailable reports. The tests
 * concentrate on wrapping, on writes and reads longer than the ring, and on how the two counts
 * move independently.
 */
#include "effects/RingBuffer.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

/** Two channels of ramps: channel c holds start + i (c × 1000 added). */
struct Frames
{
    Frames (int n, int start) : left (static_cast<size_t> (n)), right (static_cast<size_t> (n))
    {
        for (int i = 0; i < n; ++i)
        {
            left[static_cast<size_t> (i)] = static_cast<float> (start + i);
            right[static_cast<size_t> (i)] = static_cast<float> (1000 + start + i);
        }
        pointers[0] = left.data();
        pointers[1] = right.data();
    }

    std::vector<float> left, right;
    // These point into the object's own vectors. A copy of the struct would still point into the
    // source's data, so build each one in place.
    float* pointers[2]{};
};

TEST (RingBuffer, WritesPastItsLengthKeepTheNewestAndMoveBothReadersToTheWritePosition)
{
    audio::RingBuffer<float> ring;
    ASSERT_TRUE (ring.allocate (2, 256));
    Frames a (100, 0), b (200, 100);
    ring.write (a.pointers, 100);
    ring.write (b.pointers, 200);

    ring.setReader (0);
    EXPECT_EQ (ring.getAvailable(), 256);
    ring.setReader (1);
    EXPECT_EQ (ring.getAvailable(), 256);
    // 300 frames written to a ring of 256 leave the write position at 300 - 256 = 44. Both readers
    // are pushed there too, since the unread frames now fill the whole ring.
    EXPECT_EQ (ring.getWriteCursor().index, 44);
    EXPECT_EQ (ring.getFirstReader().index, 44);
    EXPECT_EQ (ring.getSecondReader().index, 44);

    // The oldest frame kept is number 300 - 256 = 44, read across the wrap.
    Frames out (256, -1);
    ring.read (out.pointers, 256, true);
    EXPECT_EQ (out.left[0], 44.0f);
    // The newest frame is number 299, with 1000 added for the second channel.
    EXPECT_EQ (out.right[255], 1299.0f);
    ring.setReader (0);
    EXPECT_EQ (ring.getAvailable(), 0);
}

TEST (RingBuffer, TheSecondCounterIsReportedBySelectorOne)
{
    audio::RingBuffer<float> ring;
    ring.allocate (2, 64);
    Frames a (10, 0);
    ring.write (a.pointers, 10);
    // Takes 4 frames from the second count only: 10 - 4 = 6, while the first keeps its 10.
    ring.consumeSecond (4);
    ring.setReader (1);
    EXPECT_EQ (ring.getAvailable(), 6);
    ring.setReader (0);
    EXPECT_EQ (ring.getAvailable(), 10);
}

TEST (RingBuffer, AWriteOrReadLongerThanTheRingStaysInsideIt)
{
    audio::RingBuffer<float> ring;
    ring.allocate (2, 16);
    Frames a (40, 0);
    ring.write (a.pointers, 40); // only frames 24..39 fit
    // The position moves by the 16 frames stored, a full turn back to 0. Moving by all 40 would
    // leave it at 8.
    EXPECT_EQ (ring.getWriteCursor().index, 0);
    ring.setReader (0);
    EXPECT_EQ (ring.getAvailable(), 16);

    Frames out (40, -1);
    ring.read (out.pointers, 40, false);
    EXPECT_EQ (out.left[0], 24.0f);
    EXPECT_EQ (out.left[15], 39.0f);
    EXPECT_EQ (out.left[16], -1.0f + 16.0f); // untouched past the ring's length
}

TEST (RingBuffer, FillCountsTheWholeRingAsHistoryEndingAtTheWritePosition)
{
    audio::RingBuffer<float> ring;
    ring.allocate (1, 8);
    Frames a (3, 0);
    ring.write (a.pointers, 3);
    ring.fill();
    EXPECT_EQ (ring.getAvailable(), 8);
    // The reader stands at the write position with all 8 frames available, so a read starts at the
    // oldest slot and covers the whole ring, including the slots not yet written.
    EXPECT_EQ (ring.getFirstReader().index, 3);
    ring.clear();
    EXPECT_EQ (ring.getAvailable(), 0);
    // Clearing empties the ring but keeps its allocated length.
    EXPECT_EQ (ring.getFrames(), 8);
}

} // namespace
