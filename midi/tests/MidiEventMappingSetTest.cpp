#include "midi/MidiEventMappingSet.h"
#include "midi/KezModule.h"
#include "midi/MidiEventQueue.h"
#include "mididevices/MidiInputs.h"
#include "mididevices/tests/support/MidiTestDoubles.h"
#include "midi/kez/tests/support/FakeTablet.h"
#include "midi/tests/support/MidiTableFixture.h"

#include "control/ControlAction.h"
#include "control/EventMappingSetListener.h"
#include "foundation/core/Ref.h"
#include "foundation/tests/support/FakeUsbmuxDaemon.h"
#include "foundation/tests/support/TestSupport.h"
#include "program/AliasRegistry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace midi_event_mapping_set_test
{

using midi_testing::controller;
using midi_testing::MidiWorld;
using midi_testing::noteOff;
using midi_testing::noteOn;
using midi_testing::RegisteredPresets;

struct ChangeCounter : control::EventMappingSetListener
{
    void mappingChanged (const control::EventMappingSet*) override { ++count; }
    int count = 0;
};

/** Counts the commands on the set's "output", and notes the thread and whether the target was still
    untouched when the first came. */
struct CommandTap : mapping::ChipPinListener
{
    explicit CommandTap (midi::MidiEventMappingSet& s, const std::atomic<bool>* target = nullptr)
        : set (s), watched (target)
    {
        set.getOutputPin().addListener (this);
    }
    ~CommandTap() { set.getOutputPin().removeListener (this); }

    void pinTraversed (const mapping::ChipPin*) override
    {
        if (count.fetch_add (1) == 0)
        {
            thread = std::this_thread::get_id();
            targetUntouched = watched == nullptr || !*watched;
        }
    }

    midi::MidiEventMappingSet& set;
    const std::atomic<bool>* watched;
    std::atomic<int> count{0};
    std::thread::id thread;
    bool targetUntouched = false;
};

control::EventMapping mappingOf (const midi::MidiEvent& event, const control::ControlAddress& target)
{
    control::EventMapping mapping;
    mapping.addEvent (control::EventPtr (event.clone()));
    mapping.addCommand (control::ControlCommand (target));
    return mapping;
}

control::EventMapping queryOf (const control::ControlAddress& address)
{
    control::EventMapping query;
    query.addCommand (control::ControlCommand (address));
    return query;
}

/** The world's centre with a set on it, mapping through the presets of the fixture. */
struct SetWorld
{
    MidiWorld world;
    core::Ref<midi::MidiEventMappingSet> set;
    ChangeCounter changes;

    explicit SetWorld (const juce::CriticalSection* lock = nullptr)
        : set (new midi::MidiEventMappingSet (&world.centre, lock))
    {
        set->addListener (&changes);
    }
    ~SetWorld() { set->removeListener (&changes); }

    void map (const midi::MidiEvent& event, const control::ControlAddress& target, const juce::String& preset)
    {
        set->insertMapping (mappingOf (event, target), RegisteredPresets::parameters (preset), -1);
    }

    juce::String actionOf (const control::ControlAddress& target)
    {
        mapping::PresetParameters parameters;
        set->getMappingParameters (queryOf (target), 0, parameters);
        const auto& values = parameters.getObjectParameters ("action-0");
        const auto found = values.find ("action");
        return found == values.end() ? juce::String() : found->second;
    }
};

TEST (MidiEventMappingSet, AnUnmappedKeyPerformsNothingAndANoteOffReachesTheNoteOnsMappings)
{
    SetWorld w;
    CommandTap tap (*w.set);
    w.map (noteOn (36), w.world.session.hold, "Holder Button");

    w.set->getInputPin().send (noteOn (37));
    EXPECT_EQ (tap.count.load(), 0);
    EXPECT_FALSE (w.world.session.holdOn);

    w.set->getInputPin().send (noteOn (36));
    EXPECT_TRUE (w.world.session.holdOn);
    w.set->getInputPin().send (noteOff (36));
    EXPECT_FALSE (w.world.session.holdOn);
    EXPECT_EQ (tap.count.load(), 2);
}

TEST (MidiEventMappingSet, TheTakeOverTriggersSwitchOnlyTheFadersWithOneNotification)
{
    SetWorld w;
    w.map (controller (1, 0), w.world.session.gain, "Direct Fader/Knob");
    w.map (noteOn (36), w.world.session.hold, "Holder Button");
    const auto holderAction = w.actionOf (w.world.session.hold);

    struct Case
    {
        mapping::TriggerPin& pin;
        const char* action;
    };
    for (const auto& c : {Case{w.set->getNoTakeOverPin(), "SetNormal"},
                          Case{w.set->getAllTakeOverPin(), "SetNormalTakeOver"}})
    {
        SCOPED_TRACE (c.action);
        w.changes.count = 0;
        c.pin.trigger();
        EXPECT_EQ (w.changes.count, 1);
        EXPECT_EQ (w.actionOf (w.world.session.gain), c.action);
        EXPECT_EQ (w.actionOf (w.world.session.hold), holderAction);
    }
}

TEST (MidiEventMappingSet, AnswersItsNameModifierEventsAndNamesPastTheEnd)
{
    SetWorld w;
    const auto shift = control::ControlAddress (control::ControlAddress::modifierTag, 1);
    w.map (noteOn (41), w.world.session.hold, "Holder Button");
    w.map (noteOn (41), shift, "Direct Modifier Button");
    w.map (noteOn (42), w.world.session.hold, "Holder Button");

    EXPECT_EQ (w.set->getName(), "midiMappings");
    EXPECT_TRUE (w.set->isModifierEvent (noteOn (41)));
    EXPECT_FALSE (w.set->isModifierEvent (noteOn (42)));
    EXPECT_FALSE (w.set->isModifierEvent (noteOn (43)));
    EXPECT_TRUE (w.set->allowsSharedEvents());
    EXPECT_TRUE (w.set->hasSharedEvents());
    EXPECT_TRUE (w.set->getExtraEvents().empty());

    w.set->setMappingName (queryOf (w.world.session.hold), 1, "Second");
    EXPECT_EQ (w.set->getMappingName (queryOf (w.world.session.hold), 1), "Second");
    EXPECT_EQ (w.set->getMappingName (queryOf (w.world.session.hold), 2), "");
    EXPECT_EQ (w.set->getMappingCount (queryOf (w.world.session.hold)), 2);

    w.set->removeMappingsOfEvent (noteOn (41));
    EXPECT_EQ (w.set->getMappingCount (queryOf (w.world.session.hold)), 1);
    EXPECT_FALSE (w.set->isModifierEvent (noteOn (41)));
}

TEST (MidiEventMappingSet, ARefusedDocumentLeavesTheSetClearedWithOneNotification)
{
    SetWorld w;
    w.map (noteOn (36), w.world.session.hold, "Holder Button");
    auto written = w.set->writeMappings (w.world.aliases);
    ASSERT_NE (written, nullptr);

    w.changes.count = 0;
    const juce::XmlElement refused ("controller");
    EXPECT_FALSE (w.set->readMappings (refused, w.world.aliases));
    EXPECT_EQ (w.changes.count, 1);
    EXPECT_EQ (w.set->getMappingCount (queryOf (w.world.session.hold)), 0);

    w.changes.count = 0;
    EXPECT_TRUE (w.set->readMappings (*written, w.world.aliases));
    EXPECT_EQ (w.changes.count, 2);
    EXPECT_EQ (w.set->getMappingCount (queryOf (w.world.session.hold)), 1);
}

//==============================================================================
/** A control that notes the thread its value is set on; the test reads both on its own thread. */
class ThreadBoard : public control::Controlled
{
public:
    ThreadBoard()
    {
        setAddress (14, 1, "Threads");
        on = addControl (
            new control::LogicMethodValueControl<ThreadBoard> (this, &ThreadBoard::get, &ThreadBoard::set), 1,
            "On", "On", control::ControlInfo::Direction::inOut);
    }

    bool get() const { return value.load(); }
    void set (bool newValue)
    {
        thread = std::this_thread::get_id();
        value = newValue;
    }

    control::ControlAddress on;
    std::atomic<bool> value{false};
    std::atomic<std::thread::id> thread;
};

/** A device "Pads" behind a queue whose output feeds a set sharing the routing's delivery lock. */
struct RoadWorld
{
    midi_testing::FakeDevices devices;
    juce::String pads = devices.backend.plugInput ("Pads");
    ThreadBoard board;
    SetWorld sets{&midi::MidiInputs::getInstance().getRouting().getDeliveryLock()};
    core::Ref<midi::MidiEventQueue> queue{new midi::MidiEventQueue()};

    RoadWorld()
    {
        sets.world.column.setNextControllable (&board);
        sets.world.centre.registerControllable (board);
        midi::MidiInputs::getInstance().startPolling (true);
        testing_support::drainMessages();
        queue->getOutputPin().connect (&sets.set->getInputPin());
        queue->getMidiInputPin().setValueText ("Pads", true);
    }

    ~RoadWorld() { queue = nullptr; }
};

TEST (MidiEventMappingSet, ADeviceNoteRunsAButtonPresetToACommandOnTheDriverThread)
{
    RoadWorld r;
    CommandTap tap (*r.sets.set, &r.board.value);
    r.sets.map (noteOn (36), r.board.on, "Holder Button");

    r.devices.backend.send (r.pads, juce::MidiMessage::noteOn (1, 36, (juce::uint8)100));
    ASSERT_TRUE (r.devices.backend.waitUntilDelivered());

    EXPECT_TRUE (r.board.value.load());
    EXPECT_EQ (tap.count.load(), 1);
    EXPECT_TRUE (tap.targetUntouched);
    EXPECT_NE (r.board.thread.load(), std::this_thread::get_id());
    EXPECT_EQ (r.board.thread.load(), tap.thread);
}

TEST (MidiEventMappingSet, TabletEventsWalkTheMappingsUnderTheDeliveryLock)
{
    RoadWorld r;
    r.queue->getMidiInputPin().setValueText ("KEZ", true);
    r.sets.map (noteOn (36), r.board.on, "Holder Button");

    struct LockProbe : mapping::ChipPinListener
    {
        void pinTraversed (const mapping::ChipPin*) override
        {
            // The event leaves the queue for the mappings: another thread must not get in now.
            std::thread other (
                [this]
                {
                    const juce::ScopedTryLock attempt (*lock);
                    otherGotIn = attempt.isLocked();
                });
            other.join();
        }
        const juce::CriticalSection* lock = nullptr;
        bool otherGotIn = true;
    } probe;
    probe.lock = &r.sets.set->getMappingStore().getEntryLock();
    r.queue->getOutputPin().addListener (&probe);

    std::thread tablet (
        []
        { kez::Module::getInstance()->deliverMidi (juce::MidiMessage::noteOn (1, 36, (juce::uint8)100)); });
    tablet.join();
    r.queue->getOutputPin().removeListener (&probe);

    EXPECT_TRUE (r.board.value.load());
    EXPECT_FALSE (probe.otherGotIn);
    EXPECT_EQ (probe.lock, &midi::MidiInputs::getInstance().getRouting().getDeliveryLock());
}

TEST (MidiEventMappingSet, ANoteFromATabletBehindTheDeviceHubRunsItsMappedCommand)
{
    RoadWorld r;
    r.queue->getMidiInputPin().setValueText ("KEZ", true);
    r.sets.map (noteOn (36), r.board.on, "Holder Button");

    struct Taker : kez::ModuleListener
    {
        void moduleMidiReceived (const juce::MidiMessage&) override {}
        void connected() override {}
        void disconnected() override {}
        bool acceptsDevice (const juce::String&, const juce::String&) override { return true; }
    } taker;
    usbmux_testing::FakeUsbmuxDaemon daemon;
    usbmux_testing::FakeTablet tablet ("Pad A");
    auto& module = *kez::Module::getInstance();
    module.addListener (&taker);
    juce::String error;
    ASSERT_TRUE (module.setEnabled (true, error)) << error;
    daemon.attach (1, "udid-1", tablet.connector());
    EXPECT_TRUE (testing_support::waitUntil ([&] { return module.isConnected(); }));

    EXPECT_TRUE (tablet.sendMidi ({0x90, 0x24, 0x7f}));
    EXPECT_TRUE (testing_support::waitUntil ([&] { return r.board.value.load(); }));
    EXPECT_NE (r.board.thread.load(), std::this_thread::get_id());

    module.setEnabled (false, error);
    EXPECT_TRUE (testing_support::waitUntil ([&] { return !module.isLoaded(); }));
    module.removeListener (&taker);
}

TEST (MidiEventMappingSet, EditsWhileTheDriverDeliversTenThousandEventsNeverCollide)
{
    RoadWorld r;
    r.sets.map (noteOn (36), r.board.on, "Holder Button");
    constexpr int total = 10000;

    std::atomic<bool> allSent{false};
    std::thread sender (
        [&r, &allSent]
        {
            for (int i = 0; i < total; ++i)
                r.devices.backend.send (r.pads,
                                        juce::MidiMessage::noteOn (1, 36 + i % 4, (juce::uint8) (1 + i % 2)));
            allSent = true;
        });

    // The message thread reshapes the table the driver walks until every event is through.
    int edits = 0;
    const auto extra = mappingOf (noteOn (37), r.board.on);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (60);
    while (!(allSent && r.devices.backend.waitUntilDelivered (std::chrono::milliseconds (0))) &&
           std::chrono::steady_clock::now() < deadline)
    {
        r.sets.set->insertMapping (extra, RegisteredPresets::parameters ("Holder Button"), -1);
        r.sets.set->removeMapping (queryOf (r.board.on), -1);
        ++edits;
    }
    sender.join();
    ASSERT_TRUE (r.devices.backend.waitUntilDelivered());
    EXPECT_GT (edits, 0);
    EXPECT_EQ (r.sets.set->getMappingCount (queryOf (r.board.on)), 1);
}

} // namespace midi_event_mapping_set_test
