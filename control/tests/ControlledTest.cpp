/*
 * Checks how a Controlled object describes its controls, applies commands to its owner through
 * method adapters and passes unhandled commands along a chain of controllables. The test objects
 * register controls in their constructors; commands then enter through performCommand, which asks
 * one link after another until one takes the command. Adapters call the owner's getters and
 * setters, so the tests read plain fields to see the effect. The host and recorder doubles make
 * themselves the current instance while they live, so a test must create them before the commands
 * or state posts they should see. The later tests cover application commands, which travel through
 * JUCE's command target to the owner's perform.
 */
#include "control/Controlled.h"

#include "control/ControlCommand.h"
#include "control/ControlInfo.h"
#include "control/ControlState.h"
#include "control/ControllableHost.h"
#include "control/FeedbackRecorder.h"
#include "control/MethodInputControl.h"
#include "control/MethodOutputControl.h"
#include "control/MethodValueControl.h"
#include "control/Modifiers.h"
#include "control/OldControlRegistry.h"
#include "control/TriggerMethodInputControl.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using control::ControlAction;
using control::ControlAddress;
using control::ControlCommand;
using control::ControlInfo;
using control::Controllable;
using control::Controlled;
using control::ControlState;
using control::ControlValue;
using Direction = control::ControlInfo::Direction;

namespace
{
// An engine object with one control of each adapter family, in family 3, device 1.
class ColumnDouble : public Controlled
{
public:
    // Passes next to the base as the following link of the chain. The address is set before the
    // first control is added, and each add returns the control's full address, which the tests
    // keep for commands and value lookups. Ids run from 1 to 6 in adding order, so catalogue index
    // i holds id i + 1: index 3 is id 4, PlayDenied.
    explicit ColumnDouble (Controllable* next = nullptr, uint32_t device = 1) : Controlled (next)
    {
        setAddress (3, device, "Column");
        gain = addControl (new control::NormalMethodValueControl<ColumnDouble> (this, &ColumnDouble::getGain,
                                                                                &ColumnDouble::setGain),
                           1, "Gain", "Gain", Direction::inOut);
        mute = addControl (new control::LogicMethodValueControl<ColumnDouble> (this, &ColumnDouble::getMute,
                                                                               &ColumnDouble::setMute),
                           2, "Mute", "Mute", Direction::inOut);
        step =
            addControl (new control::IntegerMethodInputControl<ColumnDouble> (this, &ColumnDouble::setStep),
                        3, "Step", "Step", Direction::in);
        // Takes no adapter, so no owner method is behind it; getValue and sendAllStates still
        // answer with a trigger value.
        denied = addOutputTrigger (4, "PlayDenied", "Play Denied");
        level =
            addControl (new control::RealMethodOutputControl<ColumnDouble> (this, &ColumnDouble::getLevel), 5,
                        "Level", "Level", Direction::out);
        // The closing true marks the control as hidden, which the description test reads back at
        // index 5.
        fire =
            addControl (new control::TriggerMethodInputControl<ColumnDouble> (this, &ColumnDouble::fireNow),
                        6, "Fire", "Fire", Direction::in, true);
    }

    double getGain() const { return gainValue; }
    void setGain (double value) { gainValue = value; }
    bool getMute() const { return muteValue; }
    void setMute (bool value) { muteValue = value; }
    void setStep (int value) { stepValue = value; }
    double getLevel() const { return 0.25; }
    void fireNow() { ++fired; }

    // Sends the action through the whole walk, not straight to this object. The address is fixed
    // to family 3, device 1, whatever device the constructor was given. Declaring this overload
    // also hides the inherited perform that takes JUCE's InvocationInfo when called on a
    // ColumnDouble.
    bool perform (uint32_t controlId, const ControlAction& action)
    {
        return performCommand (
            ControlCommand (ControlAddress (ControlAddress::controlTag, 3, 1, controlId), action),
            control::Modifiers());
    }

    ControlAddress gain, mute, step, denied, level, fire;
    double gainValue = 0.5;
    bool muteValue = false;
    // Starts at -1 so that a relative change shows where it began: adding 3 to the input's default
    // 0 gives 3, while adding it to this field would give 2.
    int stepValue = -1;
    int fired = 0;
};

// The control centre's side, as controllables see it: plain take-over and a list of posted states.
struct HostDouble : control::ControllableHost
{
    // Makes this the current host. The destructor sets none instead of restoring an earlier one,
    // so hosts with overlapping lifetimes do not nest.
    HostDouble() { setCurrent (this); }
    ~HostDouble() override { setCurrent (nullptr); }

    // Reads the control's present value, lets the action change it and writes the result back,
    // leaving it in value for the caller as well. Nothing waits for the controller to pick up the
    // old position, so a take-over command lands at once: 0.5 with setNormalTakeOver 0.9 becomes
    // 0.9.
    void applyNormal (control::NormalValueControl& control, const ControlCommand& command,
                      ControlValue& value) override
    {
        normalCommands.push_back (command);
        control.getValue (value);
        command.getAction().apply (value);
        control.setValue (value);
    }

    // Keeps the states in posting order, so comparing the list checks the order too.
    void postState (const ControlState& state) override { states.push_back (state); }

    std::vector<ControlCommand> normalCommands;
    std::vector<ControlState> states;
};

struct RecorderDouble : control::FeedbackRecorder
{
    // Installed like the host double: commands can be recorded from construction until
    // destruction.
    RecorderDouble() { setCurrent (this); }
    ~RecorderDouble() override { setCurrent (nullptr); }
    void record (const ControlCommand& command) override { recorded.push_back (command); }
    std::vector<ControlCommand> recorded;
};

// A plain link of the chain that counts how often the walk asks it.
class LinkDouble : public Controlled
{
public:
    explicit LinkDouble (Controllable* next = nullptr) : Controlled (next) {}

    // The walk calls this to look for an address, so the counter shows how many times a link was
    // visited. The lookup itself stays the base's; with no controls added it finds nothing and the
    // walk goes on. The using line below keeps the lookup by index visible, which this override
    // would otherwise hide.
    bool getControlInfo (const ControlAddress& address, ControlInfo& info) const override
    {
        ++asked;
        return Controlled::getControlInfo (address, info);
    }
    using Controlled::getControlInfo;

    // Mutable because the counting happens in a const method.
    mutable int asked = 0;
};

ControlAction normalAction (int32_t type, double argument)
{
    return ControlAction (type, ControlValue (ControlValue::normalTag, argument));
}
} // namespace

TEST (Controlled, ControlsAreDescribedInTheOrderAddedWithTheObjectsAddress)
{
    ColumnDouble column;
    ASSERT_EQ (column.getNumControls(), 6);

    ControlInfo info;
    ASSERT_TRUE (column.getControlInfo (0, info));
    // The address prints family, device and control id in hexadecimal, with an empty bracket
    // between device and id.
    EXPECT_EQ (info.address.toString(), "@ctl[0x3][0x1][][0x1]");
    EXPECT_EQ (info.name, "Gain");
    EXPECT_EQ (info.owner, "Column");
    EXPECT_EQ (info.kind, ControlValue::Kind::normal);
    EXPECT_EQ (info.direction, Direction::inOut);

    ASSERT_TRUE (column.getControlInfo (3, info));
    EXPECT_EQ (info.name, "PlayDenied");
    EXPECT_EQ (info.kind, ControlValue::Kind::trigger);
    EXPECT_EQ (info.direction, Direction::out);

    ASSERT_TRUE (column.getControlInfo (5, info));
    EXPECT_TRUE (info.hidden);
    // Index 6 is one past the last control. The failed lookup must leave info as it was, so the
    // name read from index 5 is still there.
    EXPECT_FALSE (column.getControlInfo (6, info));
    EXPECT_EQ (info.name, "Fire");

    // Entry 1 is Mute; before any command its catalogue value is already of the logic kind and
    // false.
    auto& entry = column.getCatalogue().getEntry (1);
    EXPECT_EQ (entry.value, ControlValue (ControlValue::logicTag, false));
}

TEST (Controlled, CommandsWriteTheOwnerThroughItsAdapters)
{
    ColumnDouble column;
    EXPECT_TRUE (column.perform (2, ControlAction::toggle));
    EXPECT_TRUE (column.muteValue);

    // An input-only control starts from its kind's default: 0 + 3.
    EXPECT_TRUE (column.perform (
        3, ControlAction (ControlAction::Types::addInteger, ControlValue (ControlValue::integerTag, 3))));
    EXPECT_EQ (column.stepValue, 3);

    EXPECT_TRUE (column.perform (6, ControlAction::trigger));
    EXPECT_EQ (column.fired, 1);

    // A value of another kind is not handed to the owner's setter.
    EXPECT_TRUE (column.perform (
        2, ControlAction (ControlAction::Types::setInteger, ControlValue (ControlValue::integerTag, 0))));
    // Mute was true before this command. Had the integer 0 been converted to logic, it would now
    // be false; the command still counts as handled.
    EXPECT_TRUE (column.muteValue);

    // No control has id 99 and the column has no next link, so the walk ends without a taker.
    EXPECT_FALSE (column.perform (99, ControlAction::toggle));
}

// A value can be read where a getter is behind the control, or where the control is an output
// trigger, whose value carries no data. Step has a setter alone and id 77 does not exist, so both
// report false.
TEST (Controlled, ValuesComeFromOutputAdaptersAndTriggersWithoutOne)
{
    ColumnDouble column;
    ControlValue value;
    ASSERT_TRUE (column.getValue (column.level, value));
    EXPECT_EQ (value, ControlValue (ControlValue::realTag, 0.25));
    ASSERT_TRUE (column.getValue (column.denied, value));
    EXPECT_TRUE (value.isTrigger());
    EXPECT_FALSE (column.getValue (column.step, value));
    EXPECT_FALSE (column.getValue (ControlAddress (ControlAddress::controlTag, 3, 1, 77), value));
}

TEST (Controlled, NormalValueControlsGoThroughTheHostsTakeOver)
{
    {
        // Lives in this block alone: its destructor leaves no current host, which the second half
        // of the test depends on.
        HostDouble host;
        ColumnDouble column;
        EXPECT_TRUE (column.perform (1, normalAction (ControlAction::Types::setNormalTakeOver, 0.9)));
        ASSERT_EQ (host.normalCommands.size(), 1u);
        EXPECT_EQ (host.normalCommands[0].getAddress(), column.gain);
        EXPECT_DOUBLE_EQ (column.gainValue, 0.9);
    }

    // Without a control centre the command is applied plainly.
    ColumnDouble column;
    EXPECT_TRUE (column.perform (1, normalAction (ControlAction::Types::setNormalTakeOver, 0.2)));
    EXPECT_DOUBLE_EQ (column.gainValue, 0.2);
}

// Recording needs both flag 0 on the command and an action that sets a value outright. Of the four
// commands below, the toggle has the flag but is no such action, and the last set lacks the flag,
// so two are recorded. No host exists here, so the take-over is applied plainly.
TEST (Controlled, ControllerCommandsThatSetAValueAreRecordedForTheFeedbackFilter)
{
    RecorderDouble recorder;
    ColumnDouble column;

    auto fromController = [&] (uint32_t controlId, const ControlAction& action)
    {
        ControlCommand command (ControlAddress (ControlAddress::controlTag, 3, 1, controlId), action);
        command.setFlag (0);
        return column.performCommand (command, control::Modifiers());
    };

    EXPECT_TRUE (fromController (1, normalAction (ControlAction::Types::setNormal, 0.5)));
    EXPECT_TRUE (fromController (1, normalAction (ControlAction::Types::setNormalTakeOver, 0.6)));
    EXPECT_TRUE (fromController (2, ControlAction::toggle));
    EXPECT_TRUE (column.perform (1, normalAction (ControlAction::Types::setNormal, 0.7)));

    ASSERT_EQ (recorder.recorded.size(), 2u);
    EXPECT_EQ (recorder.recorded[0].getAction().getType(), ControlAction::Types::setNormal);
    EXPECT_EQ (recorder.recorded[1].getAction().getType(), ControlAction::Types::setNormalTakeOver);
}

// States come in the order the controls were added. Step and Fire are inputs and are left out, so
// six controls give four states: ids 1, 2, 4 and 5. A normal value prints as .[0.5] and a trigger
// as a bare dot.
TEST (Controlled, SendAllStatesPostsTheValueOfEveryOutputControl)
{
    HostDouble host;
    ColumnDouble column;
    column.sendAllStates();

    std::vector<juce::String> posted;
    for (auto& state : host.states)
        posted.push_back (state.toString());
    EXPECT_EQ (posted,
               (std::vector<juce::String>{"@ctl[0x3][0x1][][0x1] == .[0.5]", "@ctl[0x3][0x1][][0x2] == false",
                                          "@ctl[0x3][0x1][][0x4] == .", "@ctl[0x3][0x1][][0x5] == 0.25"}));

    // An object whose only output control is an output-only trigger posts one Trigger state.
    host.states.clear();
    Controlled pad;
    pad.setAddress (9, 1, "Pad");
    pad.addOutputTrigger (71, "PlayDenied", "Play Denied");
    pad.sendAllStates();
    ASSERT_EQ (host.states.size(), 1u);
    EXPECT_TRUE (host.states[0].getValue().isTrigger());
    EXPECT_EQ (host.states[0].getFlags(), 0);
}

TEST (Controlled, TheWalkStopsAtTheEndOfTheChainOrWhereItStarted)
{
    ControlCommand unknown (ControlAddress (ControlAddress::controlTag, 3, 1, 42), ControlAction::toggle);

    // Declared from tail to head so that each link can take the address of the one after it; the
    // chain runs a, b, c.
    LinkDouble c, b (&c), a (&b);
    EXPECT_FALSE (a.performCommand (unknown, control::Modifiers()));
    // One visit each: 1 + 1 + 1 = 3.
    EXPECT_EQ (a.asked + b.asked + c.asked, 3);

    // Closes the chain into a ring. The second walk must visit each link once more and stop on
    // coming back to a, so each counter goes from 1 to 2; a count of 3 on a would mean that the
    // starting link was asked twice.
    c.setNextControllable (&a);
    EXPECT_FALSE (a.performCommand (unknown, control::Modifiers()));
    EXPECT_EQ (a.asked, 2);
    EXPECT_EQ (b.asked, 2);
    EXPECT_EQ (c.asked, 2);
}

TEST (Controlled, TheWalkTriesAtMostOneHundredAndOneControllables)
{
    // 101 plain links, then an object with controls: the 102nd.
    ColumnDouble target;
    // Held by pointer so that a link's address stays the same while the vector grows. Each new
    // link points to the one before it, which makes links[0] the neighbour of target and
    // links.back() the head. Target is declared earlier and so outlives the links that lead to it.
    std::vector<std::unique_ptr<LinkDouble>> links;
    Controllable* next = &target;
    for (int i = 0; i < 101; ++i)
    {
        links.push_back (std::make_unique<LinkDouble> (next));
        next = links.back().get();
    }

    ControlCommand toggleMute (target.mute, ControlAction::toggle);
    // From the head the walk asks 101 links, which uses up the limit; target would be number 102.
    EXPECT_FALSE (links.back()->performCommand (toggleMute, control::Modifiers()));
    EXPECT_FALSE (target.muteValue);

    // Started one link further on, the object is the 101st and is reached.
    EXPECT_TRUE (links[links.size() - 2]->performCommand (toggleMute, control::Modifiers()));
    // Starting at links[99] leaves 100 links in front of target, which makes it number 101.
    EXPECT_TRUE (target.muteValue);
}

// Both columns have the same address, so one command fits either, and the walk decides which of
// them takes it.
TEST (Controlled, ADisabledObjectRefusesCommandsAndTheWalkPassesOn)
{
    ColumnDouble second;
    ColumnDouble first (&second);
    first.setEnabled (false);

    ControlInfo info;
    // Disabling does not hide the controls: the lookup still succeeds and reports them as not
    // enabled.
    ASSERT_TRUE (first.getControlInfo (first.mute, info));
    EXPECT_FALSE (info.enabled);

    ControlCommand toggleMute (first.mute, ControlAction::toggle);
    // applyCommand asks this object alone, while performCommand goes on to the next link. The same
    // command is therefore refused here and succeeds on the line below, through second.
    EXPECT_FALSE (first.applyCommand (toggleMute, control::Modifiers()));
    EXPECT_TRUE (first.performCommand (toggleMute, control::Modifiers()));
    EXPECT_FALSE (first.muteValue);
    EXPECT_TRUE (second.muteValue);
}

namespace
{
// Fills in what registration turns into a control: the tests below show the category choosing the
// owner's name and isTicked arriving as ticked.
juce::ApplicationCommandInfo applicationCommand (int id, const juce::String& name,
                                                 const juce::String& category, int flags = 0)
{
    juce::ApplicationCommandInfo info (id);
    info.setInfo (name, name + " description", category, flags);
    return info;
}

// An object that registers application commands and carries them out in its own perform.
class EditorDouble : public Controlled
{
public:
    // Registration order is kept, so 0x1001 is index 0 and 0x1002 index 1, in the catalogue as in
    // getAllCommands.
    EditorDouble()
    {
        addApplicationCommand (applicationCommand (0x1001, "OpenFile", "File"));
        addApplicationCommand (
            applicationCommand (0x1002, "ShowVideo", "Video", juce::ApplicationCommandInfo::isTicked));
    }

    // Logs the id and reports the command as done, so the log tells whether a command really
    // reached the object.
    bool perform (const InvocationInfo& info) override
    {
        performed.push_back (info.commandID);
        return true;
    }

    std::vector<int> performed;
};

// The same registrations with the inherited perform.
class NaiveEditorDouble : public Controlled
{
public:
    // Leaves perform to the base, which itself goes to the command's control. The control's
    // adapter leads back to perform, and this circle is what the last test exercises.
    NaiveEditorDouble() { addApplicationCommand (applicationCommand (0x2001, "Loop", "File")); }
};
} // namespace

TEST (Controlled, ApplicationCommandsAreControlsOwnedByApplicationOrVideo)
{
    EditorDouble editor;
    ControlInfo info;
    ASSERT_TRUE (editor.getControlInfo (0, info));
    EXPECT_EQ (info.address.toString(), "@app[0x1001]");
    EXPECT_EQ (info.owner, "Application");
    EXPECT_EQ (info.kind, ControlValue::Kind::trigger);
    EXPECT_EQ (info.direction, Direction::in);
    ASSERT_TRUE (editor.getControlInfo (1, info));
    EXPECT_EQ (info.owner, "Video");
    EXPECT_TRUE (info.ticked);

    juce::Array<juce::CommandID> commands;
    editor.getAllCommands (commands);
    EXPECT_EQ (commands, (juce::Array<juce::CommandID>{0x1001, 0x1002}));

    // Holds the id alone at first; the name, category and flags must come from the registration.
    juce::ApplicationCommandInfo described (0x1002);
    editor.getCommandInfo (0x1002, described);
    EXPECT_EQ (described.shortName, "ShowVideo");
    EXPECT_EQ (described.categoryName, "Video");
    EXPECT_EQ (described.flags, juce::ApplicationCommandInfo::isTicked);

    // A column has no application commands, so the array must come back with its 7, neither
    // cleared nor extended.
    ColumnDouble column;
    juce::Array<juce::CommandID> untouched{7};
    column.getAllCommands (untouched);
    EXPECT_EQ (untouched, (juce::Array<juce::CommandID>{7}));
}

// performCommand finds the control for 0x1001, its adapter invokes the command through JUCE, and
// JUCE calls perform on the editor.
TEST (Controlled, AnApplicationCommandReachesTheOwnersPerformThroughJuce)
{
    EditorDouble editor;
    ControlCommand open (ControlAddress (ControlAddress::applicationTag, 0x1001), ControlAction::trigger);
    EXPECT_TRUE (editor.performCommand (open, control::Modifiers()));
    EXPECT_EQ (editor.performed, (std::vector<int>{0x1001}));

    editor.setEnabled (false);
    // A disabled editor refuses before perform is reached, so the log stays at one entry.
    EXPECT_FALSE (editor.performCommand (open, control::Modifiers()));
    EXPECT_EQ (editor.performed.size(), 1u);
}

// The false given to invokeDirectly asks for a synchronous call, so the whole round trip is over
// when it returns.
TEST (Controlled, TheInheritedPerformDoesNotComeBackToItself)
{
    NaiveEditorDouble editor;
    ColumnDouble next;
    editor.setNextControllable (&next);

    // Through JUCE: perform, the command's control, the adapter, JUCE again and perform once more, which
    // refuses; the walk ends instead of recursing.
    EXPECT_TRUE (editor.invokeDirectly (0x2001, false));

    // Enters the same circle from the control side; it must end here too and still report the
    // command as handled.
    ControlCommand loop (ControlAddress (ControlAddress::applicationTag, 0x2001), ControlAction::trigger);
    EXPECT_TRUE (editor.performCommand (loop, control::Modifiers()));

    editor.setEnabled (false);
    EXPECT_FALSE (editor.invokeDirectly (0x2001, false));
}
