/*
 * Builds session processors from feature switches and checks what they contain, how their controls
 * are stored and how requests pass through them; no test here renders a block. The controls are
 * parameters that keep coded floats, so the tests write through a setter and then read the raw
 * parameter. Pad, preview and swap requests travel differently: one side files them, the other
 * takes each of them once, and a separate pending flag tells the taker when the pad table is worth
 * a walk. The context is declared ahead of the session in each test, so that it outlives the
 * session built on it.
 */
#include "engine/graph/GroupAudioProcessor.h"
#include "engine/graph/MixerEncodings.h"
#include "engine/graph/PadAudioProcessor.h"
#include "engine/graph/SessionAudioProcessor.h"
#include "engine/tests/support/PadTestRig.h"
#include "foundation/tests/support/TestSupport.h"

#include "effects/MiniFx.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace session_processor_test
{

using SessionProcessor = torvane_engine::SessionAudioProcessor;

// The two switches choose the layout: both off gives ten columns of ten pads, both on gives eight
// columns of eight pads followed by eight drum groups. The other features keep their defaults.
ProductFeatures sessionFeatures (bool selkirt, bool drumming)
{
    ProductFeatures features;
    features.selkirt = selkirt;
    features.drumming = drumming;
    return features;
}

} // namespace session_processor_test

using namespace session_processor_test;

TEST (SessionAudioProcessor, ItBuildsItsGroupsAndThirteenParameters)
{
    pad_test::TestEngineContext context;
    {
        SessionProcessor plain (0, 4, context, nullptr, sessionFeatures (false, false));
        EXPECT_EQ (plain.getName(), "Session");
        EXPECT_EQ (plain.getTotalNumOutputChannels(), 4);
        ASSERT_EQ (plain.getNumGroups(), 10);
        for (int i = 0; i < 10; ++i)
        {
            EXPECT_EQ (plain.getGroupProcessor (i)->getName(), "Col" + juce::String (i + 1));
            EXPECT_EQ (plain.getGroupProcessor (i)->getNumPadProcessors(), 10);
        }
        EXPECT_EQ (plain.getGroupProcessor (0)->getPadProcessor (0)->getName(), "Col1Pad1");
        EXPECT_TRUE (plain.getGroupProcessor (0)->getPadProcessor (0)->isTimeStretchEnabled());
        // An index on either side of the range gives null, not the nearest group, so a caller has
        // to test the pointer.
        EXPECT_EQ (plain.getGroupProcessor (10), nullptr);
        EXPECT_EQ (plain.getGroupProcessor (-1), nullptr);
        EXPECT_EQ (plain.getPreviewPadProcessor()->getName(), "PreviewPadAudioProcessor");
        EXPECT_NE (plain.getBeatDevice (0), nullptr);
        EXPECT_EQ (plain.getBeatDevice (1), nullptr);
        ASSERT_NE (plain.getMiniFx (0), nullptr);
        // The effect slots run one past the groups: the groups end at index 9, yet slot 10 exists
        // and 11 is the first to give null.
        EXPECT_NE (plain.getMiniFx (10), nullptr);
        EXPECT_EQ (plain.getMiniFx (11), nullptr);
        EXPECT_NE (plain.getRollFx (10), nullptr);

        const char* names[13] = {"Active Pads Per Column",
                                 "Active Columns",
                                 "Volume",
                                 "Mute",
                                 "Gain",
                                 "Solo Active",
                                 "Solo Column",
                                 "Bypass Clock",
                                 "Target BPM",
                                 "Roll",
                                 "Roll Value",
                                 "Need FFT On Past",
                                 "Need Past Audio"};
        // A tempo is stored as its share of 999.99, so 120 BPM is kept as about 0.12. The loop
        // compares exactly, hence the cast: the quotient has to be rounded to float as the stored
        // value is.
        const float defaults[13] = {0, 0, 0.7f, 0, 0.5f, 0, 0, 1.0f, (float)(120.0 / 999.99), 0, 0, 0, 0};
        ASSERT_EQ (plain.getNumParameters(), 13);
        for (int i = 0; i < 13; ++i)
        {
            EXPECT_EQ (plain.getParameterName (i), names[i]);
            EXPECT_EQ (plain.getParameter (i), defaults[i]) << names[i];
            EXPECT_EQ (plain.getLocalIdOfParameter (i), i);
        }
        // 13 is one past the last parameter. The read answers 0 for it, which a real parameter can
        // also hold, so only the -1 of the id lookup tells the two apart.
        EXPECT_EQ (plain.getLocalIdOfParameter (13), -1);
        EXPECT_EQ (plain.getLocalParameter (13), 0.0f);
        EXPECT_NEAR (plain.getTargetBpm(), 120.0, 1e-4);
    }
    {
        auto features = sessionFeatures (true, true);
        features.torvaneAudioFx = false;
        SessionProcessor both (0, 4, context, nullptr, features);
        ASSERT_EQ (both.getNumGroups(), 16);
        for (int i = 0; i < 8; ++i)
        {
            // Pad columns take indices 0 to 7 and drum groups 8 to 15, but the names of each kind
            // count from 1, so group 8 is "Hand1".
            EXPECT_EQ (both.getGroupProcessor (i)->getName(), "Col" + juce::String (i + 1));
            EXPECT_EQ (both.getGroupProcessor (i)->getNumPadProcessors(), 8);
            EXPECT_EQ (both.getGroupProcessor (8 + i)->getName(), "Hand" + juce::String (i + 1));
            EXPECT_EQ (both.getGroupProcessor (8 + i)->getNumPadProcessors(), 0);
            EXPECT_TRUE (both.getGroupProcessor (8 + i)->isDrumGroup());
        }
        EXPECT_EQ (both.getMiniFx (0), nullptr); // without "TorvaneAudioFx"
        EXPECT_EQ (both.getRollFx (0), nullptr);
    }
}

TEST (SessionAudioProcessor, SoloGainRollDisplayAndRateFollowTheirEncodings)
{
    pad_test::TestEngineContext context;
    SessionProcessor session (0, 4, context, nullptr, sessionFeatures (false, false));

    // The result tells whether the solo changed, not whether the column is soloed: asking again
    // for the same state returns false.
    EXPECT_TRUE (session.setSolo (3, true));
    EXPECT_TRUE (session.getGroupProcessor (3)->isSoloed());
    EXPECT_FALSE (session.setSolo (3, true));
    EXPECT_TRUE (session.setSolo (5, true)); // another column
    EXPECT_TRUE (session.isSoloed (5));
    EXPECT_FALSE (session.getGroupProcessor (3)->isSoloed());
    // Column 5 holds the solo here, yet switching column 3 off ends it and reports a change. Off
    // clears the solo whichever column is named, which is why the repeat returns false.
    EXPECT_TRUE (session.setSolo (3, false));
    EXPECT_FALSE (session.setSolo (3, false));
    for (int i = 0; i < session.getNumGroups(); ++i)
        EXPECT_FALSE (session.getGroupProcessor (i)->isSoloed()) << i;

    // 0.7f × 10 is 6.99… in double precision: the count is taken in float.
    EXPECT_TRUE (session.setSolo (7, true));
    EXPECT_TRUE (session.isSoloed (7));
    EXPECT_FALSE (session.isSoloed (6));
    // 0.7f is slightly below 0.7, but its float product with 10 rounds to exactly 7; cutting the
    // double product down to an integer would give column 6.
    EXPECT_EQ (SessionProcessor::countOf (0.7f, 10), 7);

    struct GainCase
    {
        double dB;
        float stored;
    };
    // The stored value is half the linear gain, limited to 1: -6 dB is 0.5012 and is stored as
    // 0.2506, 0 dB as 0.5, and 20 dB would be 5 and stops at 1.
    for (const auto& c : {GainCase{20.0, 1.0f}, GainCase{-6.0, 0.2506f}, GainCase{0.0, 0.5f}})
    {
        SCOPED_TRACE (c.dB);
        session.setGainDb (c.dB);
        EXPECT_NEAR (session.getLocalParameter (SessionProcessor::gainParam), c.stored, 1e-4f);
        // Compared exactly below, because a tolerance would hide a small drift that adds up when a
        // reading is written back again and again.
        const float before = session.getLocalParameter (SessionProcessor::gainParam);
        session.setGainDb (session.getGainDb()); // the current reading writes nothing
        EXPECT_EQ (session.getLocalParameter (SessionProcessor::gainParam), before);
    }
    EXPECT_NEAR (torvane_engine::decibelsToGain (12.0), 1.0f, 0.0f); // 1.9906 clamped
    // Zero gain has no finite decibel value, so code that computes with a reading must be ready
    // for an infinity.
    EXPECT_TRUE (std::isinf (torvane_engine::gainToDecibels (0.0f)));

    struct DisplayCase
    {
        float level, shown;
    };
    // Full level shows at 0.85 and the scale below it follows decibels: 0.1 is -20 dB and shows
    // half of that, 0.001 is -60 dB and shows a fortieth, and 0.0001, at -80 dB, shows nothing.
    for (const auto& c : {DisplayCase{1.0f, 0.85f}, DisplayCase{0.1f, 0.425f}, DisplayCase{0.0001f, 0.0f},
                          DisplayCase{0.0f, 0.0f}, DisplayCase{0.001f, 0.85f * 0.025f}})
        EXPECT_NEAR (torvane_engine::levelToDisplay (c.level), c.shown, 1e-5f) << c.level;
    EXPECT_EQ (session.getVuDisplayLevel (-1), 0.0f);

    // A length that is not in the table is stored as 1.0 and reads back as 0 beats.
    session.setRoll (0, 0.75);
    EXPECT_EQ (session.getLocalParameter (SessionProcessor::rollParam), 1.0f);
    EXPECT_EQ (session.getLocalParameter (SessionProcessor::rollValueParam), 1.0f);
    EXPECT_EQ (torvane_engine::rollIndexToBeats (torvane_engine::rollValueToIndex (1.0f)), 0.0);
    // Roll columns count from 1, and 0 means the session itself, so column 4 lands in group index
    // 3; setSolo above takes the group index directly. The length is stored as a code, here 0.3f
    // for a third of a beat.
    session.setRoll (4, 1.0 / 3.0);
    auto* group = session.getGroupProcessor (3);
    EXPECT_EQ (group->getLocalParameter (torvane_engine::GroupAudioProcessor::rollParam), 1.0f);
    EXPECT_EQ (group->getLocalParameter (torvane_engine::GroupAudioProcessor::rollValueParam), 0.3f);
    // A length of 0 ends the roll and clears the switch and the value together.
    session.setRoll (4, 0.0);
    EXPECT_EQ (group->getLocalParameter (torvane_engine::GroupAudioProcessor::rollParam), 0.0f);
    EXPECT_EQ (group->getLocalParameter (torvane_engine::GroupAudioProcessor::rollValueParam), 0.0f);
    session.setRoll (99, 1.0); // no such column: nothing

    session.setTargetBpm (120.0);
    EXPECT_EQ (session.getLocalParameter (SessionProcessor::targetBpmParam), (float)(120.0 / 999.99));
    session.setVolume (0.5f);
    EXPECT_EQ (session.getVolume(), 0.5f);
    session.setMute (true);
    EXPECT_TRUE (session.isMuted());

    EXPECT_EQ (session.getSampleRate(), 0.0);
    session.prepareToPlay (44100.0, 256);
    EXPECT_EQ (session.getSampleRate(), 44100.0);
    EXPECT_EQ (session.getBlockSize(), 256);
    // Group 9 is the last one, so it shows that preparing, and releasing below, reach the whole
    // row of groups.
    EXPECT_TRUE (session.getGroupProcessor (9)->isPrepared());
    session.releaseResources();
    EXPECT_EQ (session.getSampleRate(), 0.0);
    EXPECT_EQ (session.getBlockSize(), 0);
    EXPECT_FALSE (session.getGroupProcessor (9)->isPrepared());
}

TEST (SessionAudioProcessor, SpectrumAndPastAudioReachTheMasterOrAnExistingGroup)
{
    pad_test::TestEngineContext context;
    SessionProcessor session (0, 4, context, nullptr, sessionFeatures (true, false));
    session.prepareToPlay (44100.0, 256);
    // The capacity is 12.8 seconds of frames at the prepared rate: 44100 × 12.8 = 564480.
    EXPECT_EQ (session.getPastAudioCapacity(), (int)(44100.0 * 12.8));
    std::vector<float> out (1024);
    EXPECT_EQ (session.getSpectrum (-1, out.data(), 1024, 0.0f), 1024);
    EXPECT_EQ (session.getSpectrum (3, out.data(), 1024, 0.0f), 1024);
    // This layout ends at group 7, so 8 names no group and no values are delivered.
    EXPECT_EQ (session.getSpectrum (8, out.data(), 1024, 0.0f), 0);
    EXPECT_EQ (session.getWaveform (8, out.data(), 1024, 0), 0);
    // The master exists, so this 0 means an empty history, unlike the 0 for group 8. The spectrum
    // differs: it delivers all 1024 values even before any audio.
    EXPECT_EQ (session.getWaveform (-1, out.data(), 1024, 0), 0); // nothing written yet
    // Here -1 is the master and 0 the first group, so index 2 is group 2 itself, without the shift
    // that setRoll makes.
    session.setNeedFftOnPast (2, true);
    session.setNeedPastAudio (-1, true);
    EXPECT_EQ (
        session.getGroupProcessor (2)->getLocalParameter (torvane_engine::GroupAudioProcessor::needFftParam),
        1.0f);
    EXPECT_EQ (session.getLocalParameter (SessionProcessor::needPastAudioParam), 1.0f);
    session.releaseResources();
}

TEST (SessionAudioProcessor, RequestsWaitInTablesSizedAtConstruction)
{
    pad_test::TestEngineContext context;
    SessionProcessor session (0, 4, context, nullptr, sessionFeatures (true, true));
    bool play = false;

    struct PadCase
    {
        int column, row;
        bool accepted;
    };
    // Two blocks of columns are accepted: the pads from 0 to 7 and the drum grid from 10 to 17,
    // each with rows 0 to 7. Column 8 falls between them and 18 lies past the end.
    for (const auto& c : {PadCase{0, 0, true}, PadCase{7, 7, true}, PadCase{8, 0, false},
                          PadCase{7, 8, false}, PadCase{-1, 3, true}, PadCase{17, 7, true},
                          PadCase{18, 0, false}, PadCase{0, -1, false}, PadCase{1000, 2, false}})
    {
        SCOPED_TRACE (juce::String (c.column) + "," + juce::String (c.row));
        EXPECT_EQ (session.requestPadPlay (c.column, c.row, true), c.accepted);
        EXPECT_EQ (session.takePadRequest (c.column, c.row, play), c.accepted);
        EXPECT_EQ (play, c.accepted);
        // A refused take leaves this variable as it was, so a true left from an accepted case
        // would fail the next refused one.
        play = false;
        EXPECT_FALSE (session.takePadRequest (c.column, c.row, play)); // taken once
    }
    EXPECT_TRUE (session.requestPadPlay (-5, 2, false)); // a negative column is the drum grid's first
    EXPECT_TRUE (session.takePadRequest (10, 2, play));
    // The take succeeded and still gives false: a request to stop is a request too, so the result
    // and the play value must be read separately.
    EXPECT_FALSE (play);
    // Taking the pad requests one by one did not lower the flag; only this call does, and one call
    // answers for all the requests filed so far.
    EXPECT_TRUE (session.takeRequestsPending());
    EXPECT_FALSE (session.takeRequestsPending());
    // Raises the flag again although nothing is waiting, which makes the taker walk the table once
    // more.
    session.refreshPadRequests();
    EXPECT_TRUE (session.takeRequestsPending());

    bool quantised = false, stopQuantised = false;
    EXPECT_FALSE (session.takePreviewRequest (play, quantised, stopQuantised));
    session.setPreviewRequest (true, true);
    ASSERT_TRUE (session.takePreviewRequest (play, quantised, stopQuantised));
    EXPECT_TRUE (play);
    EXPECT_FALSE (quantised);
    EXPECT_FALSE (stopQuantised);
    EXPECT_FALSE (session.takePreviewRequest (play, quantised, stopQuantised));

    for (int i = 0; i < SessionProcessor::kPadSwapCapacity; ++i)
        ASSERT_TRUE (session.requestPadSwap (0, i, 1, 2, 3));
    EXPECT_FALSE (session.requestPadSwap (0, 99, 1, 2, 3)); // full: refused, nothing overwritten
    SessionProcessor::PadSwap swap;
    {
        testing_support::ScopedRealtimeCheck realtime;
        for (int i = 0; i < SessionProcessor::kPadSwapCapacity; ++i)
        {
            ASSERT_TRUE (session.takePadSwap (swap));
            // The second argument comes back as columnA, so the counter marks each swap. Swaps
            // leave in the order they were filed, and the refused one has displaced none.
            ASSERT_EQ (swap.columnA, i);
        }
        EXPECT_FALSE (session.takePadSwap (swap));
    }
}

TEST (SessionAudioProcessor, RequestsFromThreeThreadsWhileTheAudioThreadWalksTheTable)
{
    pad_test::TestEngineContext context;
    SessionProcessor session (0, 4, context, nullptr, sessionFeatures (false, true));
    std::atomic<bool> done{false};
    std::atomic<int> taken{0};
    std::thread audio (
        [&]
        {
            bool play = false;
            SessionProcessor::PadSwap swap;
            while (!done.load())
            {
                // The flag is lowered before the walk. A request filed behind the walk raises it
                // again and is found on the next pass; lowering it afterwards could lose that
                // request.
                if (session.takeRequestsPending())
                    for (int c = 0; c < SessionProcessor::kRequestColumns; ++c)
                        for (int r = 0; r < SessionProcessor::kRequestRows; ++r)
                            if (session.takePadRequest (c, r, play))
                                ++taken;
                while (session.takePadSwap (swap))
                    ++taken;
            }
        });
    std::vector<std::thread> senders;
    for (int t = 0; t < 3; ++t)
        senders.emplace_back (
            [&, t]
            {
                // Column minus row equals t modulo 10, so the three senders never share a pad: at
                // i = 12 they ask for columns 12, 13 and 14 of row 2. What they contend for is the
                // pending flag.
                for (int i = 0; i < 2000; ++i)
                    session.requestPadPlay ((i + t) % 20, i % 10, (i & 1) != 0);
            });
    // The swaps come from this one thread while the senders run. Results are ignored, since a swap
    // that meets a full queue is refused.
    for (int i = 0; i < 2000; ++i)
        session.requestPadSwap (1, i % 10, 0, (i + 1) % 10, 0); // the message thread's
    for (auto& s : senders)
        s.join();
    session.refreshPadRequests();
    // The number taken depends on the interleaving, so only progress is checked. An ASSERT could
    // return here with the audio thread still joinable, and destroying such a std::thread ends the
    // program.
    EXPECT_TRUE (testing_support::waitUntilWithoutMessageLoop ([&] { return taken.load() > 0; }));
    done = true;
    audio.join();
}
