#pragma once

#include "library/tests/support/LibraryTestSupport.h"

namespace pad_test
{

constexpr int kPackLoopGridId = 7;
constexpr int kPackDrumGridId = 8;

/** A pack with one 8 x 8 session, its loop grid row 7 and its drum grid row 8, as the pad tests load
    from; returns the pack's row id. */
inline juce::int64 insertPackWithGrids (samples::Database& db)
{
    const auto pack = library_testing::insertRow (db, "samplePacks", {{"name", "pack"}});
    const auto sampleSession = library_testing::insertRow (
        db, "sampleSessions", {{"samplePackId", pack}, {"rowCount", 8}, {"columnCount", 8}});
    library_testing::insertRow (db, "sampleGrids",
                                {{"id", kPackLoopGridId}, {"sampleSessionId", sampleSession}});
    library_testing::insertRow (
        db, "sampleGrids", {{"id", kPackDrumGridId}, {"sampleSessionId", sampleSession}, {"gridType", 1}});
    return pack;
}

} // namespace pad_test
