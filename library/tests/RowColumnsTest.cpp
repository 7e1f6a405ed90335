#include "library/SampleGrid.h"
#include "library/SamplePack.h"
#include "library/SamplePackColumn.h"
#include "library/SamplePad.h"
#include "library/SampleSession.h"
#include "library/SampleTrack.h"
#include "library/tests/support/LibraryTestSupport.h"

#include "foundation/tests/support/GoldenFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace row_columns_test
{

using library_testing::insertRow;
using library_testing::LibraryFolder;

/** A value with its kind: b(ool), i(nt), l(ong), d(ouble), s(tring) or v(oid). */
juce::String describe (const juce::var& value)
{
    const auto kind = value.isVoid()     ? "v"
                      : value.isBool()   ? "b"
                      : value.isInt()    ? "i"
                      : value.isInt64()  ? "l"
                      : value.isDouble() ? "d"
                                         : "s";
    return kind + juce::JSON::toString (value, true);
}

/** Every value in its stored order, but the insertion time, which is the clock's. */
juce::String describe (const juce::NamedValueSet& values)
{
    juce::StringArray pieces;
    for (const auto& value : values)
        if (value.name.toString() != "dateAdded")
            pieces.add (value.name.toString() + "=" + describe (value.value));
    return pieces.joinIntoString (" ");
}

/** One row class: its table, how a row is inserted and how its object reads a handle and writes its
    archive entry. */
struct RowClass
{
    const char* table;
    std::function<juce::int64 (samples::Database&)> insert;
    std::function<juce::String (samples::Database::DatabaseItem::Ptr, bool save)> load;
};

/** The row object's archive entry, after its answer to a save when asked to save. */
template <typename Row> juce::String loadAndArchive (samples::Database::DatabaseItem::Ptr item, bool save)
{
    Row row (item);
    const auto answer = save ? (row.saveNow() ? "written " : "unwritten ") : "";
    return answer + describe (row.toArchiveValues());
}

/** A pack with one session, column and grid, and a track on one pad: the rows each class reads. */
std::vector<RowClass> rowClasses()
{
    const auto pack = [] (samples::Database& db)
    {
        const auto count = library_testing::queryInt (db, "SELECT count(*) FROM samplePacks");
        return insertRow (db, "samplePacks", {{"name", "pack" + juce::String (count)}});
    };
    const auto session = [pack] (samples::Database& db)
    {
        return insertRow (
            db, "sampleSessions",
            {{"samplePackId", pack (db)}, {"rowCount", 2}, {"columnCount", 4}, {"isDefault", 1}});
    };
    const auto grid = [session] (samples::Database& db) {
        return insertRow (db, "sampleGrids", {{"sampleSessionId", session (db)}, {"gridType", 0}});
    };
    const auto track = [] (samples::Database& db) {
        return insertRow (db, "sampleTracks", {{"name", "t"}, {"filePath", "/m.wav"}});
    };
    return {
        {"samplePacks", pack, loadAndArchive<samples::SamplePack>},
        {"sampleSessions", session, loadAndArchive<samples::SampleSession>},
        {"samplePackColumns",
         [session] (samples::Database& db) {
             return insertRow (db, "samplePackColumns", {{"sampleSessionId", session (db)}, {"columnNo", 1}});
         },
         loadAndArchive<samples::SamplePackColumn>},
        {"sampleGrids", grid, loadAndArchive<samples::SampleGrid>},
        {"sampleTracks", track, loadAndArchive<samples::SampleTrack>},
        {"samplePads",
         [grid, track] (samples::Database& db)
         {
             return insertRow (db, "samplePads",
                               {{"sampleTrackId", track (db)},
                                {"sampleGridId", grid (db)},
                                {"columnNo", 1},
                                {"rowNo", 0},
                                {"playModeId", 1}});
         },
         loadAndArchive<samples::SamplePad>},
    };
}

/** A value of the column's kind that no default holds, told apart by the column's position. */
juce::var distinctValue (const juce::var& current, int position)
{
    if (current.isString())
        return "c" + juce::String (position);
    if (current.isDouble())
        return 0.03125 * (position + 1);
    return position + 2;
}

TEST (RowColumns, EveryRowClassReadsAndWritesItsColumnsAsTheStoredDumpShows)
{
    for (const auto video : {false, true})
    {
        SCOPED_TRACE (video ? "video" : "audio");
        LibraryFolder folder (video);
        auto* db = folder.open().getDatabase();
        ASSERT_NE (db, nullptr);

        juce::String dump;
        for (const auto& rowClass : rowClasses())
        {
            SCOPED_TRACE (rowClass.table);
            dump << "# " << rowClass.table << "\n";
            dump << "detached " << rowClass.load (nullptr, false) << "\n";

            // A row as inserted, read and written back: what its defaults become.
            const auto id = rowClass.insert (*db);
            ASSERT_GT (id, 0);
            dump << "archive " << rowClass.load (db->getItem (rowClass.table, id), true) << "\n";
            dump << "saved " << describe (db->getItem (rowClass.table, id)->values) << "\n";

            // Every column set apart from the others, read and written back: each lands where it came from.
            int position = 0;
            const auto inserted = db->getItem (rowClass.table, id);
            for (const auto& column : inserted->values)
            {
                const auto name = column.name.toString();
                ++position;
                if (name == "id" || name == "dateAdded" || name.endsWith ("Id"))
                    continue;
                juce::NamedValueSet value, where;
                value.set (column.name, distinctValue (column.value, position));
                where.set ("id", id);
                EXPECT_TRUE (db->update (rowClass.table, value, where)) << name;
            }
            dump << "archive " << rowClass.load (db->getItem (rowClass.table, id), true) << "\n";
            dump << "saved " << describe (db->getItem (rowClass.table, id)->values) << "\n";
        }

        EXPECT_TRUE (testing_support::matchesGolden (
            juce::File (SELKIRT_TEST_DATA_DIR)
                .getChildFile (video ? "golden/rows-video.txt" : "golden/rows-audio.txt"),
            dump));
    }
}

} // namespace row_columns_test
