/*
 * Feeds MIDI events through the trigger, toggler and relative-knob presets and compares the
 * commands that come out. Most tests build a player from a preset, option values keyed by editor
 * index, and the event the mapping is learnt from, then run events one by one. Presets remember
 * earlier events, so the order of steps within one player matters. The held-button test replaces
 * the real timer with a stepped one, and the last two tests check how options are saved and loaded
 * without playing anything.
 */
#include "midi/MidiTriggerPresets.h"
#include "midi/tests/support/PresetPlayer.h"

#include "mapping/circuit/Metronom.h"
#include "mapping/mapped/CircuitDocumentCheck.h"
#include "mapping/tests/support/SteppedTimer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace midi_trigger_presets_test
{

using midi_testing::cc;
using midi_testing::PresetPlayer;
using midi_testing::press;
using midi_testing::program;
using midi_testing::release;
using midi_testing::Sent;
using midi_testing::sentAre;
using Options = std::map<int, mapping::ObjectParameters>;
using midi_testing::maker;
using midi_testing::PresetMaker;

TEST (MidiTriggerPresets, HaveTheirNamesKindsAndDocumentsThatBuildWhole)
{
    const std::pair<PresetMaker, midi_testing::PresetIdentity> cases[] = {
        {maker<midi::TriggerPreset>(), {"Trigger", 0, 0, 0}},
        {maker<midi::TriggerNotePreset>(), {"Trigger Note", 1, 0, 0}},
        {maker<midi::TriggerButtonPreset>(), {"Trigger Button", 1, 0, 1}},
        {maker<midi::TriggerFaderKnobPreset>(), {"Trigger Fader/Knob", 2, 0, 3}},
        {maker<midi::TogglerButtonPreset>(), {"Toggler Button", 1, 2, 1, true}},
        {maker<midi::TogglerFaderKnobPreset>(), {"Toggler Fader/Knob", 2, 2, 2}},
        {maker<midi::RelativeIntegerFaderKnobPreset>(), {"Relative Integer Fader/Knob", 2, 1, 3}},
    };
    // Installs the MIDI chips for the circuits while it lives, so it must outlast the loop that
    // builds the presets' documents.
    midi_testing::MidiPlugin plugin;
    for (const auto& [make, identity] : cases)
    {
        core::Ref<midi::MidiMappingPreset> preset (make());
        identity.expectOf (*preset);
    }
}

TEST (MidiTriggerPresets, TurnTheirMessagesIntoTheirCommands)
{
    // The steps of one case share a player, so a count depends on the steps before it: a second
    // press without a release in between sends nothing from a trigger button.
    struct Case
    {
        const char* name;
        PresetMaker make;
        Options options;
        midi::MidiEvent learnt;
        std::vector<std::pair<midi::MidiEvent, int>> steps; // the event and how many commands it sends
    };
    // Controller values are scaled by 127, so 64 (0.504) is the lowest value inside the upper half
    // and 63 (0.496) the highest outside it.
    const mapping::ObjectParameters inverted{{"on", "on"}},
        upperHalf{{"range begin", "0.5"}, {"range end", "1"}};
    // A plain trigger answers the program change only, even when it was learnt from a note or
    // controller. The trigger button fires on the change from up to down, and a press of velocity
    // 0 counts as up. The trigger fader sends for each message inside its range, so 64 twice sends
    // twice; with option 2 on, it sends only on entering, so the second 64 is silent until 63 has
    // left the range. Inverting swaps inside and outside: 63 fires and 64 does not.
    const Case cases[] = {
        {"trigger", maker<midi::TriggerPreset>(), {}, program(), {{program(), 1}, {program(), 1}}},
        {"trigger on a note", maker<midi::TriggerPreset>(), {}, press(), {{press(), 0}, {release(), 0}}},
        {"trigger on a controller", maker<midi::TriggerPreset>(), {}, cc (0), {{cc (127), 0}, {cc (0), 0}}},
        {"trigger note", maker<midi::TriggerNotePreset>(), {}, press(), {{press(), 1}, {release(), 1}}},
        {"trigger button",
         maker<midi::TriggerButtonPreset>(),
         {},
         press(),
         {{press(), 1}, {press (0), 0}, {press(), 1}, {press(), 0}, {release(), 0}}},
        {"trigger fader",
         maker<midi::TriggerFaderKnobPreset>(),
         {{1, upperHalf}},
         cc (0),
         {{cc (64), 1}, {cc (63), 0}, {cc (64), 1}, {cc (64), 1}}},
        {"trigger fader on the edge",
         maker<midi::TriggerFaderKnobPreset>(),
         {{1, upperHalf}, {2, {{"on", "on"}}}},
         cc (0),
         {{cc (64), 1}, {cc (64), 0}, {cc (63), 0}, {cc (64), 1}}},
        {"trigger fader inverted",
         maker<midi::TriggerFaderKnobPreset>(),
         {{0, inverted}, {1, upperHalf}},
         cc (0),
         {{cc (63), 1}, {cc (64), 0}}},
        {"toggler button",
         maker<midi::TogglerButtonPreset>(),
         {},
         press(),
         {{press(), 1}, {release(), 0}, {press(), 1}}},
        {"toggler button inverted",
         maker<midi::TogglerButtonPreset>(),
         {{0, inverted}},
         press(),
         {{press(), 0}, {release(), 1}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new preset and player for each case keeps the remembered state of one case out of the
        // next.
        PresetPlayer player (c.make(), c.options, c.learnt);
        for (size_t i = 0; i < c.steps.size(); ++i)
        {
            const auto sent = player.run (c.steps[i].first);
            EXPECT_EQ (sent.size(), static_cast<size_t> (c.steps[i].second)) << "step " << i;
            // Action kind 0 goes with the "Trigger" command; the other kind in this table, the
            // togglers' 2, goes with "ToggleLogic".
            for (const auto& s : sent)
                EXPECT_EQ (s.action, player.preset->getActionKind() == 0 ? "Trigger" : "ToggleLogic");
        }
    }
}

// The range 0 to 0.5 covers the values 0 to 63. Without inversion the fader toggles on the way
// down at 63; inverted, on the way up at 64, where it leaves the range.
TEST (MidiTriggerPresets, ATogglerFaderTogglesWhereItEntersTheRange)
{
    for (const bool inverted : {false, true})
    {
        SCOPED_TRACE (inverted ? "inverted" : "not inverted");
        PresetPlayer player (
            new midi::TogglerFaderKnobPreset (lube::Id (1)),
            {{0, {{"on", inverted ? "on" : "off"}}}, {1, {{"range begin", "0"}, {"range end", "0.5"}}}},
            cc (0));
        // Collects from both sweeps, so the single expected entry also proves that the opposite
        // crossing and the starting value 127 send nothing.
        juce::Array<int> toggledAt;
        for (int value = 127; value >= 0; --value)
            if (!player.run (cc (value)).empty())
                toggledAt.add (value);
        for (int value = 0; value <= 127; ++value)
            if (!player.run (cc (value)).empty())
                toggledAt.add (value);
        EXPECT_EQ (toggledAt, juce::Array<int> ({inverted ? 64 : 63}));
    }
}

// The first press sends at once; the repeats then wait for the start time, and after that for the
// shrinking repeat time.
TEST (MidiTriggerPresets, AHeldTriggerButtonRepeatsFasterUntilTheRelease)
{
    struct Case
    {
        const char* repeat;
        const char* acceleration;
        std::vector<int> firstWaits;
        int lastWait;
    };
    // Each wait is the one before divided by 1 + acceleration, rounded: at 0.1 the waits settle at 5 ms,
    // as 5 / 1.1 rounds back to 5.
    for (const auto& c : {Case{"0", "0.1", {}, 0}, Case{"100", "0.1", {500, 100, 91, 83, 75, 68}, 5},
                          Case{"100", "1", {500, 100, 50, 25, 12, 6, 3, 2, 1}, 1}})
    {
        SCOPED_TRACE (juce::String (c.repeat) + " " + c.acceleration);
        PresetPlayer player (
            new midi::TriggerButtonPreset (lube::Id (1)),
            {{0,
              {{"Repeat Time", c.repeat}, {"Start Time", "500"}, {"Repeat Acceleration", c.acceleration}}}},
            press());
        mapping_testing::SteppedTimer timer;
        auto* metronom = player.chip<mapping::Metronom> ("metronom");
        ASSERT_NE (metronom, nullptr);
        // From here the metronom takes its time from the stepped timer, which moves only in
        // advanceTo() and lists each requested wait in starts.
        metronom->setTimerSeam (&timer);
        // The metronom fires outside the handling of an event, so it has to enter the circuit
        // under the same lock as the table.
        EXPECT_EQ (metronom->getEntryLock(), &player.table->getEntryLock());

        EXPECT_EQ (player.run (press()).size(), 1u);
        // Times are absolute: the button is held up to 5000 ms, and the advance to 9000 after the
        // release shows that no repeat is left over.
        timer.advanceTo (*metronom, 5000.0);
        const auto repeats = player.take().size();
        EXPECT_EQ (player.run (release()).size(), 0u);
        timer.advanceTo (*metronom, 9000.0);
        EXPECT_TRUE (player.take().empty());

        // Stops the test here if there are too few waits, as the range built below would otherwise
        // run past the end of starts.
        ASSERT_GE (timer.starts.size(), c.firstWaits.size());
        EXPECT_EQ (std::vector<int> (timer.starts.begin(), timer.starts.begin() + (long)c.firstWaits.size()),
                   c.firstWaits);
        if (c.firstWaits.empty())
            EXPECT_EQ (repeats, 0u);
        else
        {
            EXPECT_EQ (timer.starts.back(), c.lastWait);
            // Read backwards, the waits must ascend, so none is longer than the one before it.
            EXPECT_TRUE (std::is_sorted (timer.starts.rbegin(), timer.starts.rend()));
            // Every wait but the one the release cut short ended in a repeat.
            EXPECT_EQ (repeats, timer.starts.size() - 1);
        }
        // The timer is declared after the player and destroyed before it, so the metronom has to
        // let go of it first.
        metronom->setTimerSeam (nullptr);
    }
}

// Movement adds up until it reaches the gate, which is (1 - sensitivity) * 100: 0.9 gives 10 and
// 0.88 gives 12. Then one command carries the step, here 2, with the sign of the direction.
TEST (MidiTriggerPresets, ARelativeKnobAddsOneStepPerGateOfMovement)
{
    struct Case
    {
        const char* name;
        const char* sensitivity;
        std::vector<int> values;
        std::vector<Sent> sent; // after the first value
    };
    // Across the wrap, 124 to 0 counts as 4 up and not 124 down, so 120, 124, 0, 4 moves by 12 and
    // just fills the gate. At full sensitivity the gate is 0, yet a repeated value is no movement
    // and sends nothing.
    const Case cases[] = {
        {"up by 10", "0.9", {10, 15, 20}, {{"AddInteger", 2}}},
        {"across the wrap", "0.88", {120, 124, 0, 4}, {{"AddInteger", 2}}},
        {"down by 10", "0.9", {30, 25, 20}, {{"AddInteger", -2}}},
        {"a repeated value at full sensitivity", "1", {10, 10, 11, 11}, {{"AddInteger", 2}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PresetPlayer player (new midi::RelativeIntegerFaderKnobPreset (lube::Id (1)),
                             {{0, {{"flushValue", "2"}}}, {1, {{"value", c.sensitivity}}}}, cc (0));
        // The first value only gives the later ones something to be measured from, so what it
        // sends is not looked at.
        player.run (cc (c.values[0]));
        std::vector<Sent> sent;
        for (size_t i = 1; i < c.values.size(); ++i)
            for (const auto& s : player.run (cc (c.values[i])))
                sent.push_back (s);
        EXPECT_TRUE (sentAre (sent, c.sent));
    }
}

// The sensitivity editor has no object of its own: its value is stored as the gate's gateValue,
// and loading has to convert it back.
TEST (MidiTriggerPresets, ARelativeKnobKeepsStepAndSensitivityInItsGate)
{
    core::Ref<midi::MidiMappingPreset> preset (new midi::RelativeIntegerFaderKnobPreset (lube::Id (1)));
    for (int i = 0; i < 3; ++i)
        preset->getOrCreateOptionEditor (i);
    const auto saved = [&]
    {
        mapping::PresetParameters parameters;
        preset->saveParameters (parameters);
        return parameters.getObjectParameterMap();
    };
    // The default gateValue of 0 stands for a sensitivity of 1.
    EXPECT_EQ (saved(),
               (mapping::ObjectParameterMap{{"sensitivity-gate", {{"flushValue", "1"}, {"gateValue", "0"}}},
                                            {"invert", {{"on", "off"}}}}));

    preset->getOptionEditor (0)->loadValues ({{"flushValue", "3"}});
    preset->getOptionEditor (1)->loadValues ({{"value", "0.25"}});
    const auto quarter = saved();
    // (1 - 0.25) * 100 = 75.
    EXPECT_EQ (quarter.at ("sensitivity-gate"),
               (mapping::ObjectParameters{{"flushValue", "3"}, {"gateValue", "75"}}));

    // New editors start from their defaults, so the values found after loading can only come from
    // the stored parameters.
    preset->clearOptionEditors();
    for (int i = 0; i < 3; ++i)
        preset->getOrCreateOptionEditor (i);
    mapping::PresetParameters stored;
    stored.setObjectParameterMap (quarter);
    preset->loadParameters (stored);
    mapping::ObjectParameters sensitivity;
    preset->getOptionEditor (1)->saveValues (sensitivity);
    EXPECT_EQ (sensitivity.at ("value"), "0.25");
    EXPECT_EQ (saved(), quarter);
    preset->clearOptionEditors();
}

// An object absent from the parameters leaves its editor as it was, instead of setting it back to
// defaults.
TEST (MidiTriggerPresets, ATriggerButtonLoadsNothingFromEmptyParameters)
{
    core::Ref<midi::MidiMappingPreset> preset (new midi::TriggerButtonPreset (lube::Id (1)));
    preset->getOrCreateOptionEditor (0)->loadValues ({{"Repeat Time", "250"}});
    preset->loadParameters (mapping::PresetParameters());
    mapping::PresetParameters saved;
    preset->saveParameters (saved);
    EXPECT_EQ (saved.getObjectParameters ("metronom").at ("Repeat Time"), "250");

    // Not empty this time, but it still holds nothing for "metronom", so the 250 must survive
    // again.
    mapping::PresetParameters other;
    other.setObjectParameters ("invert", {{"on", "on"}});
    preset->loadParameters (other);
    mapping::PresetParameters again;
    preset->saveParameters (again);
    EXPECT_EQ (again.getObjectParameters ("metronom").at ("Repeat Time"), "250");
    preset->clearOptionEditors();
}

} // namespace midi_trigger_presets_test
