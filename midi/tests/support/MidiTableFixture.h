/*
 * Builds a small control world in which tests feed MIDI events to a mapping table and read back
 * what its circuits did. MidiWorld joins two boards of controls, the presets and an alias registry
 * to a control centre, and TestMidiSet owns the table and receives its output through two static
 * callbacks. A command coming out of a circuit reaches sink, which logs it and then performs it on
 * the centre. Mappings look their preset up by name in the process-wide registry, so a
 * RegisteredPresets must be alive before map is called.
 */
#pragma once

#include "midi/MidiButtonPresets.h"
#include "midi/MidiFaderKnobPresets.h"
#include "midi/MidiInputMappings.h"
#include "midi/MidiPresetRegistry.h"
#include "midi/MidiTriggerPresets.h"
#include "midi/tests/support/MidiPresetFixtures.h"

#include "program/AliasRegistry.h"

#include "control/ControlCenter.h"
#include "control/ControlInfo.h"
#include "control/Controlled.h"
#include "control/MethodValueControl.h"
#include "control/Modifiers.h"
#include "control/TriggerMethodInputControl.h"

#include <atomic>
#include <string>
#include <vector>

namespace midi_testing
{

// Every event triggers the target.
inline const char* const triggerDocument = R"(<graph plugin="mapped" name="Untitled">
  <objects>
    <object id="1" name="event-0" classname="MidiEventSource"/>
    <object id="2" name="any" classname="MidiEventToTrigger"/>
    <object id="3" name="action-0" classname="ActionTrigger"><port name="action" value="Trigger"/></object>
    <object id="4" name="command" classname="CommandSink"/>
  </objects>
  <flow-connections>
    <connection id="10" source-object-id="1" source-name="output" destination-object-id="2" destination-name="input"/>
    <connection id="11" source-object-id="2" source-name="output" destination-object-id="3" destination-name="input"/>
    <connection id="12" source-object-id="3" source-name="output" destination-object-id="4" destination-name="input"/>
  </flow-connections>
</graph>)";

/** The Session's controls as the tests need them, family 1 device 1: its pad logic control 0x70, a pad
    trigger, two faders and a logic control; then the first pad column's "State". */
class SessionBoard : public control::Controlled
{
public:
    // These ids show up in the text that TestMidiSet::take returns, in decimal, so a command to
    // padLogic starts with "112:". The constructor gives the meter the literal 6, which a new
    // control must avoid too.
    static constexpr uint32_t padLogicId = 0x70, padId = 2, levelId = 3, gainId = 4, holdId = 5;

    SessionBoard()
    {
        using Direction = control::ControlInfo::Direction;
        using Self = SessionBoard;
        setAddress (1, 1, "Session");
        padLogic = addControl (
            new control::LogicMethodValueControl<Self> (this, &Self::getPadLogic, &Self::setPadLogic),
            padLogicId, "PadLogic", "Pad Logic", Direction::inOut);
        // A trigger has no value to read back, so this control gets a single method and no getter.
        pad = addControl (new control::TriggerMethodInputControl<Self> (this, &Self::firePad), padId, "Pad",
                          "Pad", Direction::in);
        level =
            addControl (new control::NormalMethodValueControl<Self> (this, &Self::getLevel, &Self::setLevel),
                        levelId, "Level", "Level", Direction::inOut);
        gain = addControl (new control::NormalMethodValueControl<Self> (this, &Self::getGain, &Self::setGain),
                           gainId, "Gain", "Gain", Direction::inOut);
        hold = addControl (new control::LogicMethodValueControl<Self> (this, &Self::getHold, &Self::setHold),
                           holdId, "Hold", "Hold", Direction::inOut);
        // Uses the same getter and setter as the level control, so a change of levelValue shows in
        // both. What differs is the id, the names and the direction, which is out.
        meter =
            addControl (new control::NormalMethodValueControl<Self> (this, &Self::getLevel, &Self::setLevel),
                        6, "Meter", "Meter", Direction::out);
    }

    bool getPadLogic() const { return padLogicOn; }
    void setPadLogic (bool on) { padLogicOn = on; }
    // Counts instead of setting a flag, so a test can tell one firing from two.
    void firePad() { ++padFired; }
    double getLevel() const { return levelValue; }
    void setLevel (double value) { levelValue = value; }
    double getGain() const { return gainValue; }
    void setGain (double value) { gainValue = value; }
    bool getHold() const { return holdOn; }
    void setHold (bool on) { holdOn = on; }

    // The addresses that addControl returned, kept public so that a test can pass them as the
    // target of a mapping.
    control::ControlAddress padLogic, pad, level, gain, hold, meter;
    bool padLogicOn = false, holdOn = false;
    int padFired = 0;
    double levelValue = 0.0, gainValue = 0.0;
};

// Offers a target in another family than the session's. Its one control has id 1, which no session
// control uses, so the two boards stay distinct in the output of TestMidiSet::take even though
// that shows no family.
class PadColumnBoard : public control::Controlled
{
public:
    PadColumnBoard()
    {
        setAddress (12, 1, "PadColumn1");
        state = addControl (new control::LogicMethodValueControl<PadColumnBoard> (
                                this, &PadColumnBoard::getState, &PadColumnBoard::setState),
                            1, "State", "State", control::ControlInfo::Direction::inOut);
    }

    bool getState() const { return on; }
    void setState (bool value) { on = value; }

    control::ControlAddress state;
    bool on = false;
};

/** The presets the tests map with, registered in the process's registry while the object lives. */
struct RegisteredPresets
{
    // Hands the presets to the registry and keeps no pointer to them. Tests reach them through
    // parameters, by name and not by the ids given here.
    RegisteredPresets()
    {
        auto& registry = midi::MidiPresetRegistry::getInstance();
        registry.add (new midi::HolderButtonPreset (lube::Id (3)));
        registry.add (new midi::DirectNormalButtonPreset (lube::Id (6)));
        registry.add (new midi::DirectIntegerButtonPreset (lube::Id (9)));
        registry.add (new midi::DirectModifierButtonPreset (lube::Id (46)));
        registry.add (new midi::TogglerButtonPreset (lube::Id (4)));
        // Runs triggerDocument as its circuit, in which an event passes through the trigger
        // converter and the action to the command sink.
        registry.add (new TestMidiPreset ("Trigger Button", 2, triggerDocument, {1, 0}));
        registry.add (new midi::DirectFaderKnobPreset (lube::Id (10)));
    }
    // Drops the whole registry, not just the presets added above. Two of these objects must not
    // overlap, since the first to go would take the other's presets with it.
    ~RegisteredPresets() { midi::MidiPresetRegistry::deleteInstance(); }

    // The name must be that of a registered preset, because the result of the lookup goes straight
    // into the parameters. Without values the object parameter map is set to an empty one.
    static mapping::PresetParameters parameters (const juce::String& presetName,
                                                 const mapping::ObjectParameterMap& values = {})
    {
        mapping::PresetParameters p;
        p.setPreset (midi::MidiPresetRegistry::getInstance().findByName (presetName));
        p.setObjectParameterMap (values);
        return p;
    }
};

/** The real centre and alias registry over the Session's controls, the first pad column and the modifier
    "ShiftLogic", with the MIDI chips and the presets. */
struct MidiWorld
{
    // The order of these members matters: they are destroyed from the bottom up, so the centre is
    // gone before the boards registered with it by reference, and the plugin outlives everything
    // else here.
    MidiPlugin plugin;
    RegisteredPresets presets;
    SessionBoard session;
    PadColumnBoard column;
    control::ControlCenter centre;
    torvane_program::AliasRegistry aliases;

    MidiWorld()
    {
        // Chains the column behind the session, so that the root set below leads on to both
        // boards.
        session.setNextControllable (&column);
        centre.registerControllable (session);
        centre.registerControllable (column);
        centre.setRootControllable (&session);
        // The number 1 is the one that shifted sets in its mask; the two must change together.
        centre.defineModifier (1, "ShiftLogic", "Shift Logic", control::ControlValue::Kind::logic);
        aliases.registerControllable (centre);
        centre.setAliasTranslator (&aliases);
    }
};

/** A small input set around the table: every command its circuits produce is logged and performed on the
    centre; every take-over reset is logged. */
struct TestMidiSet
{
    // Held by reference, so the centre must outlive this set.
    control::ControlCenter& centre;
    // Emptied by take, whereas resets keeps growing until the test clears it.
    std::vector<control::ControlCommand> performed;
    std::vector<control::ControlAddress> resets;
    midi::MidiInputMappings table;

    // The table keeps this object's address as the context for both callbacks, so the set must
    // stay where it was built while the table is in use.
    explicit TestMidiSet (control::ControlCenter& c, const juce::CriticalSection* lock = nullptr)
        : centre (c), table (&TestMidiSet::sink, this, &TestMidiSet::reset, lock)
    {
    }

    static void sink (const control::ControlCommand& command, void* self)
    {
        // The counter's old value is 0 when the sink is free. If a second command enters while the
        // first is still being performed, it reads 1 and sets overlapped, which then stays set.
        auto& set = *static_cast<TestMidiSet*> (self);
        if (set.inside.fetch_add (1) != 0)
            set.overlapped = true;
        // Logged before it is performed, so a command that arrives as a result of this one comes
        // after it in the log.
        set.performed.push_back (command);
        set.centre.performCommand (command, control::Modifiers());
        set.inside.fetch_sub (1);
    }

    /** Set when two commands reached the sink at once. */
    std::atomic<bool> overlapped{false};
    std::atomic<int> inside{0};

    static void reset (const control::ControlAddress& address, void* self)
    {
        static_cast<TestMidiSet*> (self)->resets.push_back (address);
    }

    /** Adds a mapping of one event to one control with the preset. */
    int map (const midi::MidiEvent& event, const control::ControlAddress& target, const juce::String& preset,
             const mapping::ObjectParameterMap& values = {})
    {
        // The event is cloned, so the caller may pass a temporary such as noteOn (36).
        control::EventMapping mapping;
        mapping.addEvent (control::EventPtr (event.clone()));
        mapping.addCommand (control::ControlCommand (target));
        return table.addMapping (mapping, -1, RegisteredPresets::parameters (preset, values));
    }

    /** The actions performed since the last call, as "<control id>:<action>" separated by spaces. */
    std::string take()
    {
        juce::StringArray out;
        for (const auto& command : performed)
            out.add (juce::String (command.getAddress().getControlId()) + ":" +
                     command.getAction().toString());
        performed.clear();
        return out.joinIntoString (" ").toStdString();
    }
};

// Channels count from 1. With velocity 0 JUCE treats the message as a note-off, so a real press
// needs at least 1.
inline midi::MidiEvent noteOn (int note, int velocity = 100, int channel = 1)
{
    return midi::MidiEvent (juce::MidiMessage::noteOn (channel, note, juce::uint8 (velocity)),
                            midi::MidiEvent::Plain);
}

inline midi::MidiEvent noteOff (int note, int channel = 1)
{
    return midi::MidiEvent (juce::MidiMessage::noteOff (channel, note), midi::MidiEvent::Plain);
}

inline midi::MidiEvent controller (int number, int value, int channel = 1)
{
    return midi::MidiEvent (juce::MidiMessage::controllerEvent (channel, number, value),
                            midi::MidiEvent::Plain);
}

/** The event stamped with the modifier mask of ShiftLogic on. */
inline midi::MidiEvent shifted (midi::MidiEvent event)
{
    // The event came in by value, so the caller's own copy keeps the modifiers it had.
    control::ModifierMask mask;
    mask.setLogic (1, true);
    event.setModifiers (mask);
    return event;
}

} // namespace midi_testing
