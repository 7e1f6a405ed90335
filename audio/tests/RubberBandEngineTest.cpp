/*
 * Drives brio::RubberBandEngine through runs of blocks and checks what it asks for, delivers and
 * refuses. The engine pulls its input: a caller names an output size with getInputFramesNeeded,
 * gets an input count back and hands that many frames to process, which answers to the last
 * request. runRubberBand repeats this cycle on an engine from makeRubberBandEngine and gathers
 * output and input counts in a RubberBandRun for the tests to measure. Tests of refusals, priming
 * or allocation work the engine by hand instead.
 */
#include "audio/RubberBandEngine.h"

#include "audio/tests/support/StretchTestSignals.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <rubberband/RubberBandStretcher.h>

#include <random>

namespace
{

// What runRubberBand leaves behind. left and right hold blocks times blockFrames samples, needs
// has one entry for each block, and inputFrames is the sum of needs, which during the run is also
// the source position of the next block's first frame.
struct RubberBandRun
{
    std::vector<float> left;
    std::vector<float> right;
    long inputFrames = 0;
    int largestNeed = 0;
    std::vector<int> needs; // each request's input, block by block
};

// Fixes two channels and a minimum factor of 0.1, on which bounds in the tests rest. A refused
// create is recorded with EXPECT and does not stop the test, so the caller then gets back whatever
// create left in the pointer.
std::unique_ptr<brio::RubberBandEngine> makeRubberBandEngine (bool efficient, int blockSize = 128,
                                                              float rate = 44100.0f)
{
    std::unique_ptr<brio::RubberBandEngine> engine;
    EXPECT_EQ (brio::RubberBandEngine::create (engine, blockSize, 2, efficient, rate, 0.1f),
               brio::RubberBandEngine::ok);
    return engine;
}

/** Pulls blocks of blockFrames output frames through the engine from a function of the input frame. */
RubberBandRun runRubberBand (brio::RubberBandEngine& engine, const std::function<float (long)>& input,
                             int blocks, int blockFrames)
{
    RubberBandRun run;
    // Sized once for the engine's maximum. The fill loop below has no bound of its own and relies
    // on needed staying within getMaxInputFrames, which NeverAsksForMoreThanItsMaximumInput
    // checks.
    std::vector<float> inL ((size_t)engine.getMaxInputFrames()), inR (inL.size());
    std::vector<float> outL ((size_t)blockFrames), outR ((size_t)blockFrames);
    for (int b = 0; b < blocks; ++b)
    {
        // The request has to come before process in each block: it sets how many frames process
        // will write, as process is given no output size itself.
        const int needed = engine.getInputFramesNeeded (blockFrames);
        run.largestNeed = std::max (run.largestNeed, needed);
        run.needs.push_back (needed);
        // The frame index runs on across blocks. If the first block needs 900 frames and the
        // second 200, the second is filled from input (900) to input (1099), so block borders put
        // no jump into the signal.
        for (int i = 0; i < needed; ++i)
            inL[(size_t)i] = inR[(size_t)i] = input (run.inputFrames + i);
        run.inputFrames += needed;
        const float* in[] = {inL.data(), inR.data()};
        float* out[] = {outL.data(), outR.data()};
        EXPECT_EQ (engine.process (in, needed, out), brio::RubberBandEngine::ok);
        run.left.insert (run.left.end(), outL.begin(), outL.end());
        run.right.insert (run.right.end(), outR.begin(), outR.end());
    }
    return run;
}

} // namespace

TEST (RubberBandEngine, RefusesWhatTheEngineCannotRun)
{
    struct Case
    {
        const char* name;
        int blockSize;
        int channels;
        float rate;
        float minFactor;
        int expected;
    };
    // Limits are tried from both sides: 1024 frames pass and 1025 do not, 8000 Hz passes and 7999
    // does not, 48 channels pass and 49 do not. A refused row has one bad argument among valid
    // ones, so the expected code can only come from that argument.
    const Case cases[] = {
        {"block size 0", 0, 2, 44100.0f, 0.1f, brio::RubberBandEngine::invalidBlockSize},
        {"block size 1025", 1025, 2, 44100.0f, 0.1f, brio::RubberBandEngine::invalidBlockSize},
        {"block size 1024", 1024, 2, 44100.0f, 0.1f, brio::RubberBandEngine::ok},
        {"block size 1", 1, 2, 44100.0f, 0.1f, brio::RubberBandEngine::ok},
        {"rate 7999", 256, 2, 7999.0f, 0.1f, brio::RubberBandEngine::invalidSampleRate},
        {"rate 384001", 256, 2, 384001.0f, 0.1f, brio::RubberBandEngine::invalidSampleRate},
        {"rate 8000", 256, 2, 8000.0f, 0.1f, brio::RubberBandEngine::ok},
        {"rate 384000", 256, 2, 384000.0f, 0.1f, brio::RubberBandEngine::ok},
        {"no channels", 256, 0, 44100.0f, 0.1f, brio::RubberBandEngine::invalidChannelCount},
        {"49 channels", 256, 49, 44100.0f, 0.1f, brio::RubberBandEngine::invalidChannelCount},
        {"one channel", 256, 1, 44100.0f, 0.1f, brio::RubberBandEngine::ok},
        {"48 channels", 256, 48, 44100.0f, 0.1f, brio::RubberBandEngine::ok},
        {"minimum factor 0", 256, 2, 44100.0f, 0.0f, brio::RubberBandEngine::invalidFactor},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        for (bool efficient : {true, false})
        {
            std::unique_ptr<brio::RubberBandEngine> engine;
            EXPECT_EQ (brio::RubberBandEngine::create (engine, c.blockSize, c.channels, efficient, c.rate,
                                                       c.minFactor),
                       c.expected);
            // The pointer and the code must agree: a refusal leaves the pointer null and a success
            // fills it, so a caller may test either.
            EXPECT_EQ (engine != nullptr, c.expected == brio::RubberBandEngine::ok);
        }
    }
}

TEST (RubberBandEngine, NeverAsksForMoreThanItsMaximumInput)
{
    // The fixed seed brings a failing sequence back on the next run. The ranges drawn here give
    // products of pitch and stretch from 0.001 to 400, far outside the 0.1 to 10 checked below, so
    // setFactors has to limit them.
    std::mt19937 random (19);
    std::uniform_real_distribution<float> stretchOf (0.02f, 20.0f), pitchOf (0.05f, 20.0f);
    for (bool efficient : {true, false})
    {
        SCOPED_TRACE (efficient ? "efficient" : "normal");
        auto engine = makeRubberBandEngine (efficient, 64);
        // Both ends belong to the range, so a request for no frames at all and one for the full
        // maximum can be drawn, and process has to accept either.
        std::uniform_int_distribution<int> outputOf (0, engine->getMaxOutputFrames());
        std::vector<float> inL ((size_t)engine->getMaxInputFrames()), inR (inL.size());
        std::vector<float> outL ((size_t)engine->getMaxOutputFrames()), outR (outL.size());
        const float* in[] = {inL.data(), inR.data()};
        float* out[] = {outL.data(), outR.data()};
        for (int block = 0; block < 300; ++block)
        {
            if (block % 10 == 0)
            {
                float pitch = pitchOf (random);
                const float stretch = stretchOf (random);
                // pitch is not const because setFactors writes back the pitch it settled on, and
                // the bounds below read that value. The stretch is not written back, so the test
                // clamps its own copy. A pitch of 20 at an applied stretch of 2 would make 40, so
                // it must come back as about 5 or less.
                engine->setFactors (pitch, 1, stretch);
                const float applied = std::clamp (stretch, brio::RubberBandEngine::kMinStretch,
                                                  brio::RubberBandEngine::kMaxStretch);
                EXPECT_GE (pitch * applied, 0.1f * 0.999f);
                EXPECT_LE (pitch * applied, 10.0f * 1.001f);
            }
            // Resets come at blocks 0, 97, 194 and 291, so the bound on needed must also hold for
            // the first request after a reset, with whatever factors were set before it.
            if (block % 97 == 0)
                engine->reset();
            const int needed = engine->getInputFramesNeeded (outputOf (random));
            ASSERT_GE (needed, 0);
            ASSERT_LE (needed, engine->getMaxInputFrames());
            ASSERT_EQ (engine->process (in, needed, out), brio::RubberBandEngine::ok);
        }
    }
}

TEST (RubberBandEngine, RefusesToProcessWithoutAnAcceptableRequest)
{
    auto engine = makeRubberBandEngine (true);
    // One frame longer than the maximum, so the oversized count below still lies inside the buffer
    // should process read it. Input and output share the buffer, and the 0.25 fill makes a write
    // show.
    std::vector<float> buffer ((size_t)engine->getMaxInputFrames() + 1, 0.25f);
    const float* in[] = {buffer.data(), buffer.data()};
    float* out[] = {buffer.data(), buffer.data()};

    EXPECT_EQ (engine->process (in, 0, out), brio::RubberBandEngine::noOutputRequested);

    // A request above the maximum returns 0 but is remembered: the process call after it reports
    // the output size, not a missing request.
    EXPECT_EQ (engine->getInputFramesNeeded (engine->getMaxOutputFrames() + 1), 0);
    EXPECT_EQ (engine->process (in, 0, out), brio::RubberBandEngine::tooManyOutputFrames);

    // A valid request replaces the refused one, which leaves the input count as the only thing
    // wrong with the next call.
    engine->getInputFramesNeeded (64);
    EXPECT_EQ (engine->process (in, engine->getMaxInputFrames() + 1, out),
               brio::RubberBandEngine::tooManyInputFrames);
    EXPECT_EQ (engine->getCurrentInputPosition(), 0) << "a refused call consumes nothing";
    EXPECT_EQ (buffer[0], 0.25f) << "and writes nothing";
}

TEST (RubberBandEngine, CountsTheInputItTakesAndStartsAgainAtZeroAfterAReset)
{
    for (bool efficient : {true, false})
    {
        SCOPED_TRACE (efficient ? "efficient" : "normal");
        auto engine = makeRubberBandEngine (efficient);
        float pitch = 1.0f;
        // At a stretch of 1 / 1.5 the input runs one and a half times as fast as the output: 400
        // blocks of 256 are 102400 frames out and 153600 in, the nominal count below.
        engine->setFactors (pitch, 1, 1.0f / 1.5f);
        const auto run = runRubberBand (*engine, stretch_test::sine (440.0, 44100.0), 400, 256);
        EXPECT_EQ (engine->getCurrentInputPosition(), run.inputFrames);

        // The input runs ahead of the output by the analysis window and never drifts from the speed.
        const double nominal = 400.0 * 256.0 * 1.5;
        EXPECT_GE ((double)run.inputFrames, nominal);
        // The allowance is a fixed 8192 frames, not a share of the length, so an error that adds
        // up over the run breaks it: 21 frames too many in each of the 400 blocks already make
        // 8400.
        EXPECT_LE ((double)run.inputFrames, nominal + 8192.0);

        engine->reset();
        EXPECT_EQ (engine->getCurrentInputPosition(), 0);
    }
}

TEST (RubberBandEngine, DeliversTheFirstInputFrameFirstWithoutGaps)
{
    // Silence, then a sine from frame 4410: the output carries no start latency, and once the sine runs it
    // never drops out.
    constexpr long kOnset = 4410;
    const auto input = [] (long frame) {
        return frame < kOnset ? 0.0f : (float)(0.5 * std::sin (2.0 * M_PI * 440.0 * (double)frame / 44100.0));
    };
    for (bool efficient : {true, false})
    {
        SCOPED_TRACE (efficient ? "efficient" : "normal");
        auto engine = makeRubberBandEngine (efficient);
        const auto run = runRubberBand (*engine, input, 200, 256);
        const auto [first, last] = stretch_test::activeSpan (run.left, 0.05f);
        // 300 frames are about 7 ms. A start latency left in the output that is longer than this
        // would push the onset out of the range.
        EXPECT_NEAR ((double)first, (double)kOnset, 300.0);
        // Begins 2048 frames after the onset to leave the attack out. A period of 440 Hz is about
        // 100 frames, so a window of 256 holds at least two and must peak near 0.5, while a silent
        // window falls under 0.35.
        for (size_t at = first + 2048; at + 256 < run.left.size(); at += 256)
            ASSERT_GT (stretch_test::peak (run.left, at, at + 256), 0.35f) << "gap at " << at;
        EXPECT_NEAR (stretch_test::zeroCrossingFrequency (run.left, first + 2048, run.left.size(), 44100.0),
                     440.0, 1.0);
    }
}

TEST (RubberBandEngine, TakesNoMoreInputPerBlockThanThatBlocksOutputOnceStarted)
{
    // Once a run has started, and while it is being primed, each block brings no more input than its own
    // output at the stretch, so Rubber Band's chunks fall due one at a time rather than in bursts that pile
    // up in the same blocks across the pads of a session.
    struct Case
    {
        float pitch;
        float stretch;
    };
    const Case cases[] = {{1.0f, 1.0f / 1.2f}, {1.0f, 1.0f}, {1.0f, 2.0f}, {1.3f, 0.7f}};
    for (const auto& c : cases)
        for (bool efficient : {true, false})
        {
            SCOPED_TRACE (testing::Message() << (efficient ? "efficient" : "normal") << ", pitch " << c.pitch
                                             << ", stretch " << c.stretch);
            // The input behind 256 output frames, rounded up: a stretch of 1 / 1.2 gives 307.2 and
            // so 308, 0.7 gives 366 and 2 gives 128. Pitch does not enter, as it changes the sound
            // but not how long it lasts.
            const int perBlock = (int)std::ceil (256.0 / c.stretch);
            auto engine = makeRubberBandEngine (efficient, 256, 48000.0f);
            float pitch = c.pitch;
            engine->setFactors (pitch, 1, c.stretch);
            const auto run = runRubberBand (*engine, stretch_test::sine (440.0, 48000.0), 300, 256);
            // Block 0 is left out because it also brings the input that gets the engine started,
            // which may be more than one block's share.
            for (size_t b = 1; b < run.needs.size(); ++b)
                ASSERT_LE (run.needs[b], perBlock) << "block " << b;

            engine->reset();
            std::vector<float> silence ((size_t)engine->getMaxInputFrames());
            const float* in[] = {silence.data(), silence.data()};
            // Priming takes input without handing out output, so one buffer of silence serves for
            // all steps. The cap of 1000 turns an engine that never gets primed into a failed
            // check instead of an endless loop.
            for (int step = 0; step < 1000 && !engine->isPrimed (256); ++step)
            {
                const int wanted = engine->getPrimingFramesNeeded (256, 4096);
                ASSERT_LE (wanted, perBlock) << "priming step " << step;
                engine->prime (in, wanted);
            }
            EXPECT_TRUE (engine->isPrimed (256));
        }
}

TEST (RubberBandEngine, RunsWithDifferentLeadsHearATempoChangeAtTheSameFrame)
{
    // Two tempo-following pads with leads of their own, 120 BPM to 132 BPM (100 BPM media) in the middle of
    // a run of clicks: their outputs stay the same frame for frame, so the pads do not part.
    const auto clicks = [] (long frame) { return frame % 4410 < 16 ? 0.9f : 0.0f; };
    std::vector<float> outputs[2];
    for (const int k : {0, 1})
    {
        auto engine = makeRubberBandEngine (true, 256, 48000.0f);
        // The two runs differ in this value alone. It is set before the first request, so it
        // shapes the start of the run.
        engine->setStartLead (k == 0 ? 0 : 511);
        float pitch = 1.0f;
        engine->setFactors (pitch, 1, 100.0f / 120.0f);
        const auto before = runRubberBand (*engine, clicks, 200, 256);
        engine->setFactors (pitch, 1, 100.0f / 132.0f);
        // runRubberBand counts its input from 0 again, so the source is shifted by what the first
        // run used. That count is taken from the same engine and may differ between the two leads.
        // Without the shift the clicks would jump at the tempo change.
        const auto after = runRubberBand (
            *engine, [&] (long frame) { return clicks (before.inputFrames + frame); }, 200, 256);
        outputs[k] = before.left;
        outputs[k].insert (outputs[k].end(), after.left.begin(), after.left.end());
    }
    float largest = 0.0f;
    for (size_t i = 0; i < outputs[0].size(); ++i)
        largest = std::max (largest, std::abs (outputs[1][i] - outputs[0][i]));
    // Exact equality is meant: with the tempo change one frame later in one of the runs, the
    // clicks after it would no longer cancel out.
    EXPECT_EQ (largest, 0.0f);
}

TEST (RubberBandEngine, DeliversRubberBandsOwnOutputFrameForFrame)
{
    // The same input through Rubber Band called directly (start padded, start delay dropped, the pitch as
    // the engine hands it over) and through the engine's requests of 256 frames: the same stream, so the
    // engine neither drops nor repeats anything, whatever Rubber Band's bursts look like.
    const auto input = stretch_test::sine (440.0, 44100.0);
    struct Case
    {
        float pitch;
        float stretch;
    };
    const Case cases[] = {{1.0f, 1.0f / 1.5f}, {2.0f, 1.0f}, {0.5f, 1.0f}, {1.0f, 2.0f}, {1.3f, 0.7f}};
    for (const auto& c : cases)
        for (bool efficient : {true, false})
        {
            SCOPED_TRACE (testing::Message() << (efficient ? "efficient" : "normal") << ", pitch " << c.pitch
                                             << ", stretch " << c.stretch);
            auto engine = makeRubberBandEngine (efficient);
            float pitch = c.pitch;
            engine->setFactors (pitch, 1, c.stretch);
            const auto run = runRubberBand (*engine, input, 150, 256);

            using Stretcher = RubberBand::RubberBandStretcher;
            // One channel is enough, since only run.left is compared below. The options pick the
            // same kind of Rubber Band engine as the efficient flag does.
            Stretcher direct (44100, 1,
                              Stretcher::OptionProcessRealTime | Stretcher::OptionThreadingNever |
                                  (efficient ? Stretcher::OptionEngineFaster : Stretcher::OptionEngineFiner));
            direct.setTimeRatio (c.stretch);
            direct.setPitchScale (brio::RubberBandEngine::pitchAsFraction (c.pitch));
            std::vector<float> pad (direct.getPreferredStartPad(), 0.0f);
            const float* padChannels[] = {pad.data()};
            direct.process (padChannels, pad.size(), false);
            auto toDrop = (long)direct.getStartDelay();
            std::vector<float> expected, chunk (512), retrieved (65536);
            for (long frame = 0; expected.size() < run.left.size(); frame += 512)
            {
                for (int i = 0; i < 512; ++i)
                    chunk[(size_t)i] = input (frame + i);
                const float* in[] = {chunk.data()};
                direct.process (in, 512, false);
                float* out[] = {retrieved.data()};
                // available() can be negative when no more output will come, so it is held at 0
                // before the cast to an unsigned size.
                const auto got = (long)direct.retrieve (out, (size_t)std::max (0, (int)direct.available()));
                // The delay may reach over several bursts. With 700 frames to drop and bursts of
                // 512, the first burst goes whole, 188 remain, and the second is kept from its
                // frame 188 on.
                const long skip = std::min (toDrop, got);
                toDrop -= skip;
                expected.insert (expected.end(), retrieved.begin() + skip, retrieved.begin() + got);
            }
            // The finer engine may place its start a frame or two differently and round differently when fed
            // in other pieces; a gap or a repeat would break the alignment from there on.
            const auto differenceAt = [&] (int lag, size_t from, size_t to)
            {
                float largest = 0.0f;
                for (size_t i = from; i < to; ++i)
                    largest = std::max (largest, std::abs (run.left[i] - expected[(size_t)((long)i + lag)]));
                return largest;
            };
            int bestLag = 0;
            // The comparison is strict and starts from lag 0, so equal streams stay at 0. The 17
            // lags tried span less than one period of the sine, about 50 frames at pitch 2, so the
            // search cannot settle one period off.
            for (int lag = -8; lag <= 8; ++lag)
                if (differenceAt (lag, 4096, 8192) < differenceAt (bestLag, 4096, 8192))
                    bestLag = lag;
            if (efficient)
            {
                EXPECT_EQ (bestLag, 0);
            }
            // The lag found between 4096 and 8192 is now held to the end of the run, so frames
            // lost or repeated later show up as a large difference.
            EXPECT_LT (differenceAt (bestLag, 4096, run.left.size() - 8), efficient ? 1e-6f : 1e-3f);
        }
}

TEST (RubberBandEngine, FollowsChangingTempoAndResetsWithoutAllocating)
{
    // Tempo changes across the whole range at pitch 1, as a pad plays.
    std::mt19937 random (7);
    std::uniform_real_distribution<float> stretchOf (0.1f, 10.0f);
    for (bool efficient : {true, false})
    {
        SCOPED_TRACE (efficient ? "efficient" : "normal");
        auto engine = makeRubberBandEngine (efficient);
        std::vector<float> inL ((size_t)engine->getMaxInputFrames(), 0.1f), inR (inL);
        std::vector<float> outL (512), outR (512);
        const float* in[] = {inL.data(), inR.data()};
        float* out[] = {outL.data(), outR.data()};

        // Declared after the engine and the buffers, so it begins once they have allocated and
        // ends before they are destroyed.
        const testing_support::ScopedRealtimeCheck check;
        for (int block = 0; block < 300; ++block)
        {
            float pitch = 1.0f;
            if (block % 3 == 0)
                engine->setFactors (pitch, 1, stretchOf (random));
            // Resets at blocks 60, 160 and 260 meet the tempo changes at different points: 60
            // brings a new tempo itself, 160 follows one by a block and 260 by two.
            if (block % 100 == 60)
                engine->reset();
            const int needed = engine->getInputFramesNeeded (512);
            engine->process (in, needed, out);
        }
    }
}

TEST (RubberBandEngine, FollowsChangingPitchDownToAnOctaveBelowAndTempoWithoutAllocating)
{
    // A transposition turned down while a stretched pad plays: a new pitch every block or two between the
    // pad's own and an octave below, with tempo changes and resets between, after a first transposition
    // has given Rubber Band's resampler its buffers. Its phase table, which it lays out for every pitch
    // and which grows with the fraction that stands for the pitch, must not grow on the audio thread.
    std::mt19937 random (11);
    std::uniform_real_distribution<float> stretchOf (0.5f, 4.0f);
    // In octaves, -1 to -0.01 gives pitches from 0.5 to about 0.993, so pitch 1 is not drawn. With
    // the stretches above, the product stays between 0.25 and 4, well inside the limits of 0.1 and
    // 10.
    std::uniform_real_distribution<float> octaves (-1.0f, -0.01f);
    for (const bool efficient : {true, false})
    {
        SCOPED_TRACE (efficient ? "efficient" : "normal");
        auto engine = makeRubberBandEngine (efficient, 256, 48000.0f);
        std::vector<float> inL ((size_t)engine->getMaxInputFrames(), 0.1f), inR (inL);
        std::vector<float> outL (256), outR (256);
        const float* in[] = {inL.data(), inR.data()};
        float* out[] = {outL.data(), outR.data()};
        // The inner call is an argument of the outer one, so the request is made before process
        // runs.
        const auto render = [&] { engine->process (in, engine->getInputFramesNeeded (256), out); };
        float pitch = 0.9f;
        engine->setFactors (pitch, 1, 1.0f);
        for (int block = 0; block < 20; ++block)
            render();

        const testing_support::ScopedRealtimeCheck check;
        float stretch = 1.0f;
        for (int block = 0; block < 600; ++block)
        {
            // A new stretch reaches the engine only through setFactors below. Multiples of 40 are
            // even, so that happens in the same block.
            if (block % 40 == 0)
                stretch = stretchOf (random);
            // Blocks 90, 240, 390 and 540 are even, so each reset is followed at once by a new
            // pitch and then by the first request of a fresh start.
            if (block % 150 == 90)
                engine->reset();
            if (block % 2 == 0)
            {
                pitch = std::pow (2.0f, octaves (random));
                engine->setFactors (pitch, 1, stretch);
            }
            render();
        }
        EXPECT_EQ (check.getAllocationCount(), 0);
    }
}
