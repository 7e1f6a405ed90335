/*
 * Tests what a control centre answers about its registered objects, how it withholds feedback and
 * how it stops a running tester. Two columns and a session form a chain; the fixture registers the
 * columns but leaves the root to the tests that need it. A command goes down the chain to a
 * column's setter, which posts the new state back through the current host, and the centre hands
 * it to its listeners on another thread. For that reason the listener double locks its lists and
 * the feedback test polls before it compares.
 */
#include "control/ControlCenter.h"

#include "control/AliasTranslator.h"
#include "control/ChannelChoices.h"
#include "control/ControlCommand.h"
#include "control/ControlState.h"
#include "control/Controlled.h"
#include "control/ControllerMapping.h"
#include "control/EventMapping.h"
#include "control/FeedbackFilter.h"
#include "control/MethodValueControl.h"
#include "control/Modifiers.h"
#include "control/MonkeyQuest.h"
#include "control/StateChangeListener.h"
#include "foundation/tests/support/TestSupport.h"

#include "control/tests/support/MappingSetDouble.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <vector>

using control::ControlAction;
using control::ControlAddress;
using control::ControlCenter;
using control::ControlCommand;
using control::ControlState;
using control::ControlValue;

namespace
{
// A column of family 3 with a Normal value control (id 4) and a Logic value control (id 2).
class QueriesColumn : public control::Controlled
{
public:
    explicit QueriesColumn (uint32_t columnDevice) : device (columnDevice)
    {
        setAddress (3, columnDevice, "Column");
        addControl (new control::NormalMethodValueControl<QueriesColumn> (this, &QueriesColumn::getGain,
                                                                          &QueriesColumn::setGain),
                    4, "Gain", "Column Gain", control::ControlInfo::Direction::inOut);
        addControl (new control::LogicMethodValueControl<QueriesColumn> (this, &QueriesColumn::getMute,
                                                                         &QueriesColumn::setMute),
                    2, "Mute", "", control::ControlInfo::Direction::inOut);
    }

    double getGain() const { return gain; }

    // Like every engine object, the column reports each change of its value.
    void setGain (double value)
    {
        gain = value;
        // Without a current host the value is still stored and nothing is posted, so a column
        // works before a centre exists. The gain is assigned first, so whoever reads the control
        // on receiving the state finds the new value.
        if (auto* host = control::ControllableHost::getCurrent())
            host->postState (ControlState (ControlAddress (ControlAddress::controlTag, 3, device, 0, 4),
                                           ControlValue (ControlValue::normalTag, value)));
    }
    bool getMute() const { return muted; }
    void setMute (bool value) { muted = value; }

    uint32_t device;
    double gain = 0.0;
    bool muted = false;
};

// Stands in for the MIDI set-up: it asks the feedback filter before it sends a state to the controllers.
struct FeedbackSenderDouble : control::StateChangeListener
{
    void stateChanged (const ControlState& state) override
    {
        // The filter is asked once for each delivered state and its answer picks the list, so the
        // two sizes add up to the number of deliveries.
        const bool send = control::FeedbackFilter::getInstance().shouldSend (state);
        const std::lock_guard<std::mutex> lock (mutex);
        (send ? sent : heldBack).push_back (state.getValue().getNormal());
    }

    std::pair<std::vector<double>, std::vector<double>> snapshot()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return {sent, heldBack};
    }

    std::mutex mutex;
    std::vector<double> sent, heldBack;
};

// Heads the chain: the columns follow it.
class QueriesSession : public control::Controlled
{
public:
    QueriesSession() { setAddress (1, 1, "Session"); }
};

ControlAddress queriesColumnControl (uint32_t device, uint32_t controlId)
{
    return ControlAddress (ControlAddress::controlTag, 3, device, 0, controlId);
}

struct QueriesCentre
{
    // Members are destroyed in reverse order, so the centre goes first, while the columns and the
    // session it was given still exist. Keep it last.
    QueriesColumn column1{1}, column2{2};
    QueriesSession session;
    ControlCenter centre;

    QueriesCentre()
    {
        // Chaining and registering are separate: commands follow the chain session, column 1,
        // column 2, while registration fills the catalogue. The session is not registered here, so
        // commands to the columns need registerRootControllable first.
        session.setNextControllable (&column1);
        column1.setNextControllable (&column2);
        centre.registerControllable (column1);
        centre.registerControllable (column2);
        centre.defineModifier (1, "ShiftLogic", "Shift Logic ", ControlValue::Kind::logic);
    }
};

struct NoAliases : control::AliasTranslator
{
    bool findAddress (const juce::String&, ControlAddress&) const override { return false; }
    juce::String getAlias (const ControlAddress&) const override { return {}; }
    void registerControllable (const control::Controllable&) override {}
    void addAlias (const juce::String&, const ControlAddress&) override {}
    void addSynonym (const juce::String&, const juce::String&) override {}
    void registrationFinished() override {}
    void clear() override {}
    void getRandomAddress (ControlAddress&) const override {}
};

struct QueriesMidiMapping : control::ControllerMapping
{
    QueriesMidiMapping()
        : ControllerMapping (new control_testing::MappingSetDouble<control::EventMappingSet>(), nullptr,
                             nullptr)
    {
    }
    int32_t getKind() const override { return Kinds::midi; }
    void learnMapping (const control::ControlAddress&, int, juce::Component*) override {}
};
} // namespace

TEST (ControlCenterQueries, SettingTheRootControllableDescribesTheChannelsOfEachFamily)
{
    QueriesCentre q;
    EXPECT_EQ (q.centre.getChannelDescription (3, 1), "");

    q.centre.registerRootControllable (q.session);
    EXPECT_EQ (q.centre.getChannelDescription (3, 1), "Column 1");
    EXPECT_EQ (q.centre.getChannelDescription (3, 2), "Column 2");
    EXPECT_EQ (q.centre.getChannelDescription (3, 254), "Current Column");
    EXPECT_EQ (q.centre.getChannelDescription (3, 255), "All Column");
    EXPECT_EQ (q.centre.getChannelDescription (3, 3), "");
}

TEST (ControlCenterQueries, QueriesAnswerFromTheCentresDescriptionsAndCatalogue)
{
    QueriesCentre q;
    auto& centre = q.centre;

    EXPECT_EQ (centre.getControlShortName (queriesColumnControl (254, 4)), "Gain");
    EXPECT_EQ (centre.getControlLabel (queriesColumnControl (2, 2)), "Mute");
    EXPECT_EQ (centre.getControlValueKind (queriesColumnControl (255, 4)), ControlValue::Kind::normal);
    // No control has id 99, and the kind query reports that as -1. The owner query below marks the
    // unknown device 9 with the text [nil] instead.
    EXPECT_EQ (centre.getControlValueKind (queriesColumnControl (1, 99)), -1);
    EXPECT_EQ (centre.getControlShortName (ControlAddress (ControlAddress::modifierTag, 1)), "ShiftLogic");
    EXPECT_EQ (centre.getOwnerName (queriesColumnControl (2, 4)), "Column");
    EXPECT_EQ (centre.getOwnerName (queriesColumnControl (9, 4)), "[nil]");
    EXPECT_EQ (centre.getOwnerNames(), juce::StringArray ({"Column"}));
    EXPECT_EQ (centre.getFamilyDevices (3), (std::vector<uint32_t>{1, 2, 254, 255}));
    EXPECT_EQ (centre.getFamilyOwnerName (3), "Column");

    control::EventMapping mapping;
    mapping.addCommand (ControlCommand (queriesColumnControl (2, 4), ControlAction::trigger));
    control::ChannelChoices choices;
    // The choices follow the device list {1, 2, 254, 255}, so entry 3 is channel 255 and the
    // command's device 2 selects index 1. No root is set here, and the text for 255 is a numbered
    // one rather than "All Column".
    centre.fillChannelChoices (mapping, choices);
    ASSERT_EQ (choices.size(), 4);
    EXPECT_EQ (choices.getEntry (3).text, "Column 3");
    EXPECT_EQ (choices.getEntry (3).channel, 255);
    EXPECT_EQ (choices.getSelected(), 1);
}

TEST (ControlCenterQueries, ANormalValueACommandSetIsNotEchoedBackUntilItChanges)
{
    QueriesCentre q;
    q.centre.registerRootControllable (q.session);
    FeedbackSenderDouble midi;
    q.centre.addStateChangeListener (&midi);

    ControlCommand command (
        queriesColumnControl (1, 4),
        ControlAction (ControlAction::Types::setNormal, ControlValue (ControlValue::normalTag, 0.5)));
    command.setFlag (0);
    // Each call runs setGain, which posts 0.5 even when the value is unchanged, so two commands
    // give two states. The filter takes both for the echo of the command and holds them back.
    EXPECT_TRUE (q.centre.performCommand (command, control::Modifiers()));
    EXPECT_TRUE (q.centre.performCommand (command, control::Modifiers()));
    EXPECT_EQ (q.column1.gain, 0.5);

    // 0.6 differs from the value the command set, so it is sent and ends the suppression. The 0.5
    // that follows equals the commanded value but is sent too, because the control has moved in
    // between.
    q.column1.setGain (0.6); // the engine moves the control itself
    q.column1.setGain (0.5);

    EXPECT_TRUE (testing_support::waitUntil (
        [&]
        {
            auto [sent, heldBack] = midi.snapshot();
            // Two commands and two direct moves make four states, whichever list each lands in.
            // The wait therefore also ends when the filter decides wrongly, and the comparisons
            // below then show it.
            return sent.size() + heldBack.size() >= 4;
        }));
    auto [sent, heldBack] = midi.snapshot();
    EXPECT_EQ (heldBack, (std::vector<double>{0.5, 0.5}));
    EXPECT_EQ (sent, (std::vector<double>{0.6, 0.5}));

    q.centre.removeStateChangeListener (&midi);
}

TEST (ControlCenterQueries, TheCentreKeepsTheActiveControllerMappings)
{
    QueriesCentre q;
    core::Ref<control::ControllerMapping> midi (new QueriesMidiMapping());
    q.centre.addControllerMapping (midi);
    EXPECT_EQ (q.centre.getNumControllerMappings (control::ControllerMapping::Kinds::midi), 1);
    EXPECT_EQ (q.centre.getControllerMapping (control::ControllerMapping::Kinds::midi, 0), midi);
    q.centre.clearControllerMappings();
    EXPECT_EQ (q.centre.getNumControllerMappings (control::ControllerMapping::Kinds::midi), 0);
    EXPECT_EQ (q.centre.getControllerMapping (control::ControllerMapping::Kinds::midi, 0).get(), nullptr);
}

TEST (ControlCenterQueries, DeletingTheCentreStopsTheTesterThatDrivesIt)
{
    NoAliases aliases;
    auto centre = std::make_unique<ControlCenter>();
    centre->setAliasTranslator (&aliases);

    // The toggle returns the new running state. The tester is left running so that only the
    // centre's destructor can stop it; otherwise it would go on driving a deleted centre.
    EXPECT_TRUE (centre->toggleMonkeyQuest());
    EXPECT_TRUE (control::MonkeyQuest::isRunning());
    centre.reset();
    EXPECT_FALSE (control::MonkeyQuest::isRunning());

    ControlCenter another;
    another.setAliasTranslator (&aliases);
    EXPECT_TRUE (another.toggleMonkeyQuest());
    EXPECT_FALSE (another.toggleMonkeyQuest());
    EXPECT_FALSE (control::MonkeyQuest::isRunning());
}
