/*
 * Checks a square root table that is shared by the whole process and the lookup that reads it.
 * Holders acquire and release the table, and it disappears with the last of them, so each test
 * gives back what it took; a hold left over would break the tests that expect a null table.
 */
#include "audio/SqrtTable.h"

#include "audio/AnalysisTables.h"
#include "dsp/tests/support/SelectedBackend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST (SqrtTable, TwoStartsLeaveOneTableAndStopsWithoutATableDoNothing)
{
    brio::releaseAnalysisTables(); // without a table
    EXPECT_EQ (bpm_analysis::getSqrtTable(), nullptr);

    brio::initialiseAnalysisTables();
    const float* first = bpm_analysis::getSqrtTable();
    ASSERT_NE (first, nullptr);
    brio::initialiseAnalysisTables();
    EXPECT_EQ (bpm_analysis::getSqrtTable(), first);

    brio::releaseAnalysisTables();
    brio::releaseAnalysisTables();
    EXPECT_EQ (bpm_analysis::getSqrtTable(), nullptr);
    brio::releaseAnalysisTables(); // a second stop
    EXPECT_EQ (bpm_analysis::getSqrtTable(), nullptr);
}

TEST (SqrtTable, EntriesHoldTheSquareRootsOfStepsOfAQuarterThousandth)
{
    bpm_analysis::acquireSqrtTable();
    const float* table = bpm_analysis::getSqrtTable();
    ASSERT_NE (table, nullptr);

    EXPECT_EQ (table[0], 0.0f);
    // Entry i holds sqrt (i / 4000), so 4000 stands for 1, 16000 for 4 and 36000 for 9.
    EXPECT_EQ (table[4000], 1.0f);
    EXPECT_EQ (table[16000], 2.0f);
    EXPECT_EQ (table[36000], 3.0f);
    EXPECT_NEAR (table[1], 0.0158114f, 1e-7f);
    EXPECT_NEAR (table[bpm_analysis::kSqrtTableSize - 1], 7.07105f, 1e-5f);

    bpm_analysis::releaseSqrtTable();
}

TEST (SqrtTable, TheTableServesBelow50AndSqrtfTheRest)
{
    bpm_analysis::acquireSqrtTable();
    const float* table = bpm_analysis::getSqrtTable();
    ASSERT_NE (table, nullptr);

    // The largest float below 50 still truncates to the last entry, 199,999.
    EXPECT_EQ (bpm_analysis::tableSqrt (std::nextafter (50.0f, 0.0f)),
               table[bpm_analysis::kSqrtTableSize - 1]);
    // 50 would be index 200,000, one past the end, so it has to take the computed path.
    EXPECT_EQ (bpm_analysis::tableSqrt (50.0f), std::sqrt (50.0f));
    EXPECT_EQ (bpm_analysis::tableSqrt (400.0f), 20.0f);
    EXPECT_EQ (bpm_analysis::tableSqrt (1.00001f), table[4000]); // truncated, not rounded
    // NaN must not reach the table, as converting it to an integer index is undefined.
    EXPECT_TRUE (std::isnan (bpm_analysis::tableSqrt (std::numeric_limits<float>::quiet_NaN())));

    bpm_analysis::releaseSqrtTable();
    EXPECT_EQ (bpm_analysis::tableSqrt (2.25f), 1.5f); // without a table
}

TEST (SqrtTable, TheTableLivesUntilItsLastUserReleasesIt)
{
    brio::initialiseAnalysisTables(); // the program
    bpm_analysis::acquireSqrtTable(); // a live detector
    bpm_analysis::releaseSqrtTable(); // the detector goes
    EXPECT_NE (bpm_analysis::getSqrtTable(), nullptr);
    brio::releaseAnalysisTables();
    EXPECT_EQ (bpm_analysis::getSqrtTable(), nullptr);
}
