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

#include <gtest/gtest.h>

#include <memory>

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
    explicit QueriesColumn (uint32_t device)
    {
        setAddress (3, device, "Column");
        addControl (new control::NormalMethodValueControl<QueriesColumn> (this, &QueriesColumn::getGain,
                                                                          &QueriesColumn::setGain),
                    4, "Gain", "Column Gain", control::ControlInfo::Direction::inOut);
        addControl (new control::LogicMethodValueControl<QueriesColumn> (this, &QueriesColumn::getMute,
                                                                         &QueriesColumn::setMute),
                    2, "Mute", "", control::ControlInfo::Direction::inOut);
    }

    double getGain() const { return gain; }
    void setGain (double value) { gain = value; }
    bool getMute() const { return muted; }
    void setMute (bool value) { muted = value; }

    double gain = 0.0;
    bool muted = false;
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
    QueriesColumn column1{1}, column2{2};
    QueriesSession session;
    ControlCenter centre;

    QueriesCentre()
    {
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
    int32_t getKind() const override { return Kinds::midi; }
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

    ControlCommand command (
        queriesColumnControl (1, 4),
        ControlAction (ControlAction::Types::setNormal, ControlValue (ControlValue::normalTag, 0.5)));
    command.setFlag (0);
    EXPECT_TRUE (q.centre.performCommand (command, control::Modifiers()));
    EXPECT_EQ (q.column1.gain, 0.5);

    auto& filter = control::FeedbackFilter::getInstance();
    const ControlState echo (queriesColumnControl (1, 4), ControlValue (ControlValue::normalTag, 0.5));
    EXPECT_FALSE (filter.shouldSend (echo));
    EXPECT_TRUE (filter.shouldSend (
        ControlState (queriesColumnControl (1, 4), ControlValue (ControlValue::normalTag, 0.6))));
    EXPECT_TRUE (filter.shouldSend (echo));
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
