/*
 * Runs the registrar over a real library in a temporary folder and compares what the global data
 * source registry then offers with the features, library rows and video devices a test has set up.
 * A test builds the library, optionally registers a device list, and calls start(), which creates
 * the singleton registrar. From then on, changes reach it as database rows or as a posted change
 * of the device list, and the test must deliver pending messages before it can see the effect. The
 * registry, the library and the registrar are all process-wide, so the helpers undo their
 * registrations in their destructors to keep one case from leaking into the next.
 */
#include "engine/session/DataSourceRegistrar.h"

#include "engine/tests/support/MixerTestRig.h"
#include "engine/tests/support/PadPackRows.h"
#include "library/Collection.h"
#include "library/tests/support/LibraryTestSupport.h"
#include "datasources/DataSourceRegistry.h"
#include "datasources/tests/support/RecordingListener.h"

#include <gtest/gtest.h>

#include <thread>
#include <utility>

namespace registrar_test
{

using torvane_engine::DataSourceRegistrar;

const juce::StringArray kRegistrarPairs{"data://focusedSampleInstruments", "data://focusedSampleTypes",
                                        "data://focusedSampleKeys"};

/** The singleton library of a temporary folder with the features asked for, and the registrar made over
    it (deleted before the library). */
struct RegistrarLibrary
{
    // The registrar is not made here but in start(), so a test can still add devices or change
    // slots between the two. The services are kept as a bare pointer, so they must outlive this
    // object.
    explicit RegistrarLibrary (juce::StringArray features,
                               const torvane_engine::Fx::SessionServices* fx = nullptr)
    {
        // Captured by value, because the callback is called long after the constructor's parameter
        // is gone. It is set before the database is opened, so the library sees the right features
        // from the beginning.
        samples::LibraryEnvironment::get().featureEnabled = [features] (const juce::String& name)
        { return features.contains (name); };
        samples::Collection::getInstance()->openDatabase();
        db = samples::Collection::getInstance()->getDatabase();
        session = fx;
    }

    ~RegistrarLibrary()
    {
        // This body runs before the members are destroyed, so the library is deleted while its
        // temporary folder still exists.
        DataSourceRegistrar::deleteInstance();
        samples::Collection::deleteInstance();
    }

    // After deleteInstance() the next call makes a new registrar, which is how a restart is
    // played. A reference returned earlier is dead by then.
    DataSourceRegistrar& start() { return *DataSourceRegistrar::getInstance (session); }

    static bool registered (const juce::String& uri)
    {
        return maquillage::DataSourceRegistry::getInstance().isRegistered (uri);
    }

    // The name must be registered: the list is used without a null check. Ask registered() first
    // where that is in doubt.
    static juce::StringArray texts (const juce::String& uri)
    {
        juce::StringArray result;
        auto* list = maquillage::DataSourceRegistry::getInstance().getDataSource (uri);
        for (int i = 0; i < list->getNumItems(); ++i)
            result.add (list->getStringAt (i, "default"));
        return result;
    }

    /** The video-input tracks as "name=path" texts, by name. */
    juce::StringArray inputTracks() const
    {
        juce::StringArray result;
        juce::NamedValueSet where;
        where.set ("videoCategoryId", -1);
        for (const auto& row : db->selectItems ("sampleTracks", where, "name"))
            result.add (row->values["name"].toString() + "=" + row->values["filePath"].toString());
        return result;
    }

    library_testing::LibraryFolder folder;
    samples::Database* db = nullptr;
    const torvane_engine::Fx::SessionServices* session = nullptr;
};

/** A stand-in for the video side's device list, registered under its name. */
struct DeviceList
{
    // The names are filled in before registering, so whoever looks the list up finds it complete.
    explicit DeviceList (juce::StringArray names) : list ("data://video/devices", 0, 0)
    {
        set (names);
        maquillage::DataSourceRegistry::getInstance().registerDataSource (&list, false);
    }

    ~DeviceList() { maquillage::DataSourceRegistry::getInstance().unregisterDataSource (&list); }

    // Replaces the whole list. The tests then call postDataSourceChanged and deliver the posted
    // message to make the registrar take notice.
    void set (const juce::StringArray& names)
    {
        list.clear();
        for (const auto& name : names)
        {
            juce::PropertySet item;
            item.setValue ("default", name);
            list.addItem (item, false);
        }
    }

    maquillage::DataSource list;
};

// Three products are tried: one without features, one with the effects and one with effects and
// video. The sample lists must be there in all three, while the effect names and video categories
// come and go with their feature.
TEST (DataSourceRegistrar, ListsFollowTheProductFeatures)
{
    struct Case
    {
        juce::StringArray features;
        bool fxNames, videoCategories;
    };
    for (const auto& c : {Case{{}, false, false}, Case{{"TorvaneAudioFx"}, true, false},
                          Case{{"Selkirt", "TorvaneAudioFx"}, true, true}})
    {
        // Declared before the library, so it is destroyed after it: the registrar holds on to the
        // session of these slots until the library's destructor deletes it.
        mixer_test::SlotBank slots;
        RegistrarLibrary library (c.features, &slots.session);
        library.start();
        EXPECT_EQ (RegistrarLibrary::registered ("data://focusedFxNames"), c.fxNames)
            << c.features.joinIntoString (",");
        EXPECT_EQ (RegistrarLibrary::registered ("data://focusedSampleVideoCategoriesdrum"),
                   c.videoCategories);
        for (const auto& stem : kRegistrarPairs)
        {
            // The loop and drum lists are registered under separate names but must hold the same
            // rows.
            EXPECT_TRUE (RegistrarLibrary::registered (stem + "loop"));
            const auto loop = RegistrarLibrary::texts (stem + "loop");
            EXPECT_FALSE (loop.isEmpty()) << stem; // the library's built-in rows
            EXPECT_EQ (loop, RegistrarLibrary::texts (stem + "drum"));
        }
        if (c.fxNames)
        {
            auto* names =
                maquillage::DataSourceRegistry::getInstance().getDataSource ("data://focusedFxNames");
            // The names must match the session's in order as well as in content, with the first
            // one selected from the start.
            EXPECT_EQ (RegistrarLibrary::texts ("data://focusedFxNames"), slots.session.effectNames);
            EXPECT_EQ (names->getFirstSelected(), 0);
            EXPECT_TRUE (names->isPersistent());
        }
        if (c.videoCategories)
        {
            EXPECT_FALSE (
                RegistrarLibrary::texts ("data://focusedSampleVideoCategoriesloop").contains ("Video Input"));
        }
    }
    // Gone with the registrar.
    EXPECT_FALSE (RegistrarLibrary::registered ("data://focusedSampleKeysloop"));
}

// The unit is taken out before the start, so the registrar meets the empty slot while building.
// The list must still be registered, since texts() reads it without a check, but it has no rows.
TEST (DataSourceRegistrar, SlotOneWithoutAMiniEffectGivesNoNames)
{
    mixer_test::SlotBank slots;
    slots.slot (1).attachUnit (nullptr);
    RegistrarLibrary library ({"TorvaneAudioFx"}, &slots.session);
    library.start();
    EXPECT_TRUE (RegistrarLibrary::texts ("data://focusedFxNames").isEmpty());
}

TEST (DataSourceRegistrar, InstrumentRowsRebuildOnTheMessageThreadKeysWaitForTheNextStart)
{
    RegistrarLibrary library ({});
    auto& registrar = library.start();
    // Taken before the job runs, to show at the end that the new key "H#" has not reached the list
    // although its row went in together with the instrument's.
    const auto keys = RegistrarLibrary::texts ("data://focusedSampleKeysloop");

    // A pack job's thread adds the rows: the lists change only on the message thread.
    std::thread job (
        [&]
        {
            library_testing::insertRow (*library.db, "sampleInstrument", {{"name", "Theremin"}});
            library_testing::insertRow (*library.db, "sampleKey", {{"name", "H#"}});
        });
    // Joining first gives the next check its meaning: both rows are in the database by now, and
    // the list is still the old one because this thread has delivered nothing yet.
    job.join();
    EXPECT_FALSE (RegistrarLibrary::texts ("data://focusedSampleInstrumentsloop").contains ("Theremin"));
    EXPECT_TRUE (testing_support::waitUntil (
        [&]
        {
            registrar.deliverPendingRebuild();
            return RegistrarLibrary::texts ("data://focusedSampleInstrumentsloop").contains ("Theremin");
        }));
    EXPECT_TRUE (RegistrarLibrary::texts ("data://focusedSampleInstrumentsdrum").contains ("Theremin"));
    EXPECT_EQ (RegistrarLibrary::texts ("data://focusedSampleKeysloop"), keys);
}

TEST (DataSourceRegistrar, CameraTracksFollowTheDevicesAndSurviveARestart)
{
    RegistrarLibrary library ({"Selkirt"});
    DeviceList devices ({"A", "B"});
    library.start();
    EXPECT_EQ (library.inputTracks(), juce::StringArray ({"A=device://1", "B=device://2"}));

    // Gives the row's id, because pads refer to tracks by id and a row with the right name but
    // another id would leave them dangling. The row must exist: the first result is used
    // unchecked.
    const auto trackOf = [&library] (const juce::String& name)
    {
        juce::NamedValueSet where;
        where.set ("name", name);
        where.set ("videoCategoryId", -1);
        return library.db->selectItems ("sampleTracks", where).getFirst()->getId();
    };
    const auto cameraA = trackOf ("A"), cameraB = trackOf ("B");
    pad_test::insertPackWithGrids (*library.db);
    // One pad for each camera, in rows 0 and 1 of column 0. The pack has to be inserted before
    // them, since they name its loop grid.
    for (const auto& [row, track] : {std::pair (0, cameraA), std::pair (1, cameraB)})
        library_testing::insertRow (*library.db, "samplePads",
                                    {{"sampleGridId", pad_test::kPackLoopGridId},
                                     {"columnNo", 0},
                                     {"rowNo", row},
                                     {"playModeId", 0},
                                     {"sampleTrackId", track}});
    const auto padsOf = [&library] (juce::int64 track)
    {
        return library_testing::queryInt (
            *library.db, "SELECT count(*) FROM samplePads WHERE sampleTrackId = " + juce::String (track));
    };

    // Posting alone changes nothing: the registrar reacts when the message is delivered, and a
    // false answer would mean there was none to deliver.
    const auto plug = [&devices] (const juce::StringArray& names)
    {
        devices.set (names);
        devices.list.postDataSourceChanged();
        EXPECT_TRUE (skin_data_testing::deliverPosted());
    };

    // A restart with the same devices keeps the rows, so the pads holding the cameras survive.
    DataSourceRegistrar::deleteInstance();
    library.start();
    EXPECT_EQ (trackOf ("B"), cameraB);
    EXPECT_EQ (library_testing::queryInt (*library.db, "SELECT count(*) FROM samplePads"), 2);

    // Unplugging A: its track and its pad stay, opening no camera; B's track now opens the first device.
    plug ({"B"});
    EXPECT_EQ (library.inputTracks(), juce::StringArray ({"A=device://0/A", "B=device://1"}));
    EXPECT_EQ (trackOf ("B"), cameraB);
    EXPECT_EQ (padsOf (cameraA), 1);

    // A plugged in again: the same track, with its pad, opens it at its new place.
    plug ({"B", "A"});
    EXPECT_EQ (library.inputTracks(), juce::StringArray ({"A=device://2", "B=device://1"}));
    EXPECT_EQ (trackOf ("A"), cameraA);
    EXPECT_EQ (padsOf (cameraA), 1);

    // A name with a quote is an ordinary name.
    plug ({"B", "Cam 'x' OR '1'='1"});
    // Pasted into the text of a query, these quotes would end the string early and the rest would
    // be read as a condition. The rows of A and B must keep their own paths beside the new one.
    EXPECT_EQ (library.inputTracks(),
               juce::StringArray ({"A=device://0/A", "B=device://1", "Cam 'x' OR '1'='1=device://2"}));
}

TEST (DataSourceRegistrar, ADeletedOrLateDeviceListIsFollowed)
{
    RegistrarLibrary library ({"Selkirt"});
    library.start(); // no device list yet: a placeholder is followed
    EXPECT_TRUE (library.inputTracks().isEmpty());
    {
        DeviceList devices ({"Cam"});
        devices.list.postDataSourceChanged();
        ASSERT_TRUE (skin_data_testing::deliverPosted());
        EXPECT_EQ (library.inputTracks(), juce::StringArray ({"Cam=device://1"}));
    }
    // The list went: that says nothing of the cameras, and their tracks stay as they were.
    EXPECT_EQ (library.inputTracks(), juce::StringArray ({"Cam=device://1"}));
}

} // namespace registrar_test
