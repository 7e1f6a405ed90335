/*
 * Checks a ring that holds a sliding stretch of samples and can be filled at either end. Each test
 * writes or pushes, publishes, and then reads with offsets counted from the oldest held sample.
 * Making room at one end drops samples from the other. PositionValuedSource gives each sample its
 * own position as value, so a read shows which source samples are held and in what order.
 */
#include "audio/CircularAudioBuffer.h"
#include "audio/tests/support/PositionValuedSource.h"

#include <gtest/gtest.h>

namespace
{

using brio::CircularAudioBuffer;
using brio_test::PositionValuedSource;

// Returns channel 0 and checks on the way that channel 1 is equal, so it suits only rings filled
// with the same values in both channels.
std::vector<float> readRing (const CircularAudioBuffer& ring, int offset, int numSamples)
{
    juce::AudioBuffer<float> out (2, numSamples);
    ring.read (out, 0, offset, numSamples);
    std::vector<float> values;
    for (int i = 0; i < numSamples; ++i)
    {
        EXPECT_EQ (out.getSample (1, i), out.getSample (0, i));
        values.push_back (out.getSample (0, i));
    }
    return values;
}

TEST (CircularAudioBuffer, KeepsSourceOrderAcrossTheWrapAndDropsTheOldestForRoomAtTheEnd)
{
    PositionValuedSource media (1000);
    CircularAudioBuffer ring;
    ring.setSize (2, 10);
    EXPECT_EQ (ring.getCapacity(), 10);

    ring.writeFromSourceAtEnd (media, 100, 8);
    ring.publish();
    EXPECT_EQ (ring.getNumHeld(), 8);

    // Room for 6 more drops the 4 oldest; the new samples wrap past the end of the ring.
    EXPECT_EQ (ring.makeRoomAtEnd (6), 4);
    EXPECT_EQ (ring.getNumHeld(), 4); // the dropped samples leave the published part at once
    ring.writeFromSourceAtEnd (media, 108, 6);
    EXPECT_EQ (ring.getNumHeld(), 4); // the new ones wait for publish
    ring.publish();

    EXPECT_EQ (ring.getNumHeld(), 10);
    EXPECT_EQ (readRing (ring, 0, 10),
               (std::vector<float>{104, 105, 106, 107, 108, 109, 110, 111, 112, 113}));
    EXPECT_EQ (readRing (ring, 7, 3), (std::vector<float>{111, 112, 113}));
}

TEST (CircularAudioBuffer, WritesAtTheStartStillReadForwardsAndDropTheNewestForRoom)
{
    PositionValuedSource media (1000);
    CircularAudioBuffer ring;
    ring.setSize (2, 6);

    ring.writeFromSourceAtEnd (media, 200, 4);
    ring.publish();
    // With 4 of 6 places taken, room for 4 costs 2 samples. They are the newest, 202 and 203, so
    // 200 and 201 stay.
    EXPECT_EQ (ring.makeRoomAtStart (4), 2);
    // The position names the first sample of the stretch: 196 to 199 land in front of 200 in
    // forward order.
    ring.writeFromSourceAtStart (media, 196, 4);
    ring.publish();

    EXPECT_EQ (readRing (ring, 0, 6), (std::vector<float>{196, 197, 198, 199, 200, 201}));

    ring.clear();
    EXPECT_EQ (ring.getNumHeld(), 0);
    EXPECT_EQ (ring.getFreeSpace(), 6);
}

TEST (CircularAudioBuffer, TakesSamplesPushedFromABufferAtEitherEnd)
{
    juce::AudioBuffer<float> pushed (2, 4);
    for (int i = 0; i < 4; ++i)
    {
        // Channel 1 is the negative of channel 0, so swapped channels would show.
        pushed.setSample (0, i, 3.0f + (float)i);
        pushed.setSample (1, i, -3.0f - (float)i);
    }

    CircularAudioBuffer ring;
    ring.setSize (2, 5);
    ring.pushAtEnd (pushed, 2, 2);   // 5, 6
    ring.pushAtStart (pushed, 0, 2); // 3, 4 before them
    ring.publish();

    EXPECT_EQ (ring.getNumHeld(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (ring.getSample (0, i), 3.0f + (float)i);
    EXPECT_EQ (ring.getSample (1, 3), -6.0f);
    EXPECT_EQ (ring.getSample (0, 4), 0.0f); // not held
    // Held samples 1 to 3 are 4, 5 and 6, hence the three squares. The empty range below must give
    // exactly 0.
    EXPECT_NEAR (ring.getRms (0, 1, 3), std::sqrt ((16.0f + 25.0f + 36.0f) / 3.0f), 1.0e-5f);
    EXPECT_EQ (ring.getRms (0, 0, 0), 0.0f);
}

} // namespace
