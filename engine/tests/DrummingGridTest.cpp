/*
 * Exercises the drum grid's pads, the routing of their processors to mixer channels and the area
 * of the grid in use. A route change has two halves: setPadRouteAt updates the host's pad lists
 * and posts channel states at once, while applyPendingRoutes, called at the start of an audio
 * block, moves the processor into the "Hand" group of its new channel. The tests compare the
 * requested route, the applied route and the actual contents of the groups. A host double records
 * what the grid tells it, and a real session processor supplies the groups.
 */
#include "engine/graph/DrummingGrid.h"
#include "engine/graph/GroupAudioProcessor.h"
#include "engine/graph/PadAudioProcessor.h"
#include "engine/graph/SessionAudioProcessor.h"
#include "engine/pads/Pad.h"
#include "engine/tests/support/PadSessionDouble.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <set>
#include <thread>

namespace drumming_grid_test
{

using torvane_engine::DrummingGrid;
using torvane_engine::GroupAudioProcessor;
using torvane_engine::Pad;
using torvane_engine::PadAudioProcessor;
using torvane_engine::SessionAudioProcessor;

ProductFeatures drumFeatures (bool selkirt)
{
    ProductFeatures features;
    features.selkirt = selkirt;
    features.drumming = true;
    return features;
}

/** The session as the grid sees it: real pads over the pad session double, channels as plain lists. */
class GridHostDouble : public DrummingGrid::Host
{
public:
    explicit GridHostDouble (pad_test::PadSessionDouble& s) : padSession (s) {}

    int getNumColumns() const override { return columns.load(); }
    // Kept apart from the number of columns, so a test can set the columns to 0 or 1 while all
    // eight channels still exist.
    bool hasMixerChannel (int column) const override { return column < channelCount; }
    void addChannelGroup (int column, GroupAudioProcessor* group) override { channelGroups[column] = group; }

    std::unique_ptr<Pad> createDrumPad (int sessionColumn, int row, PadAudioProcessor& processor) override
    {
        auto pad = std::make_unique<Pad> (padSession, nullptr, sessionColumn, Pad::drumGrid, row);
        pad->setAudioProcessor (&processor);
        return pad;
    }

    void addRoutedPad (int column, Pad& pad) override
    {
        // A pad is listed at most once, so a test can compare the whole list with the one pad it
        // expects.
        auto& list = routed[column];
        if (std::find (list.begin(), list.end(), &pad) == list.end())
            list.push_back (&pad);
    }
    void removeRoutedPad (int column, Pad& pad) override
    {
        auto& list = routed[column];
        list.erase (std::remove (list.begin(), list.end(), &pad), list.end());
    }
    // Keeps the calls in order with their repeats, so a test can tell which channel was posted
    // first and that nothing was posted at all.
    void sendChannelStates (int column) override { statesSent.push_back (column); }
    bool padHasMedia (const Pad& pad) const override { return withMedia.count (&pad) > 0; }
    // Holds the last channel given to a pad. A pad without an entry was never given one, which the
    // tests check with count().
    void setPadMixerChannel (Pad& pad, int channel) override { channelsSet[&pad] = channel; }

    pad_test::PadSessionDouble& padSession;
    std::atomic<int> columns{8};
    int channelCount = 8;
    std::map<int, GroupAudioProcessor*> channelGroups;
    std::map<int, std::vector<Pad*>> routed;
    std::vector<int> statesSent;
    std::set<const Pad*> withMedia;
    std::map<Pad*, int> channelsSet;
};

/** The pad session double with the features of the grid. */
struct GridPadSession
{
    explicit GridPadSession (bool selkirt) : padSession (data.getFolder())
    {
        padSession.features =
            selkirt ? juce::StringArray{"Selkirt", "Drumming"} : juce::StringArray{"Drumming"};
    }

    // Declared before the session double, whose constructor takes the folder's path.
    testing_support::TempDirectory data;
    pad_test::PadSessionDouble padSession;
};

/** A session processor with drum groups and a grid over it, on the pad session double. */
struct GridRig : GridPadSession
{
    // The base class comes first, then host, session and grid in the order they are declared
    // below, since each is built from those before it. On the way out the grid goes before the
    // session and the host it refers to.
    explicit GridRig (bool selkirt = true)
        : GridPadSession (selkirt), host (padSession),
          session (0, 2, padSession.context, nullptr, drumFeatures (selkirt)),
          grid (host, session, drumFeatures (selkirt))
    {
    }

    // The session's groups for the drum channels come after as many others as the grid has
    // columns: with a grid of 8, channel 2 is group 10.
    GroupAudioProcessor& hand (int c) { return *session.getGroupProcessor (grid.getGridSize() + c); }

    // Stops at the first match, so it says whether the group holds the processor but not how many
    // times.
    bool handHolds (int c, int k)
    {
        auto& group = hand (c);
        for (int i = 0; i < group.getNumPadProcessors(); ++i)
            if (group.getPadProcessor (i) == grid.getPadProcessor (k))
                return true;
        return false;
    }

    /** The "Hand" groups that hold pad k's processor. */
    std::vector<int> groupsHolding (int k)
    {
        // Looks through all the "Hand" groups, so comparing the result with {6} proves both that
        // the processor is in group 6 and that it was left in no other.
        std::vector<int> found;
        for (int c = 0; c < grid.getGridSize(); ++c)
            if (handHolds (c, k))
                found.push_back (c);
        return found;
    }

    GridHostDouble host;
    SessionAudioProcessor session;
    DrummingGrid grid;
};

} // namespace drumming_grid_test

using namespace drumming_grid_test;

// Pad k stands in column k / size and row k % size. In the grid of 10, pad 10 is column 1, row 0
// and pad 99 is column 9, row 9; in the grid of 8, the last pad is 63. The number of "Hand" groups
// follows the host's eight channels, not the grid's size.
TEST (DrummingGrid, BuildsItsPadsColumnMajorWithProcessorsWithoutStretching)
{
    for (const bool selkirt : {true, false})
    {
        GridRig rig (selkirt);
        const int size = selkirt ? 8 : 10;
        EXPECT_EQ (rig.grid.getNumPads(), size * size);
        EXPECT_EQ (DrummingGrid::getNumDrumPads(), size * size);
        EXPECT_EQ ((int)rig.host.channelGroups.size(), 8); // the host has eight channels
        EXPECT_EQ (rig.host.channelGroups[0]->getName(), "Hand1");
        EXPECT_EQ (rig.host.statesSent, std::vector<int> ({0}));
        for (int k : {0, 1, size, size * size - 1})
        {
            auto* pad = rig.grid.getPad (k);
            ASSERT_NE (pad, nullptr);
            EXPECT_EQ (pad->getGridKind(), (int)Pad::drumGrid);
            EXPECT_EQ (pad->getDisplayColumn(), k / size) << k;
            EXPECT_EQ (pad->getRow(), k % size) << k;
            auto* processor = rig.grid.getPadProcessor (k);
            EXPECT_EQ (processor->getName(), "DrummingPad" + juce::String (k + 1));
            EXPECT_FALSE (processor->isTimeStretchEnabled());
            EXPECT_EQ (rig.grid.indexOfPad (pad), k);
            // A new pad has no route, and -1 is the answer for that.
            EXPECT_EQ (rig.grid.getPadRoute (pad), -1);
        }
        EXPECT_EQ (rig.grid.getPad (size * size), nullptr);
        EXPECT_EQ (rig.grid.getPad (-1), nullptr);
        EXPECT_EQ (rig.grid.getPadProcessor (size * size), nullptr);
    }
}

TEST (DrummingGrid, RoutesClampToTheLastColumnAndQueueOnlyChanges)
{
    struct Case
    {
        int columns, requested, expected;
    };
    // With 8 columns a request for 12 is cut to the last one, 7. With one column or none there is
    // no cut, and channels 5 and 6 are taken as they are because the host has them.
    for (const auto& c : {Case{8, 12, 7}, Case{8, 3, 3}, Case{1, 5, 5}, Case{0, 6, 6}})
    {
        GridRig rig;
        rig.host.columns = c.columns;
        // Needed before a route can be read back, since a pad outside the active area reports -1.
        rig.grid.setActiveArea (8, 8);
        rig.grid.setPadRouteAt (9, c.requested);
        EXPECT_EQ (rig.grid.getPadRoute (rig.grid.getPad (9)), c.expected) << c.columns << " " << c.requested;
        EXPECT_EQ (rig.host.routed[c.expected], std::vector<Pad*> ({rig.grid.getPad (9)}));
        rig.grid.applyPendingRoutes();
        EXPECT_EQ (rig.groupsHolding (9), std::vector<int> ({c.expected}));
    }

    GridRig rig;
    rig.grid.setActiveArea (8, 8);
    rig.grid.setPadRouteAt (3, 2);
    rig.grid.applyPendingRoutes();
    const auto statesBefore = rig.host.statesSent;
    rig.grid.setPadRouteAt (3, 2); // the current channel: nothing queued or posted
    auto& group = rig.hand (2);
    // Taken out behind the grid's back as a probe: had the repeated route been queued, applying it
    // would put the processor back into the group.
    group.removePadProcessor (rig.grid.getPadProcessor (3));
    rig.grid.applyPendingRoutes();
    EXPECT_FALSE (rig.handHolds (2, 3)) << "a repeated route was queued again";
    EXPECT_EQ (rig.host.statesSent, statesBefore);
    // Put back by hand, so that the group again holds what the grid believes it holds.
    group.addPadProcessor (rig.grid.getPadProcessor (3));

    // Bad input: a channel without a "Hand" group is refused; a pad not the grid's answers -1.
    rig.host.channelCount = 8;
    // With no columns the request for 9 is not cut to 7 and reaches the check of the channel
    // itself, where 9 is beyond the host's eight.
    rig.host.columns = 0;
    rig.grid.setPadRouteAt (4, 9);
    EXPECT_EQ (rig.grid.getPadRoute (rig.grid.getPad (4)), -1);
    rig.grid.setPadRouteAt (4, -1);
    EXPECT_EQ (rig.grid.getPadRoute (rig.grid.getPad (4)), -1);
    // A real pad of the same kind that the grid didn't create, so it must be told apart by
    // identity and not by its column and row.
    Pad stranger (rig.padSession, nullptr, 8, Pad::drumGrid, 0);
    rig.grid.setPadRoute (&stranger, 5);
    EXPECT_EQ (rig.grid.getPadRoute (&stranger), -1);
    EXPECT_EQ (rig.grid.getPadRoute (rig.grid.getPad (0)), -1);
}

// Pad 5 goes from channel 1 to 4 and on to 6 before the next block. The move to 4 must leave no
// trace in the groups, and the processor must still be taken out of group 1, where it really is,
// rather than out of 4.
TEST (DrummingGrid, TwoChangesBeforeABlockLeaveTheProcessorInTheSecondGroupOnly)
{
    GridRig rig;
    rig.grid.setActiveArea (8, 8);
    rig.grid.setPadRouteAt (5, 1);
    rig.grid.applyPendingRoutes();
    EXPECT_EQ (rig.groupsHolding (5), std::vector<int> ({1}));

    // The host's lists follow at once, so channel 4 has gained and lost the pad before any block
    // runs. Each move posts the old channel and then the new one: 1 and 4, then 4 and 6.
    rig.grid.setPadRouteAt (5, 4);
    rig.grid.setPadRouteAt (5, 6);
    EXPECT_EQ (rig.host.routed[1].size(), 0u);
    EXPECT_EQ (rig.host.routed[4].size(), 0u);
    EXPECT_EQ (rig.host.routed[6], std::vector<Pad*> ({rig.grid.getPad (5)}));
    // Both channels' states are posted for a move.
    EXPECT_EQ (std::vector<int> (rig.host.statesSent.end() - 4, rig.host.statesSent.end()),
               std::vector<int> ({1, 4, 4, 6}));
    EXPECT_EQ (rig.groupsHolding (5), std::vector<int> ({1})); // nothing moves before the block
    rig.grid.applyPendingRoutes();
    EXPECT_EQ (rig.groupsHolding (5), std::vector<int> ({6}));
    EXPECT_EQ (rig.grid.getAppliedRoute (5), 6);
}

TEST (DrummingGrid, TheActiveAreaDecidesMixingAndReportingButKeepsRoutes)
{
    // Pads are written as column * 8 + row: inside is pad 9 and outside is pad 25, both in row 1.
    // An area of 2 columns by 4 rows covers columns 0 and 1 and rows 0 to 3.
    GridRig rig;
    auto* inside = rig.grid.getPadProcessor (1 * 8 + 1);
    auto* outside = rig.grid.getPadProcessor (3 * 8 + 1);
    EXPECT_FALSE (rig.grid.isPadProcessorActive (inside)); // -1 x -1 until a pack sets it
    rig.grid.setActiveArea (2, 4);
    // The route is stored although the pad lies outside. It reads as -1 until the area grows to 4
    // by 4, and then turns out to be 2, so shrinking and growing the area loses nothing.
    rig.grid.setPadRouteAt (3 * 8 + 1, 2);
    EXPECT_TRUE (rig.grid.isPadProcessorActive (inside));
    EXPECT_FALSE (rig.grid.isPadProcessorActive (outside));
    EXPECT_FALSE (rig.grid.isPadProcessorActive (rig.session.getPreviewPadProcessor()));
    EXPECT_FALSE (rig.grid.isPadProcessorActive (nullptr));
    EXPECT_EQ (rig.grid.getPadRoute (rig.grid.getPad (3 * 8 + 1)), -1);
    EXPECT_FALSE (rig.grid.isPadProcessorActive (rig.grid.getPadProcessor (1 * 8 + 4))); // row 4 of 4

    rig.grid.setActiveArea (4, 4);
    EXPECT_TRUE (rig.grid.isPadProcessorActive (outside));
    EXPECT_EQ (rig.grid.getPadRoute (rig.grid.getPad (3 * 8 + 1)), 2);
}

// Pads without media get a default by their side of the grid: the left half goes to channel 0 and
// the right half to the last channel, here 7. A pad with media keeps the route it was given.
TEST (DrummingGrid, UpdateChannelRoutesGivesUnloadedPadsTheirDefaultAndLeavesMedia)
{
    GridRig rig;
    rig.padSession.columns = 8;
    rig.grid.setActiveArea (6, 2);
    rig.host.withMedia.insert (rig.grid.getPad (5 * 8 + 1));
    rig.grid.setPadRouteAt (5 * 8 + 1, 2);
    rig.grid.updateChannelRoutes();

    // Column 3 is below round (8 / 2) = 4, column 4 is not.
    EXPECT_EQ (rig.grid.getPadRoute (rig.grid.getPad (3 * 8 + 0)), 0);
    EXPECT_EQ (rig.grid.getPadRoute (rig.grid.getPad (4 * 8 + 1)), 7);
    EXPECT_EQ (rig.host.channelsSet[rig.grid.getPad (4 * 8 + 1)], 7);
    EXPECT_EQ (rig.grid.getPadRoute (rig.grid.getPad (5 * 8 + 1)), 2); // has media: kept
    EXPECT_EQ (rig.host.channelsSet.count (rig.grid.getPad (5 * 8 + 1)), 0u);
    EXPECT_EQ (rig.host.channelsSet.count (rig.grid.getPad (0 * 8 + 2)), 0u); // row 2 of 2: outside
    EXPECT_EQ (rig.host.channelsSet.count (rig.grid.getPad (6 * 8 + 0)), 0u);
    // The area of 6 columns by 2 rows has 12 pads. The one with media is passed over, which leaves
    // 11.
    EXPECT_EQ ((int)rig.host.channelsSet.size(), 6 * 2 - 1);
}

TEST (DrummingGrid, RoutingOnTheAudioThreadAllocatesNothingAndPreparesNothing)
{
    GridRig rig;
    // The session has to know the grid before it is prepared, because preparing the session is
    // what prepares the pads' processors. Pad 63 has no route yet and must be ready all the same,
    // so that moving it later needs no preparation on the audio thread.
    rig.session.setDrummingGrid (&rig.grid);
    rig.session.prepareToPlay (44100.0, 256);
    EXPECT_TRUE (rig.grid.getPadProcessor (63)->isPrepared());
    rig.grid.setActiveArea (8, 8);
    for (int k = 0; k < 64; ++k)
        rig.grid.setPadRouteAt (k, k % 8);
    // The buffers are made outside the checked scope, as their own allocation would be counted
    // too.
    juce::AudioBuffer<float> block (2, 256);
    juce::MidiBuffer midi;
    {
        testing_support::ScopedRealtimeCheck realtime;
        rig.session.processBlock (block, midi); // applies all 64 changes
        EXPECT_EQ (realtime.getAllocationCount(), 0);
        EXPECT_EQ (realtime.getReleaseCount(), 0);
    }
    for (int k = 0; k < 64; ++k)
        EXPECT_EQ (rig.groupsHolding (k), std::vector<int> ({k % 8})) << k;
    rig.session.releaseResources();
    // The grid is destroyed before the session, so the session must let go of it first.
    rig.session.setDrummingGrid (nullptr);
}

// One thread applies routes and asks for the active area, as an audio thread would, while this one
// makes 20000 random changes. What counts is the end state: whatever was skipped or merged on the
// way, a processor must sit in the group asked for last.
TEST (DrummingGrid, RouteAndAreaChangesAgainstRunningBlocksArriveOnceAndInOrder)
{
    GridRig rig;
    std::atomic<bool> stop{false};
    std::atomic<long> activeSeen{0};
    std::thread audio (
        [&]
        {
            while (!stop.load())
            {
                rig.grid.applyPendingRoutes();
                for (int k = 0; k < 64; ++k)
                    if (rig.grid.isPadProcessorActive (rig.grid.getPadProcessor (k)))
                        activeSeen.fetch_add (1, std::memory_order_relaxed);
            }
        });

    // The fixed seed gives the same requests on each run; just the interleaving with the other
    // thread differs.
    juce::Random random (55);
    std::array<int, 64> last{};
    // -1 stands for a pad that was never picked, which must then be in no group.
    last.fill (-1);
    for (int step = 0; step < 20000; ++step)
    {
        const int k = random.nextInt (64);
        const int channel = random.nextInt (8);
        rig.grid.setPadRouteAt (k, channel);
        last[(size_t)k] = channel;
        // Changes the area 200 times in all, to between 1 and 8 columns and rows, while the other
        // thread is reading it.
        if (step % 100 == 0)
            rig.grid.setActiveArea (1 + random.nextInt (8), 1 + random.nextInt (8));
    }
    // The other thread has to be finished before the last applyPendingRoutes, which this thread
    // calls to pick up what is still queued; two threads must not apply routes at the same time.
    stop = true;
    audio.join();
    rig.grid.applyPendingRoutes();

    for (int k = 0; k < 64; ++k)
    {
        const auto expected = last[(size_t)k] < 0 ? std::vector<int>() : std::vector<int> ({last[(size_t)k]});
        EXPECT_EQ (rig.groupsHolding (k), expected) << k;
    }
    int total = 0;
    for (int c = 0; c < 8; ++c)
        total += rig.hand (c).getNumPadProcessors();
    // Catches what groupsHolding can't see: a processor added twice to the same group would still
    // give the right channel above, but would make this sum too large.
    EXPECT_EQ (total, (int)std::count_if (last.begin(), last.end(), [] (int c) { return c >= 0; }));
}

TEST (DrummingGrid, EveryPadAndProcessorIsFreedOnceWhateverItsRoute)
{
    // Routed, unrouted and queued-but-unapplied processors: ASan reports a double or missing delete.
    GridRig rig;
    rig.grid.setActiveArea (8, 8);
    rig.grid.setPadRouteAt (0, 1);
    rig.grid.setPadRouteAt (1, 2);
    rig.grid.applyPendingRoutes();
    rig.grid.setPadRouteAt (2, 3); // never applied: the grid still owns it
    rig.grid.setPadRouteAt (1, 4); // applied route 2 stays the owner
    // Pad 2 has a wish but no applied route, and pad 1 has an applied route that differs from its
    // wish. The rig is destroyed in exactly this state, so freeing has to go by the applied route.
    EXPECT_EQ (rig.grid.getAppliedRoute (2), -1);
    EXPECT_EQ (rig.grid.getAppliedRoute (1), 2);
}
