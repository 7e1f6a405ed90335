/*
 * Feeds constant stereo blocks to the audio thread object and checks the 16-bit mono blocks that
 * reach its entry function. AudioWorld empties the shared global record and installs recordBlock
 * as the entry. A test then calls prepare before feed, which writes and drains on the test's own
 * thread, so the record can be read without waiting or locking.
 */
#include "midi/KezAudioThread.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace kez_audio_thread_test
{

using AudioThread = kez::Module::Impl::KezAudioThread;

/** The blocks the audio entry was handed. */
std::vector<std::vector<std::int16_t>> blocks;

int recordBlock (const std::int16_t* samples, int frames)
{
    blocks.emplace_back (samples, samples + frames);
    return 0;
}

/** Blocks of a constant stereo signal, left and right, processed on the calling thread. */
void feed (AudioThread& thread, int count, float left, float right)
{
    juce::AudioBuffer<float> block (2, 128);
    juce::FloatVectorOperations::fill (block.getWritePointer (0), left, 128);
    juce::FloatVectorOperations::fill (block.getWritePointer (1), right, 128);
    for (int i = 0; i < count; ++i)
        thread.write (block);
    thread.drain();
}

struct AudioWorld
{
    AudioWorld() { blocks.clear(); }
    AudioThread::AudioEntry entry{&recordBlock};
    AudioThread thread{entry};
};

TEST (KezAudioThread, AtTheLinkRateSendsEveryBlockAsOneMonoBlockOf128Frames)
{
    AudioWorld w;
    w.thread.prepare (128, 44100.0);
    EXPECT_EQ (w.thread.getOutputLength(), 128);
    feed (w.thread, 3, 0.25f, 0.125f);
    ASSERT_EQ (blocks.size(), 3u);
    // The channels are added, not averaged: 0.25 + 0.125 = 0.375, and 0.375 * 32767 = 12287.6 is
    // cut to 12287.
    for (const auto& block : blocks)
        EXPECT_EQ (block, std::vector<std::int16_t> (128, static_cast<std::int16_t> (0.375 * 32767)));
}

TEST (KezAudioThread, AtADeviceRateOf48000SendsBlocksOfAbout117Frames)
{
    AudioWorld w;
    w.thread.prepare (128, 48000.0);
    // 128 frames at 44100 last as long as 139.3 frames at 48000, given here as 139.
    EXPECT_EQ (w.thread.getOutputLength(), 139);
    feed (w.thread, 20, 0.25f, 0.25f);
    ASSERT_EQ (blocks.size(), 20u);
    for (std::size_t i = 1; i < blocks.size(); ++i)
    {
        // 128 * 44100 / 48000 = 117.6 is no whole number, so both 117 and 118 must pass.
        EXPECT_GE (blocks[i].size(), 117u) << i;
        EXPECT_LE (blocks[i].size(), 118u) << i;
    }
}

TEST (KezAudioThread, AGainChangeRampsOverOneBlockAndAReachedZeroIsSilence)
{
    AudioWorld w;
    w.thread.prepare (128, 44100.0);
    w.thread.setGain (0.0f);
    EXPECT_EQ (w.thread.getGain(), 0.0f);
    feed (w.thread, 3, 0.5f, 0.0f);
    ASSERT_EQ (blocks.size(), 3u);
    // The gain falls from 1 by 1/128 per frame: frame 0 gives 16383, frame 64 gives 8191 and frame
    // 127 gives 127.
    for (int i = 0; i < 128; ++i)
        EXPECT_EQ (blocks[0][static_cast<std::size_t> (i)],
                   static_cast<std::int16_t> (0.5f * (1.0f - static_cast<float> (i) / 128.0f) * 32767.0f))
            << i;
    EXPECT_EQ (blocks[1], std::vector<std::int16_t> (128, 0));
    EXPECT_EQ (blocks[2], std::vector<std::int16_t> (128, 0));

    w.thread.setGain (0.5f);
    feed (w.thread, 2, 0.5f, 0.0f);
    // Block 3 is the ramp up from silence, so the settled gain shows first in block 4.
    EXPECT_EQ (blocks[4], std::vector<std::int16_t> (128, static_cast<std::int16_t> (0.25f * 32767.0f)));
}

} // namespace kez_audio_thread_test
