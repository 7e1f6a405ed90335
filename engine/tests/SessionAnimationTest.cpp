/*
 * Steps three session animations over a fake grid and compares the frames they draw with sets
 * worked out by hand. The grid stands in for the services an animation uses: it supplies the
 * dimensions, takes the pad writes and counts the end signals. Its run helper resets an animation
 * and steps it until an end signal arrives, so the end count must be 0 when a run begins. Frames
 * are sets of lit pads, which lets a test compare a whole frame with one equality check.
 */
#include "engine/session/SessionAnimationTopBottom.h"
#include "engine/session/SessionAnimationTopBottomTop.h"
#include "engine/session/SessionAnimationTopleftBottomright.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace
{

using torvane_engine::SessionAnimation;

// A grid that records each frame as the set of lit (row, column) pads and checks that every step wrote
// every loop-grid pad once.
class AnimatedGrid : public SessionAnimation::SessionServices
{
public:
    AnimatedGrid (int columnCount, int rowCount) : columns (columnCount), rows (rowCount) {}

    int getRowCount() const override { return rows; }
    int getColumnCount() const override { return columns; }

    // The column arrives first but pads are stored row first, so expected sets must be built as
    // (row, column). A failed ASSERT returns from this function before the write is counted, so an
    // out-of-range pad also upsets the count checked in run.
    void updateGridPadStateOutput (int column, int row, bool lit) override
    {
        ASSERT_GE (column, 0);
        ASSERT_LT (column, columns);
        ASSERT_GE (row, 0);
        ASSERT_LT (row, rows);
        ++writes;

        if (lit)
            current.insert ({row, column});
    }

    void endAnimation() override { ++ends; }

    // Steps until the animation ends (at most limit steps); one entry per frame.
    std::vector<std::set<std::pair<int, int>>> run (SessionAnimation& animation, int limit = 1000)
    {
        // The end count is not cleared here: with it still at 1 from an earlier run, the loop body
        // never executes and no frames come back. The limit stops an animation that never signals
        // its end from hanging the test.
        std::vector<std::set<std::pair<int, int>>> frames;
        animation.reset();

        for (int n = 0; n < limit && ends == 0; ++n)
        {
            current.clear();
            writes = 0;
            animation.step();
            EXPECT_EQ (writes, rows * columns);
            // The end count is tested only at the top of the loop, so the frame drawn by the step
            // that signals the end is kept too.
            frames.push_back (current);
        }

        return frames;
    }

    const int columns, rows;
    int writes = 0;
    int ends = 0;
    std::set<std::pair<int, int>> current;
};

std::set<std::pair<int, int>> wholeRow (int row, int columns)
{
    std::set<std::pair<int, int>> lit;

    for (int j = 0; j < columns; ++j)
        lit.insert ({row, j});

    return lit;
}

TEST (SessionAnimationTest, IntervalsFollowTheGridRoundingHalvesToEven)
{
    struct Case
    {
        // The first two intervals depend on rows alone: 600 / rows, and 600 / (2 x rows - 1), so
        // 10 rows give 600 / 19 = 31.6, hence 32, and 4 rows give 600 / 7 = 85.7, hence 86. The
        // diagonal one divides by rows x columns; its ties go to the even neighbour, 12.5 to 12
        // and 37.5 to 38.
        int columns, rows, topBottom, topBottomTop, diagonal;
    };

    // 600 / 8 = 75, 600 / 15 = 40, 600 / 64 = 9.375, 600 / 100 = 6, 600 / 48 = 12.5, 600 / 16 = 37.5.
    const Case cases[] = {{8, 8, 75, 40, 9}, {10, 10, 60, 32, 6}, {6, 8, 75, 40, 12}, {4, 4, 150, 86, 38}};

    for (const auto& c : cases)
    {
        AnimatedGrid grid (c.columns, c.rows);
        EXPECT_EQ (torvane_engine::SessionAnimationTopBottom (grid).getStepInterval(), c.topBottom);
        EXPECT_EQ (torvane_engine::SessionAnimationTopBottomTop (grid).getStepInterval(), c.topBottomTop);
        EXPECT_EQ (torvane_engine::SessionAnimationTopleftBottomright (grid).getStepInterval(), c.diagonal);
        EXPECT_EQ (torvane_engine::SessionAnimationTopBottom (grid).getDuration(), 600);
    }
}

TEST (SessionAnimationTest, TopBottomShowsNothingEachRowThenNothing)
{
    AnimatedGrid grid (8, 8);
    torvane_engine::SessionAnimationTopBottom animation (grid);
    const auto frames = grid.run (animation);

    // One blank frame, eight rows and one blank frame; row r is therefore in frame r + 1.
    ASSERT_EQ (frames.size(), 10u);
    EXPECT_TRUE (frames.front().empty());
    EXPECT_TRUE (frames.back().empty());

    for (int row = 0; row < 8; ++row)
        EXPECT_EQ (frames[(size_t)row + 1], wholeRow (row, 8)) << row;

    EXPECT_EQ (grid.ends, 1);
}

TEST (SessionAnimationTest, TopBottomTopGoesDownAndBackWithoutRepeatingTheBottomRow)
{
    AnimatedGrid grid (8, 8);
    torvane_engine::SessionAnimationTopBottomTop animation (grid);
    const auto frames = grid.run (animation);

    const std::vector<int> litRows = {0, 1, 2, 3, 4, 5, 6, 7, 6, 5, 4, 3, 2, 1, 0};
    // 15 lit frames plus a blank one at each end make 17. Being an ASSERT, it also keeps the
    // indexing below within the vector.
    ASSERT_EQ (frames.size(), litRows.size() + 2);
    EXPECT_TRUE (frames.front().empty());
    EXPECT_TRUE (frames.back().empty());

    for (size_t n = 0; n < litRows.size(); ++n)
        EXPECT_EQ (frames[n + 1], wholeRow (litRows[n], 8)) << n;

    EXPECT_EQ (grid.ends, 1);
}

TEST (SessionAnimationTest, DiagonalsRunFromTopLeftToBottomRightThenUnlitFrames)
{
    struct Case
    {
        int columns, rows;
    };

    // The 1 x 4 grid is the case where the steps run out first: its last step is 4, which lights
    // row 2, while row 3 would need step 5 and so appears in no frame.
    for (const auto& c : {Case{8, 8}, Case{10, 10}, Case{6, 8}, Case{1, 4}})
    {
        AnimatedGrid grid (c.columns, c.rows);
        torvane_engine::SessionAnimationTopleftBottomright animation (grid);
        const auto frames = grid.run (animation);

        // One frame per step s = -1 .. R x C; the frame of step s lights the pads with i + j + 2 = s.
        ASSERT_EQ ((int)frames.size(), c.rows * c.columns + 2) << c.columns << "x" << c.rows;
        // The counter starts at -1 and ends one past the last step drawn, 65 after the 66 frames
        // of an 8 x 8 grid.
        EXPECT_EQ (animation.getStep(), c.rows * c.columns + 1);

        for (int n = 0; n < (int)frames.size(); ++n)
        {
            const auto s = n - 1;
            std::set<std::pair<int, int>> expected;

            for (int i = 0; i < c.rows; ++i)
                for (int j = 0; j < c.columns; ++j)
                    if (i + j + 2 == s)
                        expected.insert ({i, j});

            EXPECT_EQ (frames[(size_t)n], expected) << c.columns << "x" << c.rows << " step " << s;
        }

        EXPECT_EQ (grid.ends, 1);
    }

    // 8 x 8: 15 lit diagonals (s = 2 to 16) and 48 unlit frames after them.
    AnimatedGrid grid (8, 8);
    torvane_engine::SessionAnimationTopleftBottomright animation (grid);
    const auto frames = grid.run (animation);
    int lit = 0, unlitAfter = 0;

    for (size_t n = 0; n < frames.size(); ++n)
    {
        lit += frames[n].empty() ? 0 : 1;
        // Frame 17 is step 16, the last diagonal, so counting starts at frame 18 and leaves out
        // the three blank frames of steps -1 to 1: 3 + 15 + 48 = 66.
        unlitAfter += (n > 17 && frames[n].empty()) ? 1 : 0;
    }

    EXPECT_EQ (lit, 15);
    EXPECT_EQ (unlitAfter, 48);
    EXPECT_EQ (frames[17], (std::set<std::pair<int, int>>{{7, 7}}));
}

TEST (SessionAnimationTest, AnEmptyGridEndsAtOnceAndAnAnimationRunsAgainAfterAReset)
{
    for (const auto& [columns, rows] : {std::pair{0, 0}, std::pair{8, 0}, std::pair{0, 8}})
    {
        AnimatedGrid grid (columns, rows);
        std::unique_ptr<SessionAnimation> animations[] = {
            std::make_unique<torvane_engine::SessionAnimationTopBottom> (grid),
            std::make_unique<torvane_engine::SessionAnimationTopBottomTop> (grid),
            std::make_unique<torvane_engine::SessionAnimationTopleftBottomright> (grid)};

        for (auto& animation : animations)
        {
            // The three animations share one grid, so each needs the end count back at 0 before
            // its run.
            grid.ends = 0;
            // With no rows or columns the divisor would be 0, yet the interval must still be at
            // least 1.
            EXPECT_GE (animation->getStepInterval(), 1);
            EXPECT_EQ (grid.run (*animation).size(), 1u);
            EXPECT_EQ (grid.ends, 1);
        }
    }

    AnimatedGrid grid (4, 4);
    torvane_engine::SessionAnimationTopBottom animation (grid);
    EXPECT_EQ (grid.run (animation).size(), 6u);
    grid.ends = 0;
    EXPECT_EQ (grid.run (animation).size(), 6u);
    // Six steps from -1 leave the counter at 5, so the second run began afresh instead of counting
    // on from the first.
    EXPECT_EQ (animation.getStep(), 5);
}

} // namespace
