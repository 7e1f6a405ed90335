/*
 * Checks a SettingsManager filled by providers: which declaration of an id wins, who hears of a
 * change and on which thread, and what an unknown id reads as. Most tests build a CountingManager,
 * write through one of the setters, and compare the calls kept by a RecordingSettingsListener and
 * the modification count with what they expect. The test body runs on the message thread, so work
 * posted there stays pending until the test waits or drains messages. Several tests start worker
 * threads and join them before looking at the result. Listeners are taken off again before they go
 * out of scope, because the manager is declared first and outlives them.
 */
#include "settings/Localisation.h"
#include "settings/SettingsManager.h"
#include "settings/SettingsProvider.h"
#include "settings/tests/support/TestEngineSettingsProvider.h"
#include "settings/tests/support/TestProgramSettingsProvider.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace settings_manager_test
{
using settings::PropertyValue;
using settings::SettingsManager;
using settings_test_support::TestEngineSettingsProvider;
using settings_test_support::TestProgramSettingsProvider;

// The thread flag is taken inside the callback, because afterwards there is no way to tell where
// the notification ran.
struct Call
{
    int id;
    bool onMessageThread;
};

struct RecordingSettingsListener : settings::SettingsListener
{
    void settingChanged (const SettingsManager*, int id) override
    {
        // The vector has no lock, so a notification from a worker would race with the test reading
        // it. The thread check also works when no MessageManager exists and then gives false.
        calls.push_back ({id, juce::MessageManager::existsAndIsCurrentThread()});
    }
    std::vector<Call> calls;
};

// The manager with both stand-in providers, counting its modifications.
struct CountingManager : SettingsManager
{
    CountingManager()
    {
        // Both providers are locals that end with this constructor, while the tests go on reading
        // their settings. The tests therefore depend on a declared setting outliving its provider.
        TestProgramSettingsProvider program;
        addProvider (program);
        TestEngineSettingsProvider engine;
        addProvider (engine);
    }
    void settingsModified() override { ++modifications; }
    int modifications = 0;
};

// A provider of a small block with groups, for the id and group rules.
struct SmallProvider : settings::SettingsProvider
{
    // Two instances declare the same ids and differ only in the default of id 2, which shows whose
    // declaration the manager kept.
    explicit SmallProvider (int secondDefault) : defaultOfId2 (secondDefault) {}
    int getNumSettings() const override { return 4; }
    // The ids come unsorted and begin at 1, so slot 0 of the group table below is just filler.
    void getSettingIds (juce::Array<int>& ids) const override { ids.addArray ({3, 1, 2, 4}); }
    void declareSetting (int id, settings::Setting& setting) const override
    {
        // The table is indexed by id: 1 and 3 share "General", 2 is in "Display". Id 4 takes the
        // short declaration, which names no group, and so must not add one to the visible list.
        const char* groups[] = {"", "General", "Display", "General", "Internal"};
        if (id == 4)
            setting.declare ("internal", PropertyValue (0));
        else
            setting.declare ("small" + juce::String (id), PropertyValue (id == 2 ? defaultOfId2 : id), "",
                             groups[id], nullptr, 24);
    }
    int defaultOfId2;
};

TEST (SettingsManager, WalksSettingsInSignedIdOrderSoTheEngineBlockComesFirst)
{
    CountingManager manager;
    RecordingSettingsListener listener;
    manager.sendAllSettingsTo (&listener);

    // 52 engine settings fill calls 0 to 51 and 8 program settings fill calls 52 to 59, which
    // makes 60. Signed comparison puts the negative engine ids ahead of program id 0.
    ASSERT_EQ (listener.calls.size(), 60u);
    EXPECT_EQ (listener.calls.front().id, TestEngineSettingsProvider::kFirstId);
    EXPECT_EQ (listener.calls[51].id, TestEngineSettingsProvider::kFirstId + 51);
    EXPECT_EQ (listener.calls[52].id, 0);
    EXPECT_EQ (listener.calls.back().id, 7);
    EXPECT_EQ (manager.getSettingId ("launchCount"), 6);
    EXPECT_EQ (manager.getSettingId ("no such setting"), -1);
}

TEST (SettingsManager, KeepsTheFirstDeclarationOfAnIdAndListsVisibleGroupsOnce)
{
    SettingsManager manager;
    // Ids 1 to 4 are declared twice, with 20 and then 99 as the default of id 2.
    SmallProvider first (20), second (99);
    manager.addProvider (first);
    manager.addProvider (second);

    EXPECT_EQ (first.getManager(), &manager);
    EXPECT_EQ (manager.getValue (2).getInt(), 20);
    EXPECT_EQ (manager.getDefaultValue (2).getInt(), 20);

    juce::StringArray groups;
    manager.getGroupNames (groups);
    // Three settings name a group, but "General" is listed once although ids 1 and 3 both use it.
    EXPECT_EQ (groups, juce::StringArray ({"General", "Display"}));

    // Id 2 disappears with its first provider even though the second declared it too: a later
    // declaration is not held in reserve.
    manager.removeProvider (first);
    EXPECT_FALSE (manager.hasSetting (2));
}

TEST (SettingsManager, AnEqualValueTellsNobodyAndAChangeIsHeardOnTheMessageThread)
{
    CountingManager manager;
    RecordingSettingsListener listener;
    manager.addListener (&listener);

    // The launch count starts at 0, so writing 0 changes nothing and must reach neither the
    // listener nor settingsModified().
    manager.setValue (TestProgramSettingsProvider::kLaunchCountId, PropertyValue (0));
    EXPECT_TRUE (listener.calls.empty());
    EXPECT_EQ (manager.modifications, 0);

    // On the message thread the listener is called before setValue() returns, so the checks need
    // no waiting.
    manager.setValue (TestProgramSettingsProvider::kLaunchCountId, PropertyValue (1));
    ASSERT_EQ (listener.calls.size(), 1u);
    EXPECT_EQ (listener.calls[0].id, TestProgramSettingsProvider::kLaunchCountId);
    EXPECT_EQ (manager.modifications, 1);

    // From a worker: the value changes at once, the listeners hear of it later on the message thread.
    std::thread worker (
        [&] { manager.setValue (TestEngineSettingsProvider::kMasterGainId, PropertyValue (0.5)); });
    // Joining first makes the new value certain to be there. The read uses getValueCopy(), the
    // form that workers may use as well.
    worker.join();
    EXPECT_EQ (manager.getValueCopy (TestEngineSettingsProvider::kMasterGainId).getDouble(), 0.5);
    // Still one call: the worker's notification is posted, and it cannot run until this thread
    // handles messages in the wait below.
    EXPECT_EQ (listener.calls.size(), 1u);

    EXPECT_TRUE (testing_support::waitUntil ([&] { return listener.calls.size() == 2; }));
    EXPECT_EQ (listener.calls[1].id, TestEngineSettingsProvider::kMasterGainId);
    EXPECT_TRUE (listener.calls[1].onMessageThread);
    EXPECT_EQ (manager.modifications, 2);
    manager.removeListener (&listener);
}

TEST (SettingsManager, QueuedValuesWaitForTheUpdateOrTheNextImmediateChangeAndTheNewestWins)
{
    CountingManager manager;
    const int id = TestEngineSettingsProvider::kFirstPlainId;
    const int other = TestEngineSettingsProvider::kFirstPlainId + 1;

    // The third argument queues the value instead of applying it.
    manager.setValue (id, PropertyValue (100), true);
    manager.setValue (id, PropertyValue (200), true);
    // 13 is the default of this setting; it still shows because neither an update nor an immediate
    // change has emptied the queue.
    EXPECT_EQ (manager.getValue (id).getInt(), 13);
    EXPECT_TRUE (testing_support::waitUntil ([&] { return manager.getValue (id).getInt() != 13; }));
    // The wait ends at the first value other than 13, so finding 200 means the queued 100 was
    // replaced and did not surface on its own.
    EXPECT_EQ (manager.getValue (id).getInt(), 200);

    // An immediate change of any setting drains the queue first, so a later immediate value decides.
    manager.setValue (id, PropertyValue (300), true);
    // No messages are handled between the two writes, so the 300 can only have been applied by
    // this change of a different setting.
    manager.setValue (other, PropertyValue (1));
    EXPECT_EQ (manager.getValue (id).getInt(), 300);
    manager.setValue (id, PropertyValue (400), true);
    // The queued 400 is applied first and then overwritten by 500. Draining messages afterwards
    // would reveal a 400 that was still pending and came in late.
    manager.setValue (id, PropertyValue (500));
    testing_support::drainMessages();
    EXPECT_EQ (manager.getValue (id).getInt(), 500);
}

TEST (SettingsManager, UnknownIdsAndNamesAreIgnoredAndReadAsUndefined)
{
    CountingManager manager;
    RecordingSettingsListener listener;
    manager.addListener (&listener);

    // 42 lies beyond the program block, which ends at id 7.
    EXPECT_FALSE (manager.hasSetting (42));
    EXPECT_FALSE (manager.getValue (42).isDefined());
    EXPECT_FALSE (manager.getValue (42).isEditable());
    EXPECT_FALSE (manager.getValueCopy (42).isDefined());
    EXPECT_FALSE (manager.getDefaultValue (42).isDefined());
    EXPECT_FALSE (manager.getSetting (42).isDeclared());
    EXPECT_FALSE (manager.getValueByName ("nothing").isDefined());
    // An unknown id counts as read-only, in line with its value not being editable.
    EXPECT_TRUE (manager.isReadOnly (42));

    // Each way of writing gets an unknown target: immediate, by name, queued, reset and
    // permission. The drain at the end gives the queued write its chance to be applied before the
    // checks.
    manager.setValue (42, PropertyValue (1));
    manager.setValueByName ("nothing", PropertyValue (1));
    manager.setValue (42, PropertyValue (1), true);
    manager.resetToDefault (42);
    manager.setEditable (42, true);
    testing_support::drainMessages();

    // Whatever a caller writes into the stand-in of an unknown id is gone at the next miss.
    manager.getValue (42).setInt (5);
    // The read of 43 is itself the next miss, and it clears the 5 written above.
    EXPECT_FALSE (manager.getValue (43).isDefined());

    EXPECT_TRUE (listener.calls.empty());
    EXPECT_EQ (manager.modifications, 0);
    manager.removeListener (&listener);
}

TEST (SettingsManager, ValuesWrittenByNameAreConvertedToTheSettingsKind)
{
    CountingManager manager;

    // Skin scripts hand numbers over as doubles and flags as bools.
    manager.setValueByName ("launchCount", PropertyValue (3.0));
    manager.setValueByName ("autopilotEnabled", PropertyValue (1.0));
    // Conversion goes by the declared kind and not by the kind handed in: 3.0 becomes the int 3,
    // 1.0 becomes true and the text "0.5" becomes the double 0.5.
    manager.setValueByName ("masterGain", PropertyValue ("0.5"));

    EXPECT_TRUE (manager.getValue (TestProgramSettingsProvider::kLaunchCountId).isInt());
    EXPECT_EQ (manager.getValueByName ("launchCount").getInt(), 3);
    EXPECT_TRUE (manager.getValueByName ("autopilotEnabled").isBool());
    EXPECT_TRUE (manager.getValueByName ("autopilotEnabled").getBool());
    EXPECT_EQ (manager.getValueByName ("masterGain").getDouble(), 0.5);

    const auto record = manager.getSetting (TestProgramSettingsProvider::kLaunchCountId);
    EXPECT_EQ (record.getName(), "launchCount");
    EXPECT_EQ (record.getValue().getInt(), 3);
}

TEST (SettingsManager, PermissionAndResetGoThroughTheCurrentValue)
{
    CountingManager manager;
    const int id = TestEngineSettingsProvider::kSkinNameId;

    manager.setEditable (id, false);
    EXPECT_TRUE (manager.isReadOnly (id));
    manager.setEditable (id, true);
    EXPECT_FALSE (manager.isReadOnly (id));

    // The setting begins as "Default", so it needs another value first for the reset to be
    // visible.
    manager.setValue (id, PropertyValue ("Dark"));
    manager.resetToDefault (id);
    EXPECT_EQ (manager.getValue (id).getString(), "Default");
}

// Availability is fixed at construction, which lets two groups of the same name be told apart.
struct PlainGroup : settings::SettingsGroup
{
    PlainGroup (const juce::String& name, bool isShown) : SettingsGroup (name), available (isShown) {}
    std::unique_ptr<juce::Component> createComponent() override
    {
        // An empty component is enough, since the test only distinguishes a found group from a
        // null result.
        return std::make_unique<juce::Component>();
    }
    bool isAvailable() const override { return available; }
    bool available;
};

TEST (SettingsManager, FindsGroupsByNameInOrderOfAddition)
{
    SettingsManager manager;
    manager.addGroup (std::make_unique<PlainGroup> ("Audio", false));
    manager.addGroup (std::make_unique<PlainGroup> ("Audio", true));

    EXPECT_TRUE (manager.hasGroup ("Audio"));
    EXPECT_FALSE (manager.hasGroup ("audio"));
    // The first "Audio" group answers; had the second been asked, the result would be true. Lookup
    // is case-sensitive, and an unknown name counts as not available.
    EXPECT_FALSE (manager.isGroupAvailable ("Audio"));
    EXPECT_FALSE (manager.isGroupAvailable ("Video"));
    // A component is created although the group reports itself as not available: creation does not
    // depend on that answer.
    EXPECT_NE (manager.createGroupComponent ("Audio"), nullptr);
    EXPECT_EQ (manager.createGroupComponent ("Video"), nullptr);
}

TEST (SettingsManager, CopyingReadsOnWorkersNeverSeeAHalfWrittenValue)
{
    CountingManager manager;
    const int id = TestEngineSettingsProvider::kSkinNameId;
    // 64 repeats of 8 characters give 512, far from the length of "short", so a mixture of both
    // values would match neither text.
    const juce::String longText = juce::String::repeatedString ("abcdefgh", 64);
    std::atomic<bool> stop{false};
    std::atomic<int> badReads{0};

    std::thread writer (
        [&]
        {
            for (int i = 0; i < 2000; ++i)
                manager.setValue (id, PropertyValue (i % 2 == 0 ? longText : juce::String ("short")));
            // Set after the last write, this is what ends the reader's loop.
            stop = true;
        });
    std::thread reader (
        [&]
        {
            while (!stop)
            {
                const auto text = manager.getValueCopy (id).getString();
                // "Default" is allowed because the reader may get in before the first write.
                if (text != longText && text != "short" && text != "Default")
                    ++badReads;
            }
        });

    writer.join();
    reader.join();
    EXPECT_EQ (badReads.load(), 0);
    // The writer's changes were posted to the message thread; they are handled here while the
    // manager still exists.
    testing_support::drainMessages();
}

TEST (SettingsManager, MissesOnOtherThreadsLeaveTheMessageThreadsStandInAlone)
{
    CountingManager manager;
    // The reference is kept so that the test can see whether later misses touch the same object.
    auto& standIn = manager.getValue (42);
    standIn.setInt (5); // a careless writer on the message thread

    std::thread worker (
        [&]
        {
            manager.getValueCopy (43);
            manager.getDefaultValue (43);
            manager.getSetting (43);
            manager.hasSetting (43);
        });
    worker.join();

    EXPECT_EQ (standIn.getInt(), 5);
    EXPECT_NE (&manager.getDefaultValue (43), &standIn);
    EXPECT_FALSE (manager.getDefaultValue (43).isDefined());
    EXPECT_FALSE (manager.getDefaultValue (43).isEditable());
    EXPECT_FALSE (manager.getValue (44).isDefined());
}

TEST (SettingsManager, ProvidersReadCopiesForWorkersAndTheLiveValueOnTheMessageThread)
{
    SettingsManager manager;
    SmallProvider provider (20);
    manager.addProvider (provider);
    manager.setValue (2, PropertyValue (21));

    PropertyValue copied;
    std::thread worker ([&] { copied = provider.getValueCopy (2); });
    worker.join();
    EXPECT_EQ (copied.getInt(), 21);
    // Comparing addresses shows that the provider hands out the manager's own value object on the
    // message thread, not a copy.
    EXPECT_EQ (&provider.getValue (2), &manager.getValue (2));
    EXPECT_FALSE (provider.getValueCopy (99).isDefined());
    // This provider was not added to a manager; it answers with an undefined value even for id 2,
    // which it declares itself.
    EXPECT_FALSE (SmallProvider (1).getValueCopy (2).isDefined());
    testing_support::drainMessages();
}

TEST (SettingsManager, TheLanguageSettingFollowsALanguageSwitchOnlyWhenOneIsSet)
{
    CountingManager manager;
    auto* localisation = babylon::Localisation::getInstance();
    ASSERT_NE (localisation, nullptr);
    // The localisation object is shared by the whole process, so the language found here is put
    // back at the end.
    const auto before = localisation->getCurrentLanguage();
    const int id = TestEngineSettingsProvider::kFirstPlainId;

    // No setting has been named as the language setting yet, so the switch leaves the default 13
    // and the count alone.
    localisation->setLanguage (babylon::kGerman);
    EXPECT_EQ (manager.getValue (id).getInt(), 13);
    EXPECT_EQ (manager.modifications, 0);

    manager.setLanguageSettingId (id);
    localisation->setLanguage (babylon::kFrench);
    EXPECT_EQ (manager.getValue (id).getInt(), babylon::kFrench.getIndex());
    // A language that is not defined is stored as -1.
    localisation->setLanguage (babylon::kUndefinedLanguage);
    EXPECT_EQ (manager.getValue (id).getInt(), -1);

    localisation->setLanguage (before);
}

} // namespace settings_manager_test
