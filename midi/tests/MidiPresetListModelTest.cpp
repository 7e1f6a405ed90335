/*
 * Checks how a preset registry and the list model on top of it pick the mapping presets that suit
 * one MIDI event and one control target. Each test builds a fresh ListRig; the model tests wrap an
 * event and a target of a given kind into a mapping, hand it to a model and look at what the model
 * lists, selects or offers. A new model lists nothing until it has filtered, so filtering comes
 * before the list is read. The later tests go through setMapping, which also selects a preset,
 * loads its parameters and notifies listeners.
 */
#include "midi/MidiPresetListModel.h"
#include "midi/tests/support/MidiPresetFixtures.h"

#include "control/EventPtr.h"

#include <gtest/gtest.h>

#include <memory>

namespace midi_preset_list_model_test
{

using juce::MidiMessage;
using midi::MidiEvent;
using midi_testing::KindBoard;
using midi_testing::TestMidiPreset;
using Kind = control::ControlValue::Kind;
using Ids = std::vector<uint64_t>;

MidiEvent plain (const MidiMessage& message)
{
    return MidiEvent (message, MidiEvent::Plain);
}

// The event goes in as a clone, so the caller's event stays its own. withOutput becomes the
// mapping's output flag, which the auto MIDI out test expects to find again as the option's on or
// off state.
control::EventMapping mappingTo (int32_t kind, const MidiEvent& event, bool withOutput = false)
{
    control::EventMapping mapping;
    mapping.addEvent (control::EventPtr (event.clone()));
    mapping.addCommand (control::ControlCommand (KindBoard::address (kind)));
    mapping.setHasOutputMapping (withOutput);
    return mapping;
}

/** A registry of test presets: one per (input kind, action kind) for buttons and faders, one
    program-change trigger, and two sequence presets. */
struct ListRig
{
    midi_testing::KindCentre centre;
    midi::MidiPresetRegistry registry;
    std::vector<TestMidiPreset*> presets;

    // Ids count up from 1 in the order of the add calls, so the preset at index n has id n + 1:
    // Program Trigger gets 1, Button a gets 2 + 2a, Fader a gets 3 + 2a, Jog 14 and Other Jog 15.
    // Tests rely on these positions and on the count of 15, so a preset added in the middle would
    // shift them.
    ListRig()
    {
        uint64_t id = 1;
        auto add = [&] (const char* name, TestMidiPreset::Kinds kinds)
        {
            auto* preset = new TestMidiPreset (name, id++, {}, kinds);
            presets.push_back (preset);
            registry.add (preset);
        };
        add ("Program Trigger", {0, 0});
        for (int action = 0; action <= 5; ++action)
        {
            // The text pointer belongs to a temporary string that lives until this statement ends,
            // so it is valid for the length of the call.
            add (juce::String ("Button " + juce::String (action)).toRawUTF8(),
                 {1, action, false, action == 2});
            add (juce::String ("Fader " + juce::String (action)).toRawUTF8(),
                 {2, action, false, action == 3});
        }
        // Both sequence presets share the kinds 2 and 3 with Fader 3 and differ from each other in
        // the name they accept, so a filter that ignored either the sequence flag or the name
        // would list one preset too many.
        add ("Jog", {2, 3, true, false, {"Jog"}});
        add ("Other Jog", {2, 3, true, false, {"Wheel"}});
    }

    Ids ids (const midi::MidiPresetListModel& model) const
    {
        Ids out;
        for (const auto& id : model.getPresetIds())
            out.push_back (id.getValue());
        return out;
    }

    // The name has to be a registered one, because findByName answers null for others and the
    // result is dereferenced at once.
    uint64_t idOf (const char* name) const { return registry.findByName (name)->getId().getValue(); }
};

TEST (MidiPresetRegistry, FindsPresetsOnlyByTheirExactIdAndName)
{
    ListRig rig;
    EXPECT_EQ (rig.registry.getCount(), 15);
    EXPECT_EQ (rig.registry.getAt (0), rig.presets[0]);
    EXPECT_EQ (rig.registry.getAt (14), rig.presets[14]);
    for (int index : {-1, 15, 1000})
        EXPECT_EQ (rig.registry.getAt (index), nullptr) << index;

    // Id 3 is the third preset added and so sits at index 2; mixing up id and index would return a
    // different preset. Ids 0 and 99 were not handed out.
    EXPECT_EQ (rig.registry.findById (lube::Id (3)), rig.presets[2]);
    EXPECT_EQ (rig.registry.findById (lube::Id (0)), nullptr);
    EXPECT_EQ (rig.registry.findById (lube::Id (99)), nullptr);
    EXPECT_EQ (rig.registry.findByName ("Jog"), rig.presets[13]);
    // Near misses in case and in a trailing space must fail just like an empty or unknown name.
    for (const char* name : {"", "jog", "JOG", "Jog ", "Nothing"})
        EXPECT_EQ (rig.registry.findByName (name), nullptr) << name;

    midi::MidiPresetListAdaptor adaptor (rig.registry);
    EXPECT_EQ (adaptor.getPreset (3), rig.presets[2]);
    EXPECT_EQ (adaptor.getPreset (0), nullptr);
}

TEST (MidiPresetListModel, ListsThePresetsOfTheEventAndTargetKinds)
{
    struct Case
    {
        const char* name;
        int32_t targetKind;
        MidiMessage message;
        std::vector<const char*> expected;
    };
    // Note on and note off lead to the Button presets, controllers and the pitch wheel to the
    // Fader ones. The number in the name follows the target kind: trigger 0, integer 1, logic 2,
    // normal 3, polar 4, modifier 5. A controller aimed at a logic target therefore gives Fader 2.
    // Real, scratch and string targets and channel pressure have no preset and must give an empty
    // list, not a near match.
    const Case cases[] = {
        {"note to trigger", Kind::trigger, MidiMessage::noteOn (1, 3, 0.5f), {"Button 0"}},
        {"note to integer", Kind::integer, MidiMessage::noteOff (1, 3), {"Button 1"}},
        {"cc to logic", Kind::logic, MidiMessage::controllerEvent (1, 3, 1), {"Fader 2"}},
        {"wheel to normal", Kind::normal, MidiMessage::pitchWheel (1, 3), {"Fader 3"}},
        {"cc to polar", Kind::polar, MidiMessage::controllerEvent (1, 3, 1), {"Fader 4"}},
        {"note to modifier", Kind::modifier, MidiMessage::noteOn (1, 3, 0.5f), {"Button 5"}},
        {"program change", Kind::trigger, MidiMessage::programChange (1, 3), {"Program Trigger"}},
        {"real", Kind::real, MidiMessage::controllerEvent (1, 3, 1), {}},
        {"scratch", Kind::scratch, MidiMessage::controllerEvent (1, 3, 1), {}},
        {"string", Kind::string, MidiMessage::noteOn (1, 3, 0.5f), {}},
        {"channel pressure", Kind::normal, MidiMessage::channelPressureChange (1, 3), {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ListRig rig;
        const auto mapping = mappingTo (c.targetKind, plain (c.message));
        midi::MidiPresetListModel model (rig.centre.centre, mapping, rig.registry);
        EXPECT_TRUE (model.getPresetIds().empty()) << "empty until filtered";
        model.filterForEvent (plain (c.message));
        Ids expected;
        for (const char* name : c.expected)
            expected.push_back (rig.idOf (name));
        EXPECT_EQ (rig.ids (model), expected);
    }

    ListRig rig;
    control::EventMapping unknown;
    unknown.addEvent (control::EventPtr (plain (MidiMessage::noteOn (1, 3, 0.5f)).clone()));
    // This address does not come from KindBoard. The model must answer with an empty list and no
    // auto MIDI out instead of choosing by the note alone.
    unknown.addCommand (
        control::ControlCommand (control::ControlAddress (control::ControlAddress::controlTag, 9, 9, 0, 9)));
    midi::MidiPresetListModel model (rig.centre.centre, unknown, rig.registry);
    model.filterForEvent (plain (MidiMessage::noteOn (1, 3, 0.5f)));
    EXPECT_TRUE (model.getPresetIds().empty());
    EXPECT_FALSE (model.isAutoMidiOutAvailable());
}

TEST (MidiPresetListModel, ListsSequencePresetsOnlyForTheNamesTheyAccept)
{
    ListRig rig;
    const auto event = plain (MidiMessage::controllerEvent (1, 3, 1));
    midi::MidiPresetListModel model (rig.centre.centre, mappingTo (Kind::normal, event), rig.registry);
    model.filterForEvent (event);
    EXPECT_EQ (rig.ids (model), (Ids{rig.idOf ("Fader 3")})) << "never a sequence preset";
    // Replaces the event's list rather than adding to it: Fader 3 goes and Jog comes. Other Jog
    // stays out because it accepts a different name.
    model.filterForSequence();
    EXPECT_EQ (rig.ids (model), (Ids{rig.idOf ("Jog")}));

    midi::MidiPresetListModel unnamed (rig.centre.centre, mappingTo (Kind::integer, event), rig.registry);
    unnamed.filterForEvent (event);
    const auto before = rig.ids (unnamed);
    unnamed.filterForSequence();
    EXPECT_EQ (rig.ids (unnamed), before) << "a target without name changes nothing";
}

TEST (MidiPresetListModel, OffersAutoMidiOutOnlyForTargetsThatReportTheirState)
{
    const auto press = plain (MidiMessage::noteOn (1, 3, 0.5f));
    struct Case
    {
        const char* name;
        int32_t kind; // logic is the board's only reporting control
        bool withOutput;
        bool shown;
        const char* state;
    };
    for (const auto& c : {Case{"reporting, new mapping", Kind::logic, false, true, "off"},
                          Case{"reporting, mirrored mapping", Kind::logic, true, true, "on"},
                          Case{"input only", Kind::integer, true, false, ""}})
    {
        SCOPED_TRACE (c.name);
        ListRig rig;
        // A note aimed at a logic target suits Button 2, one aimed at an integer target Button 1,
        // so the preset looked up fits this row's mapping.
        auto* preset = rig.registry.findByName (c.kind == Kind::logic ? "Button 2" : "Button 1");
        const auto mapping = mappingTo (c.kind, press, c.withOutput);

        midi::MidiPresetListModel model (rig.centre.centre, mapping, rig.registry);
        EXPECT_EQ (model.isAutoMidiOutAvailable(), c.shown);
        EXPECT_TRUE (model.getAutoMidiOutDefault()) << "on for a new mapping";

        mapping::PresetParameters parameters;
        parameters.setPreset (preset);
        // Carries the mapping's output flag into the preset's option: without output the editor
        // saves "off", with output "on". The default checked before this call is on in each row,
        // whatever the mapping says.
        model.setMapping (mapping, parameters);
        EXPECT_EQ (preset->hasExtraOptionEditor(), c.shown);

        // Starts without the flag, so in the shown rows hasAutoMirror can turn true only through
        // storeAutoMidiOut.
        mapping::PresetParameters stored;
        if (c.shown)
        {
            auto* editor = preset->getExtraOptionEditor();
            ASSERT_NE (editor, nullptr);
            mapping::ObjectParameters values;
            editor->saveValues (values);
            EXPECT_EQ (values[midi::MidiMappingPreset::autoMidiOutKey], c.state);
            preset->storeAutoMidiOut (stored);
            EXPECT_TRUE (stored.hasAutoMirror());
            EXPECT_EQ (stored.getAutoMirror(), c.withOutput);
        }
        else
        {
            preset->storeAutoMidiOut (stored);
            EXPECT_FALSE (stored.hasAutoMirror()) << "a hidden option leaves the flags";
        }
    }

    // A new mapping starts with the option on.
    ListRig rig;
    midi::MidiPresetListModel model (rig.centre.centre, mappingTo (Kind::logic, press), rig.registry);
    // Filtering alone leaves the option at its default. The mapping has no output here, so "on"
    // cannot come from its flag; an equal mapping gave "off" above, where it went through
    // setMapping.
    model.filterForEvent (press);
    auto* preset = rig.registry.findByName ("Button 2");
    mapping::ObjectParameters values;
    preset->getExtraOptionEditor()->saveValues (values);
    EXPECT_EQ (values[midi::MidiMappingPreset::autoMidiOutKey], "on");
}

/** Counts the notifications of the list. */
struct Notifications : mapping::MappingPresetListener
{
    std::vector<const mapping::MappingPreset*> changes;
    // Keeps the order of the calls, so that a test can ask which came last. Option changes are
    // left out and do not disturb the count.
    void presetChanged (const mapping::MappingPreset* preset) override { changes.push_back (preset); }
    void presetOptionChanged (const mapping::MappingPreset*) override {}
};

TEST (MidiPresetListModel, SetMappingSelectsAndLoadsThePresetThenForcesANotification)
{
    ListRig rig;
    const auto press = plain (MidiMessage::noteOn (1, 3, 0.5f));
    auto* preset = static_cast<TestMidiPreset*> (rig.registry.findByName ("Button 0"));
    midi::MidiPresetListModel model (rig.centre.centre, mappingTo (Kind::trigger, press), rig.registry);
    Notifications heard;
    model.addListener (&heard);

    mapping::PresetParameters parameters;
    parameters.setPreset (preset);
    parameters.setObjectParameters ("option", {{"on", "on"}});
    // The preset loads nothing for this name; the entry must be passed over, so lastLoaded holds
    // the "option" values and loads stays at 1.
    parameters.setObjectParameters ("absent", {{"x", "1"}});
    // No filter call comes before this one, so setMapping itself has to list Button 0 before it
    // can select it.
    model.setMapping (mappingTo (Kind::trigger, press), parameters);

    EXPECT_EQ (model.getSelectedPreset(), preset);
    EXPECT_EQ (preset->loads, 1);
    EXPECT_EQ (preset->lastLoaded, (mapping::ObjectParameters{{"on", "on"}}));
    ASSERT_FALSE (heard.changes.empty());
    EXPECT_EQ (heard.changes.back(), preset) << "the forced notification comes last";
    // The first call may notify more than once, so the second is measured as a difference. It
    // selects the same preset again and must add exactly one.
    const auto before = heard.changes.size();

    model.setMapping (mappingTo (Kind::trigger, press), parameters);
    EXPECT_EQ (heard.changes.size(), before + 1) << "forced even when nothing changed";

    // Fader 3 does not suit a note on a trigger target and is missing from the list. Selecting it
    // clears the selection instead of keeping Button 0, and loads stays at the 2 from the
    // setMapping calls.
    mapping::PresetParameters notListed;
    notListed.setPreset (rig.registry.findByName ("Fader 3"));
    model.selectPreset (notListed, false);
    EXPECT_EQ (model.getSelectedPreset(), nullptr);
    EXPECT_EQ (preset->loads, 2);
    // The listener is declared after the model and so is destroyed first; without this line the
    // model would be left with a pointer to a dead object.
    model.removeListener (&heard);
}

} // namespace midi_preset_list_model_test
