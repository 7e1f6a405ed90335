#include "engine/graph/AutopilotModelLine.h"
#include "engine/graph/AutopilotModelLineBounce.h"
#include "engine/graph/AutopilotModelRandom.h"

#include "engine/tests/support/AutopilotTestGrid.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace autopilot_test
{

using torvane_engine::AutopilotAction;
using torvane_engine::AutopilotModel;

using TestGrid = autopilot_test_support::TestGrid;

/** Everything the model queued since the last call, taken as the message thread takes it. */
std::vector<AutopilotAction> takeActions (AutopilotModel& model)
{
    std::vector<AutopilotAction> taken;
    model.swapQueues();
    AutopilotAction action;
    while (model.popAction (action))
        taken.push_back (action);
    return taken;
}

/** Steps the model from `from` to `to` beats in steps of 1/16 beat; answers the beat of each step that
    queued something, with what it queued. */
std::vector<std::pair<double, std::vector<AutopilotAction>>> run (AutopilotModel& model, double from,
                                                                  double to)
{
    std::vector<std::pair<double, std::vector<AutopilotAction>>> steps;
    for (double b = from; b <= to; b += 1.0 / 16.0)
    {
        model.advance (b);
        auto actions = takeActions (model);
        if (!actions.empty())
            steps.push_back ({b, std::move (actions)});
    }
    return steps;
}

/** The rows the plays of each step went to. */
std::vector<int> playedRows (const std::vector<std::pair<double, std::vector<AutopilotAction>>>& steps)
{
    std::vector<int> rows;
    for (const auto& [beat, actions] : steps)
        for (const auto& a : actions)
            if (a.play == 1)
            {
                rows.push_back (a.row);
                break;
            }
    return rows;
}

} // namespace autopilot_test

using namespace autopilot_test;

TEST (AutopilotModel, TheLineModelChangesRowsABarsLeadAheadAndQuantisesToTheBar)
{
    TestGrid grid (3, 4);
    torvane_engine::AutopilotModelLine model ("Lines", grid);
    model.rebuild (8.0);
    ASSERT_FALSE (model.isEmpty());
    EXPECT_TRUE (model.takeChanged());
    EXPECT_FALSE (model.takeChanged());
    EXPECT_EQ (model.getRowMinLength (2), 4.0);
    EXPECT_EQ (model.getRowMinLength (10), 0.0);

    const auto steps = run (model, 0.0, 29.0);
    ASSERT_EQ (steps.size(), 4u);
    const double beats[] = {0.0, 6.0, 14.0, 22.0};
    for (size_t i = 0; i < steps.size(); ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (steps[i].first, beats[i]);
        const auto& actions = steps[i].second;
        const size_t stops = i == 0 ? 0 : 3;
        ASSERT_EQ (actions.size(), stops + 2); // two pads a step by default
        for (size_t a = 0; a < actions.size(); ++a)
        {
            EXPECT_EQ (actions[a].play, a < stops ? 0 : 1);
            EXPECT_EQ (actions[a].row, a < stops ? (int)i - 1 : (int)i);
            EXPECT_EQ (actions[a].quantizeType, 5);
        }
        EXPECT_NE (actions[stops].column, actions[stops + 1].column);
    }
}

TEST (AutopilotModel, TheLineModelSkipsRowsWithoutMediaAndPlaysAllCandidatesWhenAskedForMore)
{
    TestGrid grid (3, 4);
    grid.takeRowMedia (1);
    torvane_engine::AutopilotModelLine model ("Lines", grid);
    model.rebuild (8.0);
    model.setPadCount (5);
    const auto steps = run (model, 0.0, 13.0);
    ASSERT_EQ (steps.size(), 2u);
    EXPECT_EQ (steps[1].first, 6.0); // row 1 is passed over in the same step
    EXPECT_EQ (playedRows (steps), (std::vector<int>{0, 2}));
    EXPECT_EQ (steps[0].second.size(), 3u);

    // Media gone from every row after the rebuild: the skipping ends, nothing is queued.
    for (int r = 0; r < 4; ++r)
        grid.takeRowMedia (r);
    EXPECT_TRUE (run (model, 13.0, 40.0).empty());
}

TEST (AutopilotModel, TheBounceModelGoesDownAndBackUp)
{
    TestGrid grid (2, 4);
    torvane_engine::AutopilotModelLineBounce model (grid);
    EXPECT_EQ (model.getName(), "Bounce Lines");
    model.rebuild (8.0);
    model.setPadCount (1);
    EXPECT_EQ (playedRows (run (model, 0.0, 61.0)), (std::vector<int>{0, 1, 2, 3, 2, 1, 0, 1}));

    // One row: it stays there.
    TestGrid single (2, 1);
    torvane_engine::AutopilotModelLineBounce one (single);
    one.rebuild (8.0);
    EXPECT_EQ (playedRows (run (one, 0.0, 40.0)), (std::vector<int>{0}));
}

TEST (AutopilotModel, TheRandomModelActsFirstThenOnEachNewMultipleOneBeatAhead)
{
    TestGrid grid (3, 1);
    torvane_engine::AutopilotModelRandom model (grid);
    EXPECT_EQ (model.getName(), "Random");
    model.rebuild (4.0);
    const auto steps = run (model, 1.5, 12.5);
    ASSERT_EQ (steps.size(), 4u);
    const double beats[] = {1.5, 3.0, 7.0, 11.0}; // 2.5 + 1 → 2, then 4, 8, 12 one beat ahead
    std::set<int> columns;
    for (size_t i = 0; i < steps.size(); ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (steps[i].first, beats[i]);
        const auto& actions = steps[i].second;
        EXPECT_EQ (actions.back().play, 1);
        EXPECT_EQ (actions.back().quantizeType, 3);
        if (i < 3)
            columns.insert (actions.back().column);
        if (i < 2)
        {
            EXPECT_EQ (actions.size(), 1u);
        }
        else if (i == 2)
        {
            // Two pads at once: the third pick stops the first, before its own play.
            ASSERT_EQ (actions.size(), 2u);
            EXPECT_EQ (actions[0].play, 0);
            EXPECT_EQ (actions[0].column, steps[0].second.back().column);
        }
    }
    EXPECT_EQ (columns.size(), 3u);

    // A beat number already handled is not handled again, even when the position goes back to it.
    model.advance (11.0 - 1.0 / 32.0);
    model.advance (11.0);
    EXPECT_TRUE (takeActions (model).empty());
}

TEST (AutopilotModel, ARandomPickInAPlayingPicksColumnReplacesItWithoutAStop)
{
    TestGrid grid (1, 2);
    torvane_engine::AutopilotModelRandom model (grid);
    model.rebuild (4.0);
    const auto steps = run (model, 0.0, 4.0);
    ASSERT_EQ (steps.size(), 2u);
    ASSERT_EQ (steps[1].second.size(), 1u);
    EXPECT_EQ (steps[1].second[0].play, 1);
    EXPECT_NE (steps[1].second[0].row, steps[0].second[0].row);
}

TEST (AutopilotModel, AnEmptyGridDoesNothingAndStopAllStopsPlayingPadsAndDropsRequests)
{
    TestGrid grid (3, 3);
    for (int r = 0; r < 3; ++r)
        grid.takeRowMedia (r);
    torvane_engine::AutopilotModelLine empty ("Lines", grid);
    empty.rebuild (8.0);
    EXPECT_TRUE (empty.isEmpty());
    EXPECT_FALSE (empty.takeChanged());
    grid.playing.insert ({0, 0});
    empty.advance (1.0);
    empty.stopAll();
    EXPECT_TRUE (takeActions (empty).empty());
    EXPECT_TRUE (grid.requests.empty());

    // With media: playing pads (a missing pad ends its column) stop on the beat; queued requests go.
    TestGrid full (3, 3);
    full.missing.insert ({1, 0});
    full.playing = {{0, 2}, {1, 1}, {2, 1}};
    torvane_engine::AutopilotModelLine model ("Lines", full);
    model.rebuild (8.0);
    EXPECT_EQ (model.getPadLength (1, 1), 0.0);
    model.advance (0.0);
    model.swapQueues();
    model.stopAll();
    AutopilotAction action;
    EXPECT_FALSE (model.popAction (action));
    ASSERT_EQ (full.requests.size(), 2u);
    EXPECT_EQ (full.requests[0].column, 0);
    EXPECT_EQ (full.requests[0].row, 2);
    EXPECT_EQ (full.requests[1].column, 2);
    EXPECT_EQ (full.requests[0].play, 0);
    EXPECT_EQ (full.requests[0].quantizeType, 3);

    // The line model keeps its row over a stop: the same first row queues nothing until the row changes.
    EXPECT_TRUE (run (model, 0.0, 5.0).empty());
    EXPECT_EQ (playedRows (run (model, 5.0, 7.0)), (std::vector<int>{1}));
}

TEST (AutopilotModel, TheStepAllocatesNothing)
{
    TestGrid grid (10, 10);
    torvane_engine::AutopilotModelLine line ("Lines", grid);
    torvane_engine::AutopilotModelRandom random (grid);
    line.rebuild (4.0);
    random.rebuild (4.0);
    random.setPadCount (10);
    AutopilotAction action;
    testing_support::ScopedRealtimeCheck check;
    for (double b = 0.0; b < 400.0; b += 0.125)
        for (AutopilotModel* model : {(AutopilotModel*)&line, (AutopilotModel*)&random})
        {
            model->advance (b);
            model->swapQueues();
            while (model->popAction (action))
            {
            }
        }
    EXPECT_EQ (check.getAllocationCount(), 0);
}
