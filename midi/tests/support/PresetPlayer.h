#pragma once

#include "midi/MidiInputMappings.h"
#include "midi/MidiMappingPreset.h"
#include "midi/tests/support/MidiPresetFixtures.h"

#include "control/ControlAction.h"
#include "control/EventPtr.h"
#include "mapping/circuit/Chip.h"
#include "mapping/graph/GraphModel.h"
#include "mapping/graph/GraphObjectModel.h"
#include "mapping/mapped/CircuitDocumentCheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace midi_testing
{

/** One command a circuit sent: the action's name and its argument as a number (logic 1 or 0, 0 without
    one). */
struct Sent
{
    std::string action;
    double value = 0.0;

    static Sent of (const control::ControlAction& action)
    {
        const auto& argument = action.getArgumentRef();
        double value = 0.0;
        switch (argument.getKind())
        {
        case control::ControlValue::Kind::logic:
            value = argument.getLogic() ? 1.0 : 0.0;
            break;
        case control::ControlValue::Kind::integer:
        case control::ControlValue::Kind::modifier:
            value = argument.getInteger();
            break;
        case control::ControlValue::Kind::normal:
        case control::ControlValue::Kind::polar:
        case control::ControlValue::Kind::real:
            value = argument.getNormal();
            break;
        default:
            break;
        }
        return {control::ControlAction::typeName (action.getType()).toStdString(), value};
    }
};

inline std::ostream& operator<< (std::ostream& out, const std::vector<Sent>& sent)
{
    for (const auto& s : sent)
        out << s.action << "(" << s.value << ") ";
    return out;
}

/** Whether the commands are the expected ones, values within 0.0005. */
inline testing::AssertionResult sentAre (const std::vector<Sent>& got, const std::vector<Sent>& expected)
{
    bool same = got.size() == expected.size();
    for (size_t i = 0; same && i < got.size(); ++i)
        same = got[i].action == expected[i].action && std::abs (got[i].value - expected[i].value) < 0.0005;
    if (same)
        return testing::AssertionSuccess();
    std::ostringstream text;
    text << "sent " << got << "\nexpected " << expected;
    return testing::AssertionFailure() << text.str();
}

/** A preset played through a mapping table: one mapping of the learnt event to the control of the
    preset's target kind on a KindBoard, with the parameters that the preset saved after its editors were
    made and the options loaded (index to values), or with stored parameters as they are. */
struct PresetPlayer
{
    MidiPlugin plugin;
    KindCentre kinds;
    core::Ref<midi::MidiMappingPreset> preset;
    mapping::PresetParameters parameters;
    std::vector<Sent> sent;
    std::vector<control::ScratchGesture> scratches;
    std::unique_ptr<midi::MidiInputMappings> table;

    /** Option values by option index. */
    using Options = std::map<int, mapping::ObjectParameters>;

    PresetPlayer (midi::MidiMappingPreset* made, const Options& options, const midi::MidiEvent& learnt)
        : PresetPlayer (made, options, std::vector<midi::MidiEvent>{learnt})
    {
    }

    /** A sequence preset's mapping of the learnt events, in order. */
    PresetPlayer (midi::MidiMappingPreset* made, const Options& options,
                  const std::vector<midi::MidiEvent>& learnt)
        : preset (made)
    {
        for (int i = 0; i < preset->getOptionCount(); ++i)
            preset->getOrCreateOptionEditor (i);
        for (const auto& [index, values] : options)
            preset->getOptionEditor (index)->loadValues (values);
        parameters.setPreset (preset.get());
        preset->saveParameters (parameters);
        start (learnt);
    }

    /** With parameters as a mapping file holds them. */
    PresetPlayer (midi::MidiMappingPreset* made, const midi::MidiEvent& learnt,
                  const mapping::ObjectParameterMap& stored)
        : preset (made)
    {
        parameters.setPreset (preset.get());
        parameters.setObjectParameterMap (stored);
        start ({learnt});
    }

    ~PresetPlayer()
    {
        table.reset();
        preset->clearOptionEditors();
    }

    /** The commands the event sends. */
    std::vector<Sent> run (const midi::MidiEvent& event)
    {
        sent.clear();
        table->processEvent (event, false);
        return std::exchange (sent, {});
    }

    /** The commands sent since the last run or take. */
    std::vector<Sent> take() { return std::exchange (sent, {}); }

    /** The scratch gestures sent since the last call. */
    std::vector<control::ScratchGesture> takeScratches() { return std::exchange (scratches, {}); }

    /** The chip of the circuit's object of that name, or null. */
    template <typename ChipType> ChipType* chip (const juce::String& objectName) const
    {
        const auto object = table->getMapping (0)->getCircuit().getGraph()->findObjectByName (objectName);
        return object == nullptr
                   ? nullptr
                   : dynamic_cast<ChipType*> (static_cast<mapping::Chip*> (object->getEngineObject()));
    }

    /** The control value kind that the preset's target kind names. */
    static int32_t valueKindOf (int targetKind)
    {
        using Kind = control::ControlValue::Kind;
        static const int32_t kinds[] = {Kind::trigger, Kind::integer, Kind::logic,
                                        Kind::normal,  Kind::polar,   Kind::modifier};
        return targetKind >= 0 && targetKind < 6 ? kinds[targetKind] : Kind::trigger;
    }

private:
    void start (const std::vector<midi::MidiEvent>& learnt)
    {
        table = std::make_unique<midi::MidiInputMappings> (&PresetPlayer::record, this, &PresetPlayer::reset);
        control::EventMapping mapping;
        for (const auto& event : learnt)
            mapping.addEvent (control::EventPtr (event.clone()));
        mapping.addCommand (
            control::ControlCommand (KindBoard::address (valueKindOf (preset->getActionKind()))));
        table->addMapping (mapping, -1, parameters);
    }

    static void record (const control::ControlCommand& command, void* self)
    {
        auto& player = *static_cast<PresetPlayer*> (self);
        player.sent.push_back (Sent::of (command.getAction()));
        if (command.getAction().getArgumentRef().isScratch())
            player.scratches.push_back (command.getAction().getArgumentRef().getScratch());
    }

    static void reset (const control::ControlAddress&, void*) {}
};

/** Makes a new preset. */
using PresetMaker = std::function<midi::MidiMappingPreset*()>;

template <typename Preset> PresetMaker maker()
{
    return [] { return new Preset (lube::Id (1)); };
}

/** What a preset is: its name, event and target kinds, number of options (each with an editor, none
    past them), a document that builds whole, and whether it offers Auto MIDI OUT when the target
    reports its state (and never when not). Needs a MidiPlugin. */
struct PresetIdentity
{
    const char* name;
    int input;
    int action;
    int options;
    bool autoMidiOut = false;

    void expectOf (midi::MidiMappingPreset& preset) const
    {
        SCOPED_TRACE (name);
        EXPECT_EQ (preset.getName(), name);
        EXPECT_EQ (preset.getInputKind(), input);
        EXPECT_EQ (preset.getActionKind(), action);
        EXPECT_EQ (preset.getOptionCount(), options);
        EXPECT_FALSE (preset.isEventSequence());
        EXPECT_EQ (mapped::checkCircuitDocument (preset.getDocument(), name), juce::StringArray());
        for (int option = 0; option < options; ++option)
            EXPECT_NE (preset.getOrCreateOptionEditor (option), nullptr);
        EXPECT_EQ (preset.createOptionEditor (options), nullptr);
        preset.setAutoMidiOut (true, true);
        EXPECT_EQ (preset.hasExtraOptionEditor(), autoMidiOut);
        preset.setAutoMidiOut (false, true);
        EXPECT_FALSE (preset.hasExtraOptionEditor());
        preset.clearOptionEditors();
    }
};

/** What the preset saves after its editors were made and the options loaded, and what it saves again
    after fresh editors loaded that. */
struct SavedTwice
{
    mapping::ObjectParameterMap first, again;
};

inline SavedTwice saveLoadSave (midi::MidiMappingPreset* made, const PresetPlayer::Options& options,
                                const mapping::ObjectParameterMap* stored = nullptr)
{
    core::Ref<midi::MidiMappingPreset> preset (made);
    SavedTwice result;
    for (int i = 0; i < preset->getOptionCount(); ++i)
        preset->getOrCreateOptionEditor (i);
    for (const auto& [index, values] : options)
        preset->getOptionEditor (index)->loadValues (values);
    mapping::PresetParameters saved;
    if (stored != nullptr)
    {
        saved.setObjectParameterMap (*stored);
        preset->loadParameters (saved);
        saved.clearObjectParameters();
    }
    preset->saveParameters (saved);
    result.first = saved.getObjectParameterMap();

    preset->clearOptionEditors();
    for (int i = 0; i < preset->getOptionCount(); ++i)
        preset->getOrCreateOptionEditor (i);
    preset->loadParameters (saved);
    mapping::PresetParameters again;
    preset->saveParameters (again);
    result.again = again.getObjectParameterMap();
    preset->clearOptionEditors();
    return result;
}

inline midi::MidiEvent cc (int value, int number = 20)
{
    return midi::MidiEvent (juce::MidiMessage::controllerEvent (1, number, value), midi::MidiEvent::Plain);
}

inline midi::MidiEvent wheel (int position)
{
    return midi::MidiEvent (juce::MidiMessage::pitchWheel (1, position), midi::MidiEvent::Plain);
}

inline midi::MidiEvent press (int velocity = 100)
{
    return midi::MidiEvent (juce::MidiMessage::noteOn (1, 36, juce::uint8 (velocity)),
                            midi::MidiEvent::Plain);
}

inline midi::MidiEvent release()
{
    return midi::MidiEvent (juce::MidiMessage::noteOff (1, 36), midi::MidiEvent::Plain);
}

inline midi::MidiEvent program (int number = 5)
{
    return midi::MidiEvent (juce::MidiMessage::programChange (1, number), midi::MidiEvent::Plain);
}

} // namespace midi_testing
