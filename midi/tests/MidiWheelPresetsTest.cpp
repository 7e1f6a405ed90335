/*
 * Checks how the pitch and polar wheel presets turn controller and pitch wheel positions into
 * values from -1 to 1. The pitch wheel sends the position as SetPolar and goes back to 0 when
 * messages stop; the polar wheel sends AddPolar for each message. The return is tested twice: on a
 * stepped timer for the exact moment, and on the real one for the whole path through the message
 * loop. The remaining tests cover the option editors, whose values are saved under the names of
 * circuit objects.
 */
#include "midi/MidiWheelPresets.h"
#include "midi/tests/support/PresetPlayer.h"

#include "foundation/tests/support/TestSupport.h"
#include "mapping/circuit/Metronom.h"
#include "mapping/mapped/CircuitDocumentCheck.h"
#include "mapping/presets/ValueOptionEditors.h"
#include "mapping/tests/support/SteppedTimer.h"

#include <gtest/gtest.h>

namespace midi_wheel_presets_test
{

using midi_testing::cc;
using midi_testing::PresetPlayer;
using midi_testing::Sent;
using midi_testing::sentAre;
using midi_testing::wheel;

// The caller takes over the new preset, through a Ref or a PresetPlayer. Being a plain function,
// it fits the function pointer in the case table.
midi::MidiMappingPreset* pitchWheel()
{
    return new midi::PitchWheelPreset (lube::Id (1));
}

midi::MidiMappingPreset* polarWheel()
{
    return new midi::PolarWheelPreset (lube::Id (1));
}

TEST (MidiWheelPresets, HaveTheirNamesKindsAndDocumentsThatBuildWhole)
{
    midi_testing::MidiPlugin plugin;
    core::Ref<midi::MidiMappingPreset> pitch (pitchWheel()), polar (polarWheel());
    midi_testing::PresetIdentity{"Pitch Wheel", 2, 4, 4}.expectOf (*pitch);
    midi_testing::PresetIdentity{"Polar Wheel", 2, 4, 2}.expectOf (*polar);
}

TEST (MidiWheelPresets, MapPositionsOntoPolarValues)
{
    struct Case
    {
        const char* name;
        midi::MidiMappingPreset* (*make)();
        std::map<int, mapping::ObjectParameters> options;
        midi::MidiEvent learnt;
        std::vector<std::pair<midi::MidiEvent, std::vector<Sent>>> steps;
    };
    // By default a position p from 0 to 1 becomes 2p - 1, so controller 64 gives 2 * 64 / 127 - 1
    // = 0.008. The factor applies afterwards and the result is limited: 80 gives 0.26 * 2 = 0.52,
    // while 96 would give 1.02 and sends 1. A pitch wheel has 14 bits, so its rest position 8192
    // is just above the middle, at 0.00006, and is sent again when repeated. With the dead zone,
    // 64 (0.504) lies between 0.45 and 0.55 and gives 0.
    const Case cases[] = {
        {"pitch wheel",
         &pitchWheel,
         {},
         cc (0),
         {{cc (127), {{"SetPolar", 1.0}}}, {cc (0), {{"SetPolar", -1.0}}}}},
        {"pitch wheel, sensitivity 2",
         &pitchWheel,
         {{2, {{"factor", "2"}}}},
         cc (0),
         {{cc (96), {{"SetPolar", 1.0}}}, {cc (80), {{"SetPolar", 0.520}}}}},
        {"polar wheel",
         &polarWheel,
         {},
         cc (0),
         {{cc (127), {{"AddPolar", 1.0}}}, {cc (0), {{"AddPolar", -1.0}}}, {cc (64), {{"AddPolar", 0.008}}}}},
        {"polar wheel on a pitch wheel at rest",
         &polarWheel,
         {},
         wheel (0),
         {{wheel (8192), {{"AddPolar", 0.00006}}}, {wheel (8192), {{"AddPolar", 0.00006}}}}},
        {"polar wheel with a dead zone",
         &polarWheel,
         {{0, {{"negativeNormalRange", "0 0.45"}}}, {1, {{"positiveNormalRange", "0.55 1"}}}},
         cc (0),
         {{cc (64), {{"AddPolar", 0.0}}}, {cc (0), {{"AddPolar", -1.0}}}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PresetPlayer player (c.make(), c.options, c.learnt);
        for (size_t i = 0; i < c.steps.size(); ++i)
            EXPECT_TRUE (sentAre (player.run (c.steps[i].first), c.steps[i].second)) << "step " << i;
    }
}

// The timeout is 100 ms by default and each message starts it anew. The last message comes at 200
// ms, so the return is due at 300 and not at 299.
TEST (MidiWheelPresets, APitchWheelReturnsToTheMiddleOneTimeoutAfterTheLastMessage)
{
    PresetPlayer player (pitchWheel(), PresetPlayer::Options(), cc (0));
    mapping_testing::SteppedTimer timer;
    auto* timeout = player.chip<mapping::Metronom> ("timeout");
    ASSERT_NE (timeout, nullptr);
    timeout->setTimerSeam (&timer);
    EXPECT_EQ (timeout->getEntryLock(), &player.table->getEntryLock());

    // Messages 50 ms apart keep it where the wheel is.
    for (int i = 0; i < 5; ++i)
    {
        // Time moves on before the message is sent, so a timeout that had not been restarted would
        // show up in the commands of this round.
        timer.advanceTo (*timeout, i * 50.0);
        EXPECT_TRUE (sentAre (player.run (cc (127)), {{"SetPolar", 1.0}}));
        EXPECT_TRUE (player.take().empty());
    }
    timer.advanceTo (*timeout, 299.0);
    EXPECT_TRUE (player.take().empty());
    timer.advanceTo (*timeout, 300.0);
    EXPECT_TRUE (sentAre (player.take(), {{"SetPolar", 0.0}}));
    // The return happens once; the timeout does not go on repeating while the wheel is silent.
    timer.advanceTo (*timeout, 2000.0);
    EXPECT_TRUE (player.take().empty());
    // Detaches the stepped timer before it is destroyed, which happens before the player goes.
    timeout->setTimerSeam (nullptr);
}

TEST (MidiWheelPresets, APitchWheelReturnsToTheMiddleOnTheRealTimer)
{
    // Option 3 shortens the timeout to 5 ms to keep the real wait brief.
    PresetPlayer player (pitchWheel(), {{3, {{"Repeat Time", "5"}}}}, cc (0));
    EXPECT_TRUE (sentAre (player.run (cc (0)), {{"SetPolar", -1.0}}));
    EXPECT_TRUE (testing_support::waitUntil ([&] { return !player.sent.empty(); }));
    // Waits for several more timeouts, so that a second return to the middle would be caught by
    // the comparison below.
    testing_support::drainMessages (std::chrono::milliseconds (30));
    EXPECT_TRUE (sentAre (player.take(), {{"SetPolar", 0.0}}));
}

TEST (MidiWheelPresets, SaveTheirOptionsUnderTheirObjects)
{
    core::Ref<midi::PitchWheelPreset> preset (new midi::PitchWheelPreset (lube::Id (1)));
    // Four editors but three objects: editors 0 and 1 hold the two ranges of "map", 2 the factor
    // and 3 the timeout.
    for (int i = 0; i < 4; ++i)
        preset->getOrCreateOptionEditor (i);
    mapping::PresetParameters saved;
    preset->saveParameters (saved);
    EXPECT_EQ (saved.getObjectParameterMap(),
               (mapping::ObjectParameterMap{
                   {"map", {{"negativeNormalRange", "0 0.5"}, {"positiveNormalRange", "0.5 1"}}},
                   {"timeout", {{"Repeat Time", "100"}}},
                   {"factor", {{"factor", "1"}}}}));

    // The stored parameters name only "factor", so loading them must change the factor and leave
    // these 500 ms alone.
    preset->getOptionEditor (3)->loadValues ({{"Repeat Time", "500"}});
    mapping::PresetParameters stored;
    stored.setObjectParameters ("factor", {{"factor", "2"}});
    preset->loadParameters (stored);
    mapping::PresetParameters again;
    preset->saveParameters (again);
    EXPECT_EQ (again.getObjectParameters ("timeout"), (mapping::ObjectParameters{{"Repeat Time", "500"}}));
    EXPECT_EQ (again.getObjectParameters ("factor"), (mapping::ObjectParameters{{"factor", "2"}}));
    preset->clearOptionEditors();
}

// The sliders are set so that the begin, 0.8, lies above the end, 0.3. The test asks only that the
// saved pair is in order, not which of the two gives way.
TEST (MidiWheelPresets, KeepTheBeginOfTheirInputRangesAtMostTheEnd)
{
    core::Ref<midi::PolarWheelPreset> preset (new midi::PolarWheelPreset (lube::Id (1)));
    for (const auto& [index, key] :
         {std::pair (0, "negativeNormalRange"), std::pair (1, "positiveNormalRange")})
    {
        SCOPED_TRACE (key);
        auto* editor = dynamic_cast<mapping::Value2OptionEditor*> (preset->getOrCreateOptionEditor (index));
        ASSERT_NE (editor, nullptr);
        editor->getFirstSlider().setValue (0.8);
        editor->getSecondSlider().setValue (0.3);
        // A slider reports setValue() through an asynchronous message by default, so the editor
        // can react only once the messages have been delivered.
        testing_support::drainMessages();
        mapping::ObjectParameters values;
        editor->saveValues (values);
        // The range is saved as one string, begin and end separated by a blank.
        const auto numbers = juce::StringArray::fromTokens (values[key], " ", "");
        ASSERT_EQ (numbers.size(), 2);
        EXPECT_LE (numbers[0].getDoubleValue(), numbers[1].getDoubleValue()) << values[key];
    }
    preset->clearOptionEditors();
}

} // namespace midi_wheel_presets_test
