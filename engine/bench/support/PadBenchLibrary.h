/*
 * Points the process-wide library environment at a scratch folder, opens the collection's database
 * there and fills it with the rows a pad benchmark needs. The session double receives the grid ids
 * from that database, and the track id is kept for the caller. Destruction undoes this in reverse.
 * As the environment and the collection are shared by the whole process, two of these must not be
 * alive at once.
 */
#pragma once

#include "engine/tests/support/PadPackRows.h"
#include "engine/tests/support/PadSessionDouble.h"
#include "engine/tests/support/PadTestRig.h"
#include "library/Collection.h"
#include "library/LibraryEnvironment.h"
#include "library/tests/support/LibraryTestSupport.h"

namespace engine_bench
{

/** A library in a new temporary folder of the video edition, with a pack (loop grid 7, drum grid 8) and
    one two-second 4-beat loop track, and the pads' session double. */
struct PadBenchLibrary
{
    // The comma expression creates the folder before the session receives its path. It relies on
    // folder being declared ahead of session, since members are initialised in declaration order.
    explicit PadBenchLibrary (const juce::String& name)
        : folder (
              juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile (name, "")),
          session ((folder.createDirectory(), folder))
    {
        auto& environment = samples::LibraryEnvironment::get();
        // Copied before the overrides below, so the destructor can put the previous callbacks
        // back.
        saved = environment;
        const auto data = folder;
        environment.dataFolder = [data] { return data; };
        environment.featureEnabled = [] (const juce::String& feature) { return feature == "Selkirt"; };
        // An empty callback, so that nothing run against this library saves settings through it.
        environment.saveSettings = [] {};

        auto* collection = samples::Collection::getInstance();
        collection->openDatabase();
        db = collection->getDatabase();
        pad_test::insertPackWithGrids (*db);
        session.loopGridId = pad_test::kPackLoopGridId;
        session.drumGridId = pad_test::kPackDrumGridId;

        const auto file = folder.getChildFile ("loop.wav");
        // 88200 frames are 2 s at 44.1 kHz, matching the row below: 4 beats at 120 BPM also last 4
        // * 60 / 120 = 2 s.
        pad_test::writePadWav (file, 88200, pad_test::padSine());
        track = library_testing::insertRow (*db, "sampleTracks",
                                            {{"name", "loop"},
                                             {"filePath", file.getFullPathName()},
                                             {"duration", 2.0},
                                             {"bpm", 120.0},
                                             {"beats", 4},
                                             {"mediaTypeId", 1},
                                             {"partialStart", 0.0},
                                             {"partialLength", 1.0}});
    }

    /** Closes the library (the owner drops its pads first) and removes the folder. */
    ~PadBenchLibrary()
    {
        // The collection goes first, while its folder and the overridden environment still exist.
        samples::Collection::deleteInstance();
        samples::LibraryEnvironment::get() = saved;
        folder.deleteRecursively();
    }

    juce::File folder;
    pad_test::PadSessionDouble session;
    samples::LibraryEnvironment saved;
    // Obtained from the collection, so it must not be used once the collection is deleted.
    samples::Database* db = nullptr;
    juce::int64 track = -1;
};

} // namespace engine_bench
