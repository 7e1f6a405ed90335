/*
 * Tests the centre as the junction between commands and states. The kind of a command's address
 * sends it to the chain of objects below the root, to the modifier or register bank, or to an
 * application command run on the message thread. States go the other way: posting queues them,
 * those of unknown or disabled controls are dropped, and a delivery thread passes the rest to the
 * listeners. The chain can therefore be entered from several threads, and the collector locks what
 * it stores. Several tests share a fixture with a session as root and two columns; others build
 * their own centre to decide what it contains or when it is destroyed.
 */
#include "control/ControlCenter.h"

#include "control/ControlCommand.h"
#include "control/ControlInfo.h"
#include "control/ControlState.h"
#include "control/Controlled.h"
#include "control/FeedbackFilter.h"
#include "control/MethodOutputControl.h"
#include "control/MethodValueControl.h"
#include "control/Modifiers.h"
#include "control/OldControlRegistry.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using control::ControlAction;
using control::ControlAddress;
using control::ControlCenter;
using control::ControlCommand;
using control::ControlInfo;
using control::Controllable;
using control::Controlled;
using control::ControlState;
using control::ControlValue;
using CentreDirection = control::ControlInfo::Direction;

namespace
{
// An engine object of family 3 with a value control, an output and an input-only control.
class CentreColumn : public Controlled
{
public:
    CentreColumn (uint32_t device, Controllable* next = nullptr) : Controlled (next)
    {
        setAddress (3, device, "Column");
        // Mute and Step work on the same flag under different ids. What sets them apart is the
        // direction: Step accepts commands but reports no state, which the refresh test relies on.
        mute = addControl (new control::LogicMethodValueControl<CentreColumn> (this, &CentreColumn::getMute,
                                                                               &CentreColumn::setMute),
                           2, "Mute", "Mute", CentreDirection::inOut);
        level =
            addControl (new control::RealMethodOutputControl<CentreColumn> (this, &CentreColumn::getLevel), 5,
                        "Level", "Level", CentreDirection::out);
        step = addControl (new control::LogicMethodValueControl<CentreColumn> (this, &CentreColumn::getMute,
                                                                               &CentreColumn::setMute),
                           6, "Step", "Step", CentreDirection::in);
    }

    bool getMute() const { return muted; }
    void setMute (bool value) { muted = value; }
    double getLevel() const { return 0.75; }

    ControlAddress mute, level, step;
    bool muted = false;
};

// An object whose first control reports only to the device channel All.
class SingleOutputColumn : public CentreColumn
{
public:
    using CentreColumn::CentreColumn;
    void copyControlInfo (ControlInfo& out, const control::ControlEntry& entry) const override
    {
        // The base call fills in the address that the next line reads, so it has to come first. Id
        // 2 is the mute control; level and step stay as the base describes them.
        CentreColumn::copyControlInfo (out, entry);
        out.singleDeviceOutput = out.address.getControlId() == 2;
    }
};

// Collects delivered states, on the delivery thread.
struct StateCollector : control::StateChangeListener
{
    void stateChanged (const ControlState& state) override
    {
        const std::lock_guard<std::mutex> locked (mutex);
        states.push_back (state);
        threadName = juce::Thread::getCurrentThread() != nullptr
                         ? juce::Thread::getCurrentThread()->getThreadName()
                         : juce::String();
    }

    std::vector<ControlState> snapshot()
    {
        const std::lock_guard<std::mutex> locked (mutex);
        return states;
    }

    size_t count()
    {
        const std::lock_guard<std::mutex> locked (mutex);
        return states.size();
    }

    // Waits for at least n states. To show that no more arrive, a test must also let some time
    // pass and then compare the whole list.
    bool waitFor (size_t n)
    {
        return testing_support::waitUntil ([&] { return count() >= n; });
    }

    std::mutex mutex;
    std::vector<ControlState> states;
    juce::String threadName;
};

// A centre with a chain: the session (root), then columns on devices 1 and 2.
struct CentreFixture
{
    CentreFixture()
    {
        session.setAddress (1, 1, "Session");
        centre.registerControllable (column1);
        centre.registerControllable (column2);
        centre.registerRootControllable (session);
        centre.addStateChangeListener (&collector);
    }
    ~CentreFixture() { centre.removeStateChangeListener (&collector); }

    bool perform (const ControlCommand& command)
    {
        return centre.performCommand (command, control::Modifiers());
    }

    // Declared from the end of the chain, so each object exists before another takes its address,
    // and all of them outlive the centre. A command travels session, column 1, column 2.
    CentreColumn column2{2};
    CentreColumn column1{1, &column2};
    Controlled session{&column1};
    ControlCenter centre;
    StateCollector collector;
};

juce::StringArray textsOf (const std::vector<ControlState>& states)
{
    juce::StringArray texts;
    for (auto& state : states)
        texts.add (state.toString());
    return texts;
}
} // namespace

TEST (ControlCenter, CommandsAreRoutedByTheirAddressSpace)
{
    CentreFixture f;
    EXPECT_EQ (ControlCenter::getInstance(), &f.centre);

    EXPECT_FALSE (f.perform (
        ControlCommand (ControlAddress (ControlAddress::commandTag, 1, 2), ControlAction::trigger)));
    EXPECT_FALSE (f.perform (ControlCommand (ControlAddress(), ControlAction::trigger)));

    // Along the chain from the root, to the column on device 2.
    EXPECT_TRUE (f.perform (ControlCommand (f.column2.mute, ControlAction::toggle)));
    // Column 1 has a mute with the same id and comes first in the chain; the device number alone
    // makes it pass the command on.
    EXPECT_TRUE (f.column2.muted);
    EXPECT_FALSE (f.column1.muted);

    // The banks.
    f.centre.defineModifier (1, "ShiftLogic", "Shift Logic ", ControlValue::Kind::logic);
    EXPECT_TRUE (
        f.perform (ControlCommand (ControlAddress (ControlAddress::modifierTag, 1), ControlAction::toggle)));
    EXPECT_TRUE (f.centre.getModifierValue (1).getLogic());
    EXPECT_TRUE (f.perform (ControlCommand (
        ControlAddress (ControlAddress::registerTag, 5),
        ControlAction (ControlAction::Types::setInteger, ControlValue (ControlValue::integerTag, 3)))));
    EXPECT_EQ (f.centre.getRegisterValue (5), ControlValue (ControlValue::integerTag, 3));
    EXPECT_EQ (f.centre.getModifierAddresses(),
               (juce::Array<ControlAddress>{ControlAddress (ControlAddress::modifierTag, 1)}));
    EXPECT_EQ (f.centre.getRegisterAddresses(),
               (juce::Array<ControlAddress>{ControlAddress (ControlAddress::registerTag, 5)}));

    // Modifiers and registers first, then the catalogue.
    EXPECT_EQ (f.centre.getNumControls(), 1 + 1 + 6);
    ControlInfo info;
    ASSERT_TRUE (f.centre.getControlInfo (1, info));
    EXPECT_EQ (info.owner, "Registers");
    ASSERT_TRUE (f.centre.getControlInfo (7, info));
    EXPECT_EQ (info.address, f.column2.step);
    EXPECT_FALSE (f.centre.getControlInfo (8, info));

    f.centre.resetModifier (1);
    EXPECT_FALSE (f.centre.getModifierValue (1).getLogic());
}

TEST (ControlCenter, WithoutARootControlCommandsFail)
{
    ControlCenter centre;
    CentreColumn column (1);
    // Registration puts the column in the catalogue, but commands start from the root, so without
    // one they do not get to the column.
    centre.registerControllable (column);
    EXPECT_FALSE (
        centre.performCommand (ControlCommand (column.mute, ControlAction::toggle), control::Modifiers()));
    EXPECT_FALSE (column.muted);
}

namespace
{
// A root with the application command 0x3001 "Save", noting each command it performs and the thread.
struct SavingEditor : Controlled
{
    SavingEditor()
    {
        juce::ApplicationCommandInfo command (0x3001);
        command.setInfo ("Save", "Save the session", "File", 0);
        addApplicationCommand (command);
    }
    bool perform (const InvocationInfo& info) override
    {
        // The count is read from the driver thread as well as from the test's own, so the vectors
        // are guarded.
        const std::lock_guard<std::mutex> held (lock);
        performed.push_back (info.commandID);
        threads.push_back (std::this_thread::get_id());
        return true;
    }
    size_t count()
    {
        const std::lock_guard<std::mutex> held (lock);
        return threads.size();
    }
    std::mutex lock;
    std::vector<int> performed;
    std::vector<std::thread::id> threads;
};
} // namespace

TEST (ControlCenter, ApplicationCommandsReachTheRootsJuceCommand)
{
    SavingEditor editor;

    ControlCenter centre;
    centre.registerRootControllable (editor);
    auto* registered = centre.getCommandManager().getCommandForID (0x3001);
    ASSERT_NE (registered, nullptr);
    EXPECT_EQ (registered->shortName, "Save");
    // The category is the centre's own choice: the editor gave File, and registration put
    // Application in its place.
    EXPECT_EQ (registered->categoryName, "Application");
    EXPECT_EQ (centre.getCommandTarget(), &editor);

    EXPECT_TRUE (centre.performCommand (
        ControlCommand (ControlAddress (ControlAddress::applicationTag, 0x3001), ControlAction::trigger),
        control::Modifiers()));
    EXPECT_EQ (editor.performed, (std::vector<int>{0x3001}));
}

TEST (ControlCenter, AnApplicationCommandFromAnotherThreadRunsOnceOnTheMessageThread)
{
    SavingEditor editor;

    const ControlCommand save (ControlAddress (ControlAddress::applicationTag, 0x3001),
                               ControlAction::trigger);
    auto centre = std::make_unique<ControlCenter>();
    centre->registerRootControllable (editor);

    bool accepted = false;
    // Starts at 1 so that the 0 expected below can only come from the driver thread having written
    // it.
    size_t performedBeforeReturn = 1;
    std::thread driver (
        [&]
        {
            accepted = centre->performCommand (save, control::Modifiers());
            performedBeforeReturn = editor.count();
        });
    // The message thread is blocked here and cannot run anything, so performCommand must post the
    // command and return true without waiting for it. If it waited, this join would never end.
    driver.join();
    EXPECT_TRUE (accepted);
    EXPECT_EQ (performedBeforeReturn, 0u);

    ASSERT_TRUE (testing_support::waitUntil ([&] { return editor.count() == 1; }));
    testing_support::drainMessages();
    ASSERT_EQ (editor.count(), 1u) << "once";
    EXPECT_EQ (editor.threads[0], std::this_thread::get_id()) << "on the message thread";

    // A centre gone before its posted command arrives runs nothing.
    std::thread late ([&] { centre->performCommand (save, control::Modifiers()); });
    late.join();
    // No message loop has run since the post, so the command is still queued when the centre goes.
    // Its message then finds no centre and does nothing, which the unchanged count shows.
    centre.reset();
    testing_support::drainMessages();
    EXPECT_EQ (editor.count(), 1u);
}

TEST (ControlCenter, WithoutARootApplicationCommandsReachTheFocusedCommandTarget)
{
    // A window's component that handles one command, as an editor in the front window would.
    struct FocusedEditor : juce::Component, juce::ApplicationCommandTarget
    {
        FocusedEditor()
        {
            // A component that does not want the focus is not given it by grabKeyboardFocus, and
            // the centre could then not find it as the target.
            setWantsKeyboardFocus (true);
            setSize (200, 100);
        }
        juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
        void getAllCommands (juce::Array<juce::CommandID>& commands) override { commands.add (0x3002); }
        void getCommandInfo (juce::CommandID, juce::ApplicationCommandInfo& info) override
        {
            info.setInfo ("Undo", "Undo the last change", "Edit", 0);
        }
        bool perform (const InvocationInfo& info) override
        {
            performed.push_back (info.commandID);
            return true;
        }
        std::vector<int> performed;
    } editor;

    juce::DocumentWindow window ("Commands", juce::Colours::black, 0, true);
    // The editor is a local object, so the window must not own it; an owning window would delete
    // it.
    window.setContentNonOwned (&editor, true);
    window.setVisible (true);
    window.toFront (true);
    editor.grabKeyboardFocus();
    // The window system grants the focus in its own time, so the message loop runs until it has
    // arrived. Only then is there a focused target for the centre to find.
    ASSERT_TRUE (testing_support::waitUntil ([&] { return editor.hasKeyboardFocus (false); }));

    ControlCenter centre;
    EXPECT_EQ (centre.getCommandTarget(), &editor);
    EXPECT_TRUE (centre.performCommand (
        ControlCommand (ControlAddress (ControlAddress::applicationTag, 0x3002), ControlAction::trigger),
        control::Modifiers()));
    EXPECT_EQ (editor.performed, (std::vector<int>{0x3002}));
    window.clearContentComponent();
}

TEST (ControlCenter, WildcardDevicesAreDescribedByTheDeviceOneEntryWithTheAddressAsked)
{
    ControlCenter centre;
    SingleOutputColumn column (1);
    centre.registerControllable (column);

    for (uint32_t device : {0u, 254u, 255u})
    {
        SCOPED_TRACE (device);
        // Devices 0, 254 and 255 have no entry of their own. The lookup takes the entry of device
        // 1 and puts the asked address in, so a caller gets back the address it passed and not
        // that of device 1.
        auto asked = column.level;
        asked.setDevice (device);
        ControlInfo info;
        ASSERT_TRUE (centre.getControlInfo (asked, info));
        EXPECT_EQ (info.name, "Level");
        EXPECT_EQ (info.address, asked);

        auto mute = column.mute;
        mute.setDevice (device);
        ASSERT_TRUE (centre.getControlInfo (mute, info));
        EXPECT_EQ (info.direction, CentreDirection::out);
    }

    // Registration made the single-device control of device 1 output-only in the catalogue, so it stays so
    // even when asked with All.
    ControlInfo exact;
    ASSERT_TRUE (centre.getControlInfo (column.mute, exact));
    EXPECT_EQ (exact.direction, CentreDirection::out);

    ControlInfo unknown;
    unknown.name = "unchanged";
    EXPECT_FALSE (centre.getControlInfo (ControlAddress (ControlAddress::controlTag, 3, 2, 99), unknown));
    EXPECT_EQ (unknown.name, "unchanged");
}

TEST (ControlCenter, ControlsThatCannotBeDescribedAreNotCatalogued)
{
    struct Gappy : CentreColumn
    {
        Gappy() : CentreColumn (1) {}
        int getNumControls() const override { return CentreColumn::getNumControls() + 1; }
    } gappy;

    ControlCenter centre;
    centre.registerControllable (gappy);
    EXPECT_EQ (centre.getCatalogue().getNumEntries(), 3);
}

TEST (ControlCenter, PostedStatesReachListenersOnTheDeliveryThread)
{
    CentreFixture f;
    f.centre.defineModifier (1, "ShiftLogic", "Shift Logic ", ControlValue::Kind::logic);

    // Four states set out and two arrive. Control 99 is unknown and column 2 is disabled, so their
    // states are dropped; column 1's level and the modifier's change, posted by the command
    // itself, get through.
    f.centre.postState (
        ControlState (ControlAddress (ControlAddress::controlTag, 3, 1, 99), ControlValue::trigger));
    f.centre.postState (ControlState (f.column1.level, ControlValue (ControlValue::realTag, 0.5)));
    f.column2.setEnabled (false);
    f.centre.postState (ControlState (f.column2.level, ControlValue (ControlValue::realTag, 0.5)));
    f.perform (ControlCommand (ControlAddress (ControlAddress::modifierTag, 1), ControlAction::toggle));

    ASSERT_TRUE (f.collector.waitFor (2));
    testing_support::drainMessages (std::chrono::milliseconds (20));
    EXPECT_EQ (textsOf (f.collector.snapshot()),
               juce::StringArray ({"@ctl[0x3][0x1][][0x5] == 0.5", "@mod[0x1] == true"}));
    EXPECT_EQ (f.collector.threadName, "ControlCenterImplControlStateOut");
}

namespace
{
// A column whose owner check, once armed, holds the caller inside the chain until it is let go.
class HeldColumn : public CentreColumn
{
public:
    using CentreColumn::CentreColumn;
    bool isEnabled (const ControlAddress& address) const override
    {
        if (armed.load())
        {
            entered = true;
            while (!released.load())
                std::this_thread::yield();
        }
        return CentreColumn::isEnabled (address);
    }

    std::atomic<bool> armed{false}, released{false};
    mutable std::atomic<bool> entered{false};
};
} // namespace

TEST (ControlCenter, AStatePostedOutsideACommandIsCountedWhileItIsInsideTheChain)
{
    HeldColumn column{1};
    Controlled session{&column};
    session.setAddress (1, 1, "Session");
    ControlCenter centre;
    centre.registerControllable (column);
    centre.registerRootControllable (session);

    // Armed after the registration, so that no check made while setting up can hold the test's own
    // thread.
    column.armed = true;
    std::thread poster (
        [&] { centre.postState (ControlState (column.level, ControlValue (ControlValue::realTag, 0.5))); });
    // The results are kept in variables and checked after the join. An ASSERT here could leave the
    // test with the thread unjoined, which ends the program, and the release must come before the
    // join or the poster would spin for ever.
    const bool inside = testing_support::waitUntilWithoutMessageLoop ([&] { return column.entered.load(); });
    const int counted = centre.getCommandsInFlight(); // a root taken away now is waited for
    column.released = true;
    poster.join();
    EXPECT_TRUE (inside);
    EXPECT_EQ (counted, 1);
    EXPECT_EQ (centre.getCommandsInFlight(), 0);
}

TEST (ControlCenter, SendAllStatesPostsOutputControlsModifiersAndRegisters)
{
    CentreFixture f;
    f.centre.defineModifier (1, "ShiftLogic", "Shift Logic ", ControlValue::Kind::logic);
    f.centre.refreshAllStates();

    // Each column gives two states, Mute and Level, as Step is input-only; with the modifier that
    // makes 2 x 2 + 1 = 5. No register has been set, so none appears.
    ASSERT_TRUE (f.collector.waitFor (5));
    testing_support::drainMessages (std::chrono::milliseconds (20));
    auto states = f.collector.snapshot();
    EXPECT_EQ (textsOf (states).joinIntoString ("; "),
               juce::StringArray ({"@ctl[0x3][0x1][][0x2] == false", "@ctl[0x3][0x1][][0x5] == 0.75",
                                   "@ctl[0x3][0x2][][0x2] == false", "@ctl[0x3][0x2][][0x5] == 0.75",
                                   "@mod[0x1] == false"})
                   .joinIntoString ("; "));
    for (auto& state : states)
        EXPECT_EQ (state.getFlags(), ControlState::refreshFlag);
}

TEST (ControlCenter, StatesFromTwoProducersArriveInTheOrderTheyWereQueued)
{
    CentreFixture f;
    constexpr int perProducer = 2000;
    auto producer = [&] (CentreColumn& column)
    {
        for (int i = 0; i < perProducer; ++i)
            f.centre.postState (ControlState (column.level, ControlValue (ControlValue::realTag, (double)i)));
    };
    std::thread first (producer, std::ref (f.column1));
    std::thread second (producer, std::ref (f.column2));
    first.join();
    second.join();

    ASSERT_TRUE (f.collector.waitFor (2 * perProducer));
    // Indexed by device, so slot 0 is unused. The two streams may mix in any way, but each must be
    // complete and in order: for device 1, a 0 followed by a 2 fails at once because 1 is
    // expected.
    double next[3] = {0, 0, 0};
    for (auto& state : f.collector.snapshot())
    {
        auto device = state.getAddress().getDevice();
        ASSERT_EQ (state.getValue().getReal(), next[device]);
        next[device] += 1.0;
    }
}

TEST (ControlCenter, StatesPostedDuringADeliveryComeAfterTheBatch)
{
    CentreFixture f;
    std::atomic<bool> batchQueued{false};

    // Holds the first delivery until three more states wait, posts one while delivering the second, and
    // registers another listener from within the call.
    struct Reentrant : control::StateChangeListener
    {
        void stateChanged (const ControlState& state) override
        {
            auto value = state.getValue().getReal();
            // Keeps the delivery thread busy with 0.0 until the test has queued 1.0, 2.0 and 3.0,
            // so those three are certain to wait together. The wait must not run the message loop,
            // as this is not the message thread.
            if (value == 0.0)
                testing_support::waitUntilWithoutMessageLoop ([this] { return queued->load(); });
            if (value == 1.0)
            {
                // Posting from within a delivery must neither deadlock nor jump the queue: 9.0
                // arrives after 3.0 although it was posted while 1.0 was being delivered.
                centre->postState (
                    ControlState (state.getAddress(), ControlValue (ControlValue::realTag, 9.0)));
                centre->addStateChangeListener (late);
            }
        }
        ControlCenter* centre;
        std::atomic<bool>* queued;
        control::StateChangeListener* late;
    } reentrant;
    StateCollector late;
    reentrant.centre = &f.centre;
    reentrant.queued = &batchQueued;
    reentrant.late = &late;
    f.centre.addStateChangeListener (&reentrant, true);

    for (double v : {0.0, 1.0, 2.0, 3.0})
    {
        f.centre.postState (ControlState (f.column1.level, ControlValue (ControlValue::realTag, v)));
        if (v == 0.0)
        {
            ASSERT_TRUE (f.collector.waitFor (0));
        }
    }
    batchQueued = true;

    ASSERT_TRUE (f.collector.waitFor (5));
    std::vector<double> order;
    for (auto& state : f.collector.snapshot())
        order.push_back (state.getValue().getReal());
    EXPECT_EQ (order, (std::vector<double>{0.0, 1.0, 2.0, 3.0, 9.0}));

    // The listener added while the second state was delivered heard only the later ones.
    ASSERT_TRUE (late.waitFor (3));
    // It joined at 1.0 and so hears 2.0, 3.0 and 9.0, which is why the wait is for three.
    EXPECT_EQ (late.snapshot().front().getValue().getReal(), 2.0);

    f.centre.removeStateChangeListener (&reentrant);
    f.centre.removeStateChangeListener (&late);
}

TEST (ControlCenter, PostingAStateAllocatesNothingInTheSteadyState)
{
    CentreFixture f;
    ControlState state (f.column1.level, ControlValue (ControlValue::realTag, 0.5));
    // The first post runs outside the check, so memory that is set up once, on first use, is not
    // counted.
    f.centre.postState (state);
    ASSERT_TRUE (f.collector.waitFor (1));

    long allocations = 0;
    {
        testing_support::ScopedRealtimeCheck realtime;
        for (int i = 0; i < 100; ++i)
            f.centre.postState (state);
        // Read inside the block, while the checker exists. The comparison follows outside, as the
        // test framework may allocate memory itself.
        allocations = realtime.getAllocationCount();
    }
    EXPECT_EQ (allocations, 0);
    EXPECT_TRUE (f.collector.waitFor (101));
}

TEST (ControlCenter, DeletingTheCentreDeletesTheFeedbackFilter)
{
    {
        ControlCenter centre;
        // The filter is the current recorder while the centre lives. Afterwards the three global
        // pointers checked below have to be null, so that a late caller finds nothing rather than
        // a deleted object.
        auto& filter = control::FeedbackFilter::getInstance();
        EXPECT_EQ (control::FeedbackRecorder::getCurrent(), &filter);
    }
    EXPECT_EQ (control::FeedbackRecorder::getCurrent(), nullptr);
    EXPECT_EQ (ControlCenter::getInstance(), nullptr);
    EXPECT_EQ (control::ControllableHost::getCurrent(), nullptr);
}

TEST (ControlCenter, DeletingTheCentreEndsTheDeliveryAndDropsWhatIsQueued)
{
    // Declared outside the block, like the holding listener, so both outlive the centre, whose
    // thread may call them until its destructor is done. For the same reason neither has to be
    // removed.
    StateCollector collector;

    // Holds the first delivery until the centre asks its thread to end.
    struct Holding : control::StateChangeListener
    {
        void stateChanged (const ControlState&) override
        {
            entered = true;
            // Ends when the centre's destructor asks the delivery thread to stop, which keeps the
            // later states in the queue until then.
            testing_support::waitUntilWithoutMessageLoop (
                [] { return juce::Thread::currentThreadShouldExit(); });
        }
        std::atomic<bool> entered{false};
    } holding;

    {
        CentreColumn column (1);
        ControlCenter centre;
        centre.registerRootControllable (column);
        centre.addStateChangeListener (&holding);
        centre.addStateChangeListener (&collector);

        centre.postState (ControlState (column.level, ControlValue (ControlValue::realTag, 0.0)));
        // The delivery of 0.0 must have begun before the others are posted; otherwise all four
        // could still be waiting when the centre goes.
        ASSERT_TRUE (testing_support::waitUntil ([&] { return holding.entered.load(); }));
        for (double v : {1.0, 2.0, 3.0})
            centre.postState (ControlState (column.level, ControlValue (ControlValue::realTag, v)));
    }

    // The state being delivered reached every listener; the three queued behind it did not.
    EXPECT_EQ (collector.count(), 1u);
}
