/*
 * Plays controller messages through fader and knob presets and checks the commands sent, the
 * parameters saved and the effect of stored ones. Most tests are tables: a row gives a maker,
 * option values keyed by editor index, and the expected result, and a loop plays it on a preset of
 * its own. PresetPlayer returns what one message caused, while saveLoadSave returns the parameters
 * from two saves with a load between them. The indexes and object names must match the preset's
 * editors and document.
 */
#include "midi/MidiFaderKnobPresets.h"
#include "midi/MidiPresetCircuit.h"
#include "midi/tests/support/PresetPlayer.h"

#include "foundation/tests/support/TestSupport.h"
#include "mapping/mapped/CircuitDocumentCheck.h"
#include "mapping/presets/LogicOptionEditors.h"

#include <gtest/gtest.h>

#include <functional>

namespace midi_fader_knob_presets_test
{

using midi_testing::cc;
using midi_testing::PresetPlayer;
using midi_testing::saveLoadSave;
using midi_testing::Sent;
using midi_testing::sentAre;
using Options = std::map<int, mapping::ObjectParameters>;
using midi_testing::maker;
using midi_testing::PresetMaker;

const PresetMaker everyPreset[] = {
    maker<midi::DirectFaderKnobPreset>(),        maker<midi::HolderFaderKnobPreset>(),
    maker<midi::LogicFaderKnobPreset>(),         maker<midi::IntegerMapFaderKnobPreset>(),
    maker<midi::IncDecIntegerFaderKnobPreset>(), maker<midi::IncDecFaderKnobPreset>(),
};

TEST (MidiFaderKnobPresets, HaveTheirNamesKindsAndDocumentsThatBuildWhole)
{
    // Row i describes what everyPreset[i] makes, so both lists need the same order and length: a
    // row without its maker would index past the end of everyPreset, and a maker without its row
    // would go unchecked.
    const midi_testing::PresetIdentity identities[] = {
        {"Direct Fader/Knob", 2, 3, 4, true},
        {"Holder Fader/Knob", 2, 2, 2},
        {"Logic Fader/Knob", 2, 2, 2},
        {"Integer Map Fader/Knob", 2, 1, 1},
        {"Inc.-Dec. Integer Fader/Knob", 2, 1, 3},
        {"Inc.-Dec. Normal Fader/Knob", 2, 3, 4},
    };
    midi_testing::MidiPlugin plugin;
    for (size_t i = 0; i < std::size (identities); ++i)
    {
        core::Ref<midi::MidiMappingPreset> preset (everyPreset[i]());
        identities[i].expectOf (*preset);
    }
}

TEST (MidiFaderKnobPresets, TurnPositionsIntoTheirCommands)
{
    struct Step
    {
        int value;
        std::vector<Sent> sent;
    };
    // The steps of a case share one player, so whatever the preset remembers from one message is
    // still there at the next.
    struct Case
    {
        const char* name;
        PresetMaker make;
        Options options;
        std::vector<Step> steps;
    };
    // A direct fader sends SetNormalTakeOver as made, so rows that expect SetNormal must pick that
    // action. The upper half begins between two controller values: 63 / 127 is about 0.496 and
    // lies outside, 64 / 127 is about 0.504 and lies inside.
    const mapping::ObjectParameters takeOverOff{{"action", "SetNormal"}}, inverted{{"on", "on"}},
        upperHalf{{"range begin", "0.5"}, {"range end", "1"}};
    const auto on = std::vector<Sent>{{"SetLogic", 1}}, off = std::vector<Sent>{{"SetLogic", 0}};
    // Integer results are rounded: over -100 to 100, value 64 gives -100 + 200 * 64 / 127 = 0.79,
    // sent as 1, and over 0 to 10 it gives 5.04, sent as 5. The inc.-dec. presets count from the
    // start of a half: 63 is the 64th forward value, so step 2 sends 128, and 64 is the first
    // backward one, so it sends -2. With all 128 values forward the count ends at 100, hence 200
    // for 127. The centred range flattens 60 to 68 to 0.5 but leaves 59 and 69 at value / 127.
    const Case cases[] = {
        {"direct",
         maker<midi::DirectFaderKnobPreset>(),
         {{3, takeOverOff}},
         {{127, {{"SetNormal", 1.0}}}, {0, {{"SetNormal", 0.0}}}, {64, {{"SetNormal", 64.0 / 127.0}}}}},
        {"direct with take-over",
         maker<midi::DirectFaderKnobPreset>(),
         {},
         {{127, {{"SetNormalTakeOver", 1.0}}}}},
        {"direct inverted",
         maker<midi::DirectFaderKnobPreset>(),
         {{0, inverted}, {3, takeOverOff}},
         {{127, {{"SetNormal", 0.0}}}}},
        {"direct centred on 60 to 68",
         maker<midi::DirectFaderKnobPreset>(),
         {{1, {{"useCenteredCCandPW", "on"}}}, {2, {{"centerCCandPWvalueRange", "60 68"}}}, {3, takeOverOff}},
         {{59, {{"SetNormal", 59.0 / 127.0}}},
          {60, {{"SetNormal", 0.5}}},
          {64, {{"SetNormal", 0.5}}},
          {68, {{"SetNormal", 0.5}}},
          {69, {{"SetNormal", 69.0 / 127.0}}}}},
        {"holder on the upper half",
         maker<midi::HolderFaderKnobPreset>(),
         {{1, upperHalf}},
         {{64, on}, {63, off}, {63, off}, {64, on}, {64, on}}},
        {"holder inverted",
         maker<midi::HolderFaderKnobPreset>(),
         {{0, inverted}, {1, upperHalf}},
         {{64, off}, {63, on}}},
        {"logic on the upper half",
         maker<midi::LogicFaderKnobPreset>(),
         {{1, upperHalf}},
         {{64, on}, {63, off}, {63, off}, {64, on}, {64, on}}},
        {"logic inverted",
         maker<midi::LogicFaderKnobPreset>(),
         {{0, inverted}, {1, upperHalf}},
         {{64, off}, {63, on}}},
        {"holder over an inverted range",
         maker<midi::HolderFaderKnobPreset>(),
         {{1, {{"range begin", "1"}, {"range end", "0"}}}},
         {{0, off}, {127, off}}},
        {"integer map over -100 to 100",
         maker<midi::IntegerMapFaderKnobPreset>(),
         {},
         {{0, {{"SetInteger", -100}}}, {127, {{"SetInteger", 100}}}, {64, {{"SetInteger", 1}}}}},
        {"integer map over 0 to 10",
         maker<midi::IntegerMapFaderKnobPreset>(),
         {{0, {{"forwardIntegerRange", "0 10"}}}},
         {{64, {{"SetInteger", 5}}}}},
        {"inc.-dec. integer, step 2",
         maker<midi::IncDecIntegerFaderKnobPreset>(),
         {{2, {{"factor", "2"}}}},
         {{1, {{"AddInteger", 4}}},
          {63, {{"AddInteger", 128}}},
          {64, {{"AddInteger", -2}}},
          {127, {{"AddInteger", -128}}}}},
        {"inc.-dec. integer forward over every value",
         maker<midi::IncDecIntegerFaderKnobPreset>(),
         {{1, {{"forwardNormalRange", "0 127"}}}, {2, {{"factor", "2"}}}},
         {{127, {{"AddInteger", 200}}}, {0, {{"AddInteger", 2}}}}},
        {"inc.-dec. normal, step 0.01",
         maker<midi::IncDecFaderKnobPreset>(),
         {},
         {{1, {{"AddNormal", 0.02}}}, {65, {{"SubNormal", 0.02}}}, {0, {{"AddNormal", 0.01}}}}},
        {"inc.-dec. normal inverted",
         maker<midi::IncDecFaderKnobPreset>(),
         {{3, inverted}},
         {{1, {{"SubNormal", 0.02}}}, {65, {{"AddNormal", 0.02}}}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PresetPlayer player (c.make(), c.options, cc (0));
        for (size_t i = 0; i < c.steps.size(); ++i)
            EXPECT_TRUE (sentAre (player.run (cc (c.steps[i].value)), c.steps[i].sent)) << "step " << i;
    }
}

// The centre range stays at "64 64" as made. Value 64 must give 0.5 itself, where 64 / 127 would
// be about 0.5039, so the comparison allows no tolerance.
TEST (MidiFaderKnobPresets, ACentredDirectFaderSendsExactlyTheMiddle)
{
    PresetPlayer player (new midi::DirectFaderKnobPreset (lube::Id (1)),
                         {{1, {{"useCenteredCCandPW", "on"}}}}, cc (0));
    const auto sent = player.run (cc (64));
    ASSERT_EQ (sent.size(), 1u);
    EXPECT_EQ (sent[0].value, 0.5);
}

TEST (MidiFaderKnobPresets, AnIncDecNormalFaderSendsOneCommandPerMessage)
{
    PresetPlayer player (new midi::IncDecFaderKnobPreset (lube::Id (1)), PresetPlayer::Options(), cc (0));
    for (int i = 0; i < 200; ++i)
    {
        // 37 and 128 share no factor, so the first 128 passes visit every controller value once,
        // jumping between the halves: 0, 37, 74, 111, 20.
        const int value = (i * 37) % 128;
        const auto sent = player.run (cc (value));
        ASSERT_EQ (sent.size(), 1u) << "value " << value;
        EXPECT_EQ (sent[0].action, value <= 63 ? "AddNormal" : "SubNormal") << "value " << value;
        // Each half counts its steps from 1: value 63 gives 64 steps forward and value 127 gives
        // 127 - 63 = 64 backward, both 0.64. The limit of 1 is not reached at this step size.
        EXPECT_NEAR (sent[0].value, std::min (1.0, (value <= 63 ? value + 1 : value - 63) * 0.01), 1e-6);
    }
}

TEST (MidiFaderKnobPresets, SwitchingCenterOffDisablesTheCenterValuesAtOnce)
{
    core::Ref<midi::MidiMappingPreset> preset (new midi::DirectFaderKnobPreset (lube::Id (1)));
    for (int i = 0; i < 4; ++i)
        preset->getOrCreateOptionEditor (i);
    auto* center = dynamic_cast<mapping::LogicOptionEditor*> (preset->getOptionEditor (1));
    auto* values = preset->getOptionEditor (2);
    ASSERT_NE (center, nullptr);
    EXPECT_FALSE (values->isEnabled());

    // triggerClick posts the click to the message queue, so its effect is awaited instead of read
    // at once.
    center->getToggle().getButton().triggerClick();
    EXPECT_TRUE (testing_support::waitUntil ([&] { return values->isEnabled(); }));
    center->getToggle().getButton().triggerClick();
    EXPECT_TRUE (testing_support::waitUntil ([&] { return !values->isEnabled(); }));

    // Loading sets the state too.
    mapping::PresetParameters stored;
    // The second click left centring off, so the values can only be enabled by the stored "on".
    // There is no wait: loading has to update the editor before it returns.
    stored.setObjectParameters ("dispatch", {{"useCenteredCCandPW", "on"}});
    preset->loadParameters (stored);
    EXPECT_TRUE (values->isEnabled());
    preset->clearOptionEditors();
}

TEST (MidiFaderKnobPresets, SaveWhatTheirEditorsShowAndLoadItBack)
{
    struct Case
    {
        const char* name;
        PresetMaker make;
        Options options;
        mapping::ObjectParameterMap saved;
    };
    // Ranges entered as controller values are saved as fractions of 127: 10 and 20 become
    // 0.0787401575 and 0.157480315. The integer range follows from how many values are covered: 10
    // to 20 covers 11, giving 1 to 11; 64 to 127 covers 64, giving -1 to -64; 0 to 127 covers 128
    // but stops at 100, giving -1 to -100.
    const Case cases[] = {
        {"direct as made",
         maker<midi::DirectFaderKnobPreset>(),
         {},
         {{"invert", {{"on", "off"}}},
          {"dispatch", {{"useCenteredCCandPW", "off"}, {"centerCCandPWvalueRange", "64 64"}}},
          {"action-0", {{"action", "SetNormalTakeOver"}}}}},
        {"holder",
         maker<midi::HolderFaderKnobPreset>(),
         {{0, {{"on", "on"}}}, {1, {{"range begin", "0.5"}, {"range end", "1"}}}},
         {{"invert", {{"on", "on"}}}, {"range", {{"range begin", "0.5"}, {"range end", "1"}}}}},
        {"integer map",
         maker<midi::IntegerMapFaderKnobPreset>(),
         {{0, {{"forwardIntegerRange", "0 10"}}}},
         {{"map",
           {{"backwardNormalRange", "0 0"},
            {"backwardIntegerRange", "0 0"},
            {"forwardNormalRange", "0 1"},
            {"forwardIntegerRange", "0 10"}}}}},
        {"inc.-dec. normal as made",
         maker<midi::IncDecFaderKnobPreset>(),
         {},
         {{"map",
           {{"backwardNormalRange", "0.503937008 1"},
            {"backwardIntegerRange", "-1 -64"},
            {"forwardNormalRange", "0 0.496062992"},
            {"forwardIntegerRange", "1 64"}}},
          {"step", {{"factor", "0.01"}}},
          {"invert", {{"on", "off"}}}}},
        {"inc.-dec. integer, forward 10 to 20, every value backward",
         maker<midi::IncDecIntegerFaderKnobPreset>(),
         {{0, {{"backwardNormalRange", "0 127"}}},
          {1, {{"forwardNormalRange", "10 20"}}},
          {2, {{"factor", "3"}}}},
         {{"map",
           {{"backwardNormalRange", "0 1"},
            {"backwardIntegerRange", "-1 -100"},
            {"forwardNormalRange", "0.0787401575 0.157480315"},
            {"forwardIntegerRange", "1 11"}}},
          {"step", {{"factor", "3"}}}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The second save follows a load of the first, so a value lost or rewritten by loading
        // shows up there.
        const auto saved = saveLoadSave (c.make(), c.options);
        EXPECT_EQ (saved.first, c.saved);
        EXPECT_EQ (saved.again, c.saved);
    }
}

TEST (MidiFaderKnobPresets, LoadWhatOlderOrPartialParametersHold)
{
    const auto direct = [] { return new midi::DirectFaderKnobPreset (lube::Id (1)); };
    const auto incDec = [] { return new midi::IncDecIntegerFaderKnobPreset (lube::Id (1)); };
    const auto takeOverOf = [] (const mapping::ObjectParameterMap& saved)
    { return saved.at ("action-0").at ("action"); };

    // Without "action-0" a direct fader loads take-over on; with no object at all it loads nothing.
    const mapping::ObjectParameterMap withoutAction{{"invert", {{"on", "on"}}}};
    // The editor is first set away from the default, so the result tells a load that falls back to
    // the default from one that leaves the editor alone.
    EXPECT_EQ (takeOverOf (saveLoadSave (direct(), {{3, {{"action", "SetNormal"}}}}, &withoutAction).first),
               "SetNormalTakeOver");
    const mapping::ObjectParameterMap nothing;
    EXPECT_EQ (takeOverOf (saveLoadSave (direct(), {{3, {{"action", "SetNormal"}}}}, &nothing).first),
               "SetNormal");

    // Without "step" the integer preset loads STEP 1; with no object at all it keeps its editors.
    const mapping::ObjectParameterMap withoutStep{{"map", {{"forwardNormalRange", "0 0.5"}}}};
    EXPECT_EQ (saveLoadSave (incDec(), {{2, {{"factor", "5"}}}}, &withoutStep).first.at ("step"),
               (mapping::ObjectParameters{{"factor", "1"}}));
    EXPECT_EQ (saveLoadSave (incDec(), {{2, {{"factor", "5"}}}}, &nothing).first.at ("step"),
               (mapping::ObjectParameters{{"factor", "5"}}));

    // A range of one number reads the other as 0; "64 127" comes back as it went.
    const mapping::ObjectParameterMap shortRange{{"map", {{"backwardNormalRange", "0.503937008"}}}};
    // The stored begin reads back as 64 and the absent end as 0. The count ignores the direction,
    // 64 - 0 + 1 = 65, so the integers run from -1 to -65.
    const auto loaded = saveLoadSave (incDec(), {}, &shortRange).first.at ("map");
    EXPECT_EQ (loaded.at ("backwardNormalRange"), "0.503937008 0");
    EXPECT_EQ (loaded.at ("backwardIntegerRange"), "-1 -65");
    const mapping::ObjectParameterMap saved{{"map", {{"backwardNormalRange", "0.503937008 1"}}}};
    // The stored range equals the one the preset is made with, so the editor starts at "1 2";
    // otherwise a load that did nothing would pass too.
    EXPECT_EQ (saveLoadSave (incDec(), {{0, {{"backwardNormalRange", "1 2"}}}}, &saved)
                   .first.at ("map")
                   .at ("backwardNormalRange"),
               "0.503937008 1");
}

TEST (MidiFaderKnobPresets, IgnoreStoredParametersOfObjectsTheirDocumentsLack)
{
    // The unknown object shares its map with a valid one: SetNormal instead of the default
    // SetNormalTakeOver shows that "action-0" was still applied.
    PresetPlayer player (new midi::DirectFaderKnobPreset (lube::Id (1)), cc (0),
                         {{"nowhere", {{"on", "on"}}}, {"action-0", {{"action", "SetNormal"}}}});
    EXPECT_TRUE (sentAre (player.run (cc (127)), {{"SetNormal", 1.0}}));
}

} // namespace midi_fader_knob_presets_test
