/*
 * Plays presses, releases and controller messages through the increment presets and checks which
 * step or set commands they send, and when. Buttons act once per press and can repeat while held,
 * whereas triggers act on each message, releases included. Repeats come from the preset's metronom
 * chip, which the timing test drives with a stepped timer, so no real time passes. The remaining
 * tests compare identities and saved parameters, where fixed switches tell presets with a similar
 * document apart.
 */
#include "midi/MidiIncrementPresets.h"
#include "midi/tests/support/PresetPlayer.h"

#include "mapping/circuit/Metronom.h"
#include "mapping/mapped/CircuitDocumentCheck.h"
#include "mapping/tests/support/SteppedTimer.h"

#include <gtest/gtest.h>

#include <functional>

namespace midi_increment_presets_test
{

using midi_testing::cc;
using midi_testing::PresetPlayer;
using midi_testing::press;
using midi_testing::release;
using midi_testing::Sent;
using midi_testing::sentAre;
using Options = PresetPlayer::Options;
using midi_testing::maker;
using midi_testing::PresetMaker;

TEST (MidiIncrementPresets, HaveTheirNamesKindsAndDocumentsThatBuildWhole)
{
    // Each row holds both the maker and its identity, so rows can be added or moved without
    // keeping a second list in step.
    const std::pair<PresetMaker, midi_testing::PresetIdentity> cases[] = {
        {maker<midi::IncButtonPreset>(), {"Normal Inc. Button", 1, 3, 2}},
        {maker<midi::DecButtonPreset>(), {"Normal Dec. Button", 1, 3, 2}},
        {maker<midi::PolarIncDecButtonPreset>(), {"Polar Inc.-Dec. Button", 1, 4, 2}},
        {maker<midi::IncDecPreset>(), {"Inc.-Dec. Button", 1, 1, 2}},
        {maker<midi::NormalAsLogicIncDecPreset>(), {"Inc.-Dec. Button (as Note)", 2, 1, 2}},
        {maker<midi::IncDecModifierPreset>(), {"Inc.-Dec. Modifier Button", 1, 5, 2}},
        {maker<midi::NormalAsLogicIncDecModifierPreset>(), {"Inc.-Dec. Modifier Button (as Note)", 2, 5, 2}},
        {maker<midi::DirectIntegerTriggerPreset>(), {"Direct Integer Trigger", 1, 1, 1}},
        {maker<midi::IncDecIntegerTriggerPreset>(), {"Inc.-Dec. Integer Trigger", 1, 1, 1}},
        {maker<midi::IncNormalTriggerPreset>(), {"Normal Inc. Trigger", 1, 3, 1}},
        {maker<midi::DecNormalTriggerPreset>(), {"Normal Dec. Trigger", 1, 3, 1}},
        {maker<midi::PolarIncDecTriggerPreset>(), {"Polar Inc.-Dec. Trigger", 1, 4, 1}},
    };
    midi_testing::MidiPlugin plugin;
    for (const auto& [make, identity] : cases)
    {
        core::Ref<midi::MidiMappingPreset> preset (make());
        identity.expectOf (*preset);
    }
}

TEST (MidiIncrementPresets, StepOrSetTheirTargetsOncePerPressOrMessage)
{
    struct Case
    {
        const char* name;
        PresetMaker make;
        Options options;
        midi::MidiEvent learnt;
        std::vector<std::pair<midi::MidiEvent, std::vector<Sent>>> steps;
    };
    // A second press without a release sends nothing, as the button already counts as down. In the
    // note row any value above 0 is down: 127 presses, 64 changes nothing, 0 releases and 1
    // presses again. The trigger rows expect the same command for press and release. Direction is
    // expressed in two ways: the normal presets choose AddNormal or SubNormal with a positive
    // amount, while the polar, integer and modifier ones carry the sign in the value.
    const Case cases[] = {
        {"normal inc. button",
         maker<midi::IncButtonPreset>(),
         {{0, {{"normal", "0.1"}}}},
         press(),
         {{press(), {{"AddNormal", 0.1}}}, {press(), {}}, {release(), {}}, {press(), {{"AddNormal", 0.1}}}}},
        {"normal dec. button",
         maker<midi::DecButtonPreset>(),
         {{0, {{"normal", "0.1"}}}},
         press(),
         {{press(), {{"SubNormal", 0.1}}}}},
        {"polar button",
         maker<midi::PolarIncDecButtonPreset>(),
         {{0, {{"polar", "-0.25"}}}},
         press(),
         {{press(), {{"AddPolar", -0.25}}}, {release(), {}}}},
        {"inc.-dec. button as note",
         maker<midi::NormalAsLogicIncDecPreset>(),
         {{1, {{"integer", "3"}}}},
         cc (0),
         {{cc (127), {{"AddInteger", 3}}}, {cc (64), {}}, {cc (0), {}}, {cc (1), {{"AddInteger", 3}}}}},
        {"modifier button",
         maker<midi::IncDecModifierPreset>(),
         {{1, {{"modifier", "-2"}}}},
         press(),
         {{press(), {{"SetModifier", -2}}}}},
        {"direct integer trigger",
         maker<midi::DirectIntegerTriggerPreset>(),
         {{0, {{"integer", "5"}}}},
         press(),
         {{press(), {{"SetInteger", 5}}}, {release(), {{"SetInteger", 5}}}}},
        {"inc.-dec. integer trigger",
         maker<midi::IncDecIntegerTriggerPreset>(),
         {},
         press(),
         {{press(), {{"AddInteger", 1}}}, {release(), {{"AddInteger", 1}}}}},
        {"normal dec. trigger",
         maker<midi::DecNormalTriggerPreset>(),
         {{0, {{"normal", "0.2"}}}},
         press(),
         {{press(), {{"SubNormal", 0.2}}}, {release(), {{"SubNormal", 0.2}}}}},
        {"polar trigger",
         maker<midi::PolarIncDecTriggerPreset>(),
         {{0, {{"polar", "0.5"}}}},
         press(),
         {{press(), {{"AddPolar", 0.5}}}, {release(), {{"AddPolar", 0.5}}}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PresetPlayer player (c.make(), c.options, c.learnt);
        for (size_t i = 0; i < c.steps.size(); ++i)
            EXPECT_TRUE (sentAre (player.run (c.steps[i].first), c.steps[i].second)) << "step " << i;
    }
}

TEST (MidiIncrementPresets, AHeldButtonRepeatsUntilItsRelease)
{
    // Times are in milliseconds on the stepped timer's clock, counted from the press. sentAt lists
    // when each command went out, and waits lists the intervals the metronom asked the timer for.
    struct Case
    {
        const char* name;
        PresetMaker make;
        Options options;
        midi::MidiEvent learnt, down, up;
        double releasedAt;
        std::vector<double> sentAt;
        std::vector<int> waits;
    };
    const auto repeat = [] (const char* time, const char* acceleration)
    {
        return mapping::ObjectParameters{
            {"Repeat Time", time}, {"Start Time", "500"}, {"Repeat Acceleration", acceleration}};
    };
    // A wait starts with every command, so the last one in each row is cut short by the release:
    // steady sends at 700 and would send again at 800, but is released at 750. With acceleration 1
    // each wait is half the one before, rounded down and held at 1: 40, 20, 10, 5, 2, 1. The
    // repeat options sit at index 1 for the normal button but at index 0 for the note and modifier
    // ones.
    const Case cases[] = {
        {"steady",
         maker<midi::IncButtonPreset>(),
         {{1, repeat ("100", "0")}},
         press(),
         press(),
         release(),
         750.0,
         {0, 500, 600, 700},
         {500, 100, 100, 100}},
        {"accelerating",
         maker<midi::IncButtonPreset>(),
         {{1, repeat ("40", "1")}},
         press(),
         press(),
         release(),
         580.0,
         {0, 500, 540, 560, 570, 575, 577, 578, 579},
         {500, 40, 20, 10, 5, 2, 1, 1, 1}},
        {"a short press",
         maker<midi::IncButtonPreset>(),
         {{1, repeat ("100", "0")}},
         press(),
         press(),
         release(),
         300.0,
         {0},
         {500}},
        {"as note",
         maker<midi::NormalAsLogicIncDecPreset>(),
         {{0, repeat ("100", "0")}},
         cc (0),
         cc (127),
         cc (0),
         650.0,
         {0, 500, 600},
         {500, 100, 100}},
        {"modifier",
         maker<midi::IncDecModifierPreset>(),
         {{0, repeat ("100", "0")}, {1, {{"modifier", "-2"}}}},
         press(),
         press(),
         release(),
         550.0,
         {0, 500},
         {500, 100}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PresetPlayer player (c.make(), c.options, c.learnt);
        mapping_testing::SteppedTimer timer;
        auto* metronom = player.chip<mapping::Metronom> ("metronom");
        ASSERT_NE (metronom, nullptr);
        // The timer is swapped in before the press, so that the very first wait already runs on
        // the stepped clock.
        metronom->setTimerSeam (&timer);

        std::vector<double> sentAt;
        // Stamps commands with the clock at the time of collection, not of sending, so it has to
        // be called after each small advance.
        const auto note = [&] (const std::vector<Sent>& sent)
        {
            for (const auto& s : sent)
            {
                sentAt.push_back (timer.clock);
                // Every repeat sets the modifier again, never steps it.
                if (std::string (c.name) == "modifier")
                {
                    EXPECT_TRUE (sentAre ({s}, {{"SetModifier", -2}}));
                }
            }
        };
        note (player.run (c.down));
        // Steps of one millisecond are needed because the accelerating case ends with repeats one
        // millisecond apart; a larger step would give several commands the same, later time. The
        // loop stops just before the release time.
        for (double t = 1.0; t < c.releasedAt; t += 1.0)
        {
            timer.advanceTo (*metronom, t);
            note (player.take());
        }
        note (player.run (c.up));
        // Runs far past the release: a metronom that kept going would add entries to sentAt and
        // fail the comparison.
        timer.advanceTo (*metronom, 5000.0);
        note (player.take());
        EXPECT_EQ (sentAt, c.sentAt);
        // Only the first starts are compared, as many as the row lists. The minimum keeps the end
        // iterator in range if fewer were made, and the shorter vector then fails the comparison.
        EXPECT_EQ (
            std::vector<int> (timer.starts.begin(),
                              timer.starts.begin() + (long)std::min (timer.starts.size(), c.waits.size())),
            c.waits);
        // The timer is declared after the player and so is destroyed first; the metronom must let
        // go of it before that.
        metronom->setTimerSeam (nullptr);
    }
}

TEST (MidiIncrementPresets, SaveTheirOptionsAndFixedSwitches)
{
    struct Case
    {
        PresetMaker make;
        mapping::ObjectParameterMap saved;
    };
    // These are the repeat values a button saves when none were set.
    const mapping::ObjectParameters off{{"on", "off"}}, on{{"on", "on"}},
        noRepeat{{"Repeat Time", "0"}, {"Start Time", "500"}, {"Repeat Acceleration", "0.1"}};
    // The switches are not options but part of what each preset is: sub-normal off adds and on
    // subtracts, use-polar on selects the polar action, and interpretCCasNote is on for the note
    // preset and off for the plain modifier one. The triggers save no "metronom" object, since
    // they do not repeat.
    const Case cases[] = {
        {maker<midi::IncButtonPreset>(),
         {{"add-normal-action", {{"normal", "1"}}},
          {"metronom", noRepeat},
          {"sub-normal", off},
          {"use-polar", off}}},
        {maker<midi::DecNormalTriggerPreset>(),
         {{"sub-normal-action", {{"normal", "1"}}}, {"sub-normal", on}, {"use-polar", off}}},
        {maker<midi::PolarIncDecTriggerPreset>(), {{"polar-action", {{"polar", "1"}}}, {"use-polar", on}}},
        {maker<midi::NormalAsLogicIncDecPreset>(),
         {{"metronom", noRepeat},
          {"action-0", {{"integer", "1"}}},
          {"dispatch", {{"interpretCCasNote", "on"}}}}},
        {maker<midi::IncDecModifierPreset>(),
         {{"metronom", noRepeat},
          {"action-0", {{"modifier", "1"}}},
          {"dispatch", {{"interpretCCasNote", "off"}}}}},
        {maker<midi::DirectIntegerTriggerPreset>(), {{"action-0", {{"integer", "1"}}}}},
    };
    for (const auto& c : cases)
    {
        // No options are set, so both saves must show the preset exactly as it was made.
        const auto saved = midi_testing::saveLoadSave (c.make(), {});
        EXPECT_EQ (saved.first, c.saved);
        EXPECT_EQ (saved.again, c.saved);
    }
}

} // namespace midi_increment_presets_test
