/*
 * Tests ElastiqueEngine on its own: the limits on speed and pitch, the life of its instance, the
 * block lock and the count of consumed input. Within a block, beginBlock tries for the lock,
 * getInputFramesNeeded tells how much input the output needs, process takes that much, and
 * endBlock closes the block. prepare keeps or replaces the instance and may run on another thread
 * meanwhile. A block without the lock or without an instance is silent and adds nothing to the
 * count.
 */
#include "audio/ElastiqueEngine.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{

/** Runs one block of outputFrames frames through the engine from a constant input. */
void runElastiqueBlock (brio::ElastiqueEngine& engine, juce::AudioBuffer<float>& input,
                        juce::AudioBuffer<float>& output, int outputFrames)
{
    engine.beginBlock();
    const int needed = engine.getInputFramesNeeded (outputFrames);
    // The need can be 0, and the buffer then still gets one frame, while process is told the true
    // number. The last argument lets JUCE reuse the memory when it is already large enough.
    input.setSize (2, std::max (needed, 1), false, false, true);
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill (input.getWritePointer (c), 0.3f, input.getNumSamples());
    engine.process (juce::AudioSourceChannelInfo (&input, 0, needed),
                    juce::AudioSourceChannelInfo (&output, 0, outputFrames));
    engine.endBlock();
}

} // namespace

TEST (ElastiqueEngine, HoldsThePitchWithinTheRangeRule)
{
    struct Case
    {
        const char* name;
        float speed;
        float pitch;
        float expected;
    };
    // The rule holds pitch divided by speed between 0.1 and 10. Pitch 20 at speed 0.5 would be 40,
    // so it becomes 5, as 5 / 0.5 = 10; pitch 0.3 at speed 4 would be 0.075, so it rises to 0.4,
    // as 0.4 / 4 = 0.1.
    const Case cases[] = {
        {"pitch 20 at speed 1 is held at 10", 1.0f, 20.0f, 10.0f},
        {"pitch 20 at speed 0.5 is held at 5", 0.5f, 20.0f, 5.0f},
        {"pitch 0.01 at speed 1 is held at 0.1", 1.0f, 0.01f, 0.1f},
        {"pitch 0.3 at speed 4 is held at 0.4", 4.0f, 0.3f, 0.4f},
        {"pitch 2 at speed 1 passes", 1.0f, 2.0f, 2.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        brio::ElastiqueEngine engine (2);
        engine.prepare (512, 44100.0);
        engine.setSpeedRatio (c.speed);
        engine.setPitchRatio (c.pitch);
        engine.beginBlock();
        // The requested ratios have become the applied ones once the input need has been asked
        // for, so this call has to precede the checks; no process call is needed.
        engine.getInputFramesNeeded (128);
        engine.endBlock();
        EXPECT_FLOAT_EQ (engine.getAppliedPitchRatio(), c.expected);
        EXPECT_FLOAT_EQ (engine.getAppliedSpeedRatio(), c.speed);
    }
}

TEST (ElastiqueEngine, BringsTheRequestedPitchIntoRangeWhenTheSpeedChanges)
{
    brio::ElastiqueEngine engine (2);
    engine.prepare (512, 44100.0);
    // The pitch is set before the speed on purpose: 8 is within the limit at speed 1, but 8 / 0.5
    // = 16 is not, so the limit has to be applied again after the speed changes.
    engine.setPitchRatio (8.0f);
    engine.setSpeedRatio (0.5f); // stretch 2: at most pitch 5
    engine.getInputFramesNeeded (128);
    EXPECT_FLOAT_EQ (engine.getAppliedPitchRatio(), 5.0f);
}

TEST (ElastiqueEngine, TellsWhichPitchAndSpeedItSupports)
{
    struct Case
    {
        float pitch;
        float speed;
        bool supported;
    };
    // Pitch comes first, then speed. The quotient must again lie between 0.1 and 10: 0.25 / 2.5 =
    // 0.1 passes and 0.25 / 2.6 does not. Pitch and speed also have limits of their own, since 1 /
    // 5 and 0.2 / 1 both give 0.2 and are still refused. This is narrower than what the setters
    // accept, as they let pitch 0.1 through at speed 1.
    const Case cases[] = {
        {1.0f, 1.0f, true}, {1.0f, 5.0f, false},  {0.2f, 1.0f, false}, {2.0f, 0.1f, false},
        {1.0f, 0.1f, true}, {1.0f, 4.0f, true},   {0.25f, 2.5f, true}, {0.25f, 2.6f, false},
        {4.0f, 0.4f, true}, {1.0f, 0.09f, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "pitch " << c.pitch << " speed " << c.speed);
        EXPECT_EQ (brio::ElastiqueEngine::isSupported (c.pitch, c.speed), c.supported);
    }
}

TEST (ElastiqueEngine, TurnsSemitonesIntoPitchRatios)
{
    struct Case
    {
        int semitones;
        float pitch;
    };
    // A semitone is a factor of 2 to the power 1/12, so 7 of them give about 1.4983 and -12 halve
    // the pitch.
    for (const Case c : {Case{12, 2.0f}, Case{-12, 0.5f}, Case{0, 1.0f}, Case{7, 1.4983071f}})
    {
        SCOPED_TRACE (c.semitones);
        brio::ElastiqueEngine engine (2);
        engine.prepare (512, 44100.0);
        engine.setPitchSemitones (c.semitones);
        engine.getInputFramesNeeded (128);
        EXPECT_NEAR (engine.getAppliedPitchRatio(), c.pitch, 1e-5);
    }
}

TEST (ElastiqueEngine, IgnoresSpeedsThatCannotBeStretched)
{
    brio::ElastiqueEngine engine (2);
    engine.prepare (512, 44100.0);
    engine.setSpeedRatio (1.5f);
    // The earlier 1.5 shows that a bad value leaves the last valid speed in place instead of
    // falling back to 1.
    for (float bad :
         {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        engine.setSpeedRatio (bad);
    engine.getInputFramesNeeded (128);
    EXPECT_FLOAT_EQ (engine.getAppliedSpeedRatio(), 1.5f);
}

TEST (ElastiqueEngine, KeepsItsInstanceUntilTheBlockSizeOrRateChanges)
{
    brio::ElastiqueEngine engine (2);
    EXPECT_EQ (engine.getInputFramesNeeded (128), 0) << "nothing before the first preparation";

    engine.prepare (512, 44100.0);
    // In these cases the engine block is a quarter of the host block, 128 for 512 and 64 for 256,
    // up to a largest size of 256.
    EXPECT_EQ (engine.getEngineBlockSize(), 128);
    juce::AudioBuffer<float> input (2, 1), output (2, 512);
    runElastiqueBlock (engine, input, output, 512);

    // The same block size and rate keep the instance, and with it the count of consumed input.
    engine.prepare (512, 44100.0);
    EXPECT_GT (engine.takeConsumedInputFrames(), 0);

    // The take above emptied the count. This block fills it again, since otherwise the 0 after the
    // next preparation would prove nothing about the new instance.
    runElastiqueBlock (engine, input, output, 512);
    engine.prepare (256, 44100.0);
    EXPECT_EQ (engine.getEngineBlockSize(), 64);
    EXPECT_EQ (engine.takeConsumedInputFrames(), 0) << "a new instance starts counting afresh";

    runElastiqueBlock (engine, input, output, 256);
    engine.prepare (256, 48000.0);
    EXPECT_EQ (engine.takeConsumedInputFrames(), 0);

    // Host blocks above 1024 frames make the largest engine block.
    engine.prepare (4096, 48000.0);
    EXPECT_EQ (engine.getEngineBlockSize(), 256);
}

TEST (ElastiqueEngine, StaysSilentWithoutAnInstance)
{
    brio::ElastiqueEngine engine (2);
    engine.prepare (512, 1000.0); // a rate the engine refuses
    EXPECT_FALSE (engine.hasInstance());
    EXPECT_EQ (engine.getMaxInputFrames(), 0);

    juce::AudioBuffer<float> input (2, 16), output (2, 512);
    output.clear();
    // A nonzero sample shows that the engine really writes silence and does not just leave the
    // output as it was.
    output.setSample (0, 7, 1.0f);
    runElastiqueBlock (engine, input, output, 512);
    EXPECT_EQ (output.getMagnitude (0, 512), 0.0f);
    EXPECT_EQ (engine.takeConsumedInputFrames(), 0);
}

TEST (ElastiqueEngine, ABlockThatMissesTheLockIsSilentAndConsumesNothing)
{
    brio::ElastiqueEngine engine (2);
    engine.prepare (512, 44100.0);
    juce::AudioBuffer<float> input (2, 1), output (2, 512);
    runElastiqueBlock (engine, input, output, 512);
    // Empties the count of the good block, so that the 0 at the end speaks for the missed block
    // alone.
    engine.takeConsumedInputFrames();

    // Another thread holds the engine lock, as a preparation does while it swaps the instance.
    std::atomic<bool> held{false};
    // The lock has to be held by another thread, because a juce::CriticalSection can be entered
    // again by the thread that owns it. The jthread is declared after engine and held, so even an
    // early return stops and joins it before they are destroyed.
    std::jthread holder (
        [&] (std::stop_token release)
        {
            const juce::ScopedLock sl (engine.getEngineLock());
            held = true;
            while (!release.stop_requested())
                std::this_thread::yield();
        });
    ASSERT_TRUE (testing_support::waitUntilWithoutMessageLoop ([&] { return held.load(); }));

    output.clear();
    output.setSample (1, 3, 1.0f);
    // The holder lets go only at request_stop below, so beginBlock must give up without waiting; a
    // blocking one would hang here.
    engine.beginBlock();
    EXPECT_FALSE (engine.holdsBlockLock());
    EXPECT_EQ (engine.getInputFramesNeeded (512), 0);
    engine.process (juce::AudioSourceChannelInfo (&input, 0, 0),
                    juce::AudioSourceChannelInfo (&output, 0, 512));
    // endBlock is called for the missed block too, so it has to cope with a lock that was never
    // obtained.
    engine.endBlock();
    EXPECT_EQ (output.getMagnitude (0, 512), 0.0f);

    holder.request_stop();
    holder.join();
    EXPECT_EQ (engine.takeConsumedInputFrames(), 0);
}

TEST (ElastiqueEngine, CountsConsumedInputAcrossBlocksUntilTaken)
{
    brio::ElastiqueEngine engine (2);
    engine.prepare (512, 44100.0);
    engine.setSpeedRatio (1.5f);
    juce::AudioBuffer<float> input (2, 1), output (2, 512);

    long pulled = 0;
    long taken = 0;
    for (int block = 0; block < 50; ++block)
    {
        engine.beginBlock();
        const int needed = engine.getInputFramesNeeded (512);
        pulled += needed;
        input.setSize (2, std::max (needed, 1), false, false, true);
        engine.process (juce::AudioSourceChannelInfo (&input, 0, needed),
                        juce::AudioSourceChannelInfo (&output, 0, 512));
        engine.endBlock();
        // The count is taken after block 0 and then after every seventh block, so a single take
        // has to cover up to seven blocks without losing frames.
        if (block % 7 == 0)
            taken += engine.takeConsumedInputFrames();
    }
    taken += engine.takeConsumedInputFrames();
    EXPECT_EQ (taken, pulled);
    EXPECT_EQ (engine.takeConsumedInputFrames(), 0);

    // A reset starts the count again from the engine's position.
    engine.reset();
    EXPECT_EQ (engine.takeConsumedInputFrames(), 0);
}

TEST (ElastiqueEngine, WritesIntoTheRegionItIsGiven)
{
    brio::ElastiqueEngine engine (2);
    engine.prepare (512, 44100.0);
    juce::AudioBuffer<float> input (2, 1), output (2, 1024);
    output.clear();
    // Frames 0 to 255 get a marker of 0.75, and those from 768 on keep the 0 from clear. The
    // region in between starts at 256 and is 512 long, so writing outside it on either side would
    // show.
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill (output.getWritePointer (c), 0.75f, 256);

    // Every block overwrites the same region, so the level checked below is that of the twentieth
    // block.
    for (int block = 0; block < 20; ++block)
    {
        engine.beginBlock();
        const int needed = engine.getInputFramesNeeded (512);
        input.setSize (2, std::max (needed, 1), false, false, true);
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (input.getWritePointer (c), 0.3f, needed);
        engine.process (juce::AudioSourceChannelInfo (&input, 0, needed),
                        juce::AudioSourceChannelInfo (&output, 256, 512));
        engine.endBlock();
    }
    EXPECT_EQ (output.getMagnitude (0, 256), 0.75f) << "frames before the region stay";
    EXPECT_GT (output.getMagnitude (256, 512), 0.1f);
    EXPECT_EQ (output.getMagnitude (768, 256), 0.0f) << "frames after the region stay";
}

TEST (ElastiqueEngine, RendersSafelyWhileAnotherThreadReplacesTheInstance)
{
    // The audio thread keeps rendering while a preparing thread swaps instances: every block either holds
    // the lock and renders, or is silent and consumes nothing.
    brio::ElastiqueEngine engine (2);
    engine.prepare (512, 44100.0);
    // The engine starts at 512 and the sizes alternate from 256, so every call changes the block
    // size and has to replace the instance. Being declared after engine, the jthread is stopped
    // and joined before the engine goes, even when the ASSERT in the loop returns early.
    std::jthread preparer (
        [&] (std::stop_token stop)
        {
            for (int i = 0; i < 20 && !stop.stop_requested(); ++i)
                engine.prepare (i % 2 == 0 ? 256 : 512, 44100.0);
        });

    // The input is sized once, far above what 256 output frames need at these speeds, and the
    // ASSERT in the loop guards that before process reads from it.
    juce::AudioBuffer<float> input (2, 200000), output (2, 256);
    input.clear();
    long consumed = 0;
    for (int block = 0; block < 400; ++block)
    {
        engine.setSpeedRatio (block % 2 == 0 ? 1.25f : 0.8f);
        engine.beginBlock();
        const int needed = engine.getInputFramesNeeded (256);
        ASSERT_LE (needed, input.getNumSamples());
        engine.process (juce::AudioSourceChannelInfo (&input, 0, needed),
                        juce::AudioSourceChannelInfo (&output, 0, 256));
        // The lock is asked about while the block is still open. A missed block must have reported
        // a need of 0, though process was called all the same.
        if (!engine.holdsBlockLock())
        {
            EXPECT_EQ (needed, 0);
        }
        engine.endBlock();
        consumed += engine.takeConsumedInputFrames();
        if (block % 50 == 0)
            engine.reset();
    }
    preparer.request_stop();
    preparer.join();
    // How many blocks miss the lock depends on timing, so no exact sum can be expected. A negative
    // one would point to positions of two different instances being subtracted.
    EXPECT_GE (consumed, 0);
}
