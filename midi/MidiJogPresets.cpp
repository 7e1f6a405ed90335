/*
 * Ties the knobs and switches of the jog presets to the parameters of two circuit objects, a jog
 * handler and a stop timer. A constructor passes a circuit document and a Shape to the base, which
 * makes option editors by index, saves their values into the two objects and loads them back. For
 * wheels that count ticks, two editors outside the option list carry tick ranges computed from the
 * value ranges. Editors are made one at a time, so code that links two of them allows for either
 * being absent.
 */
#include "midi/MidiJogPresets.h"
#include "midi/MidiJogDocuments.h"
#include "midi/MidiObjectOptionPreset.h"

#include "mapping/presets/LogicOptionEditors.h"

#include <cstdlib>

namespace midi
{

namespace
{
    using Option = JogPresetBase::Option;

    // Both object names must equal the name attributes in the circuit documents, since saved
    // parameters are filed under them.
    constexpr const char* jogObject = "jog";
    constexpr const char* stopTimerObject = "stop timer";
    constexpr const char* pitchBendKey = "Pitch Bend when No Touch";

    /** The two numbers of an editor's saved range. */
    std::pair<int, int> rangeOf (mapping::MappingOptionEditor& editor, const char* key)
    {
        mapping::ObjectParameters values;
        editor.saveValues (values);
        const auto& text = values[key];
        // Splits at the first blank and reads decimal numbers: "65 127" gives {65, 127}. Without a
        // blank the first number is 0 and the second comes from the whole text.
        const auto blank = text.indexOfChar (' ');
        return {text.substring (0, blank).getIntValue(), text.substring (blank + 1).getIntValue()};
    }

    // Judges the switch by its saved text: exactly "on" counts as on, so a missing key or "false"
    // reads as off.
    bool isOn (mapping::MappingOptionEditor& editor, const char* key)
    {
        mapping::ObjectParameters values;
        editor.saveValues (values);
        return values[key] == "on";
    }

    // A position in this list is the option's index, so reordering it changes which editor an
    // index yields.
    const std::vector<Option> tickOptions{Option::backward, Option::forward, Option::ticksPerTurn,
                                          Option::sensitivity, Option::stopTimer};
    const std::vector<Option> touchTickOptions{Option::backward,    Option::forward,   Option::ticksPerTurn,
                                               Option::sensitivity, Option::stopTimer, Option::noTouchBend,
                                               Option::freeSpin};
} // namespace

JogPresetBase::JogPresetBase (const juce::String& presetName, const lube::Id& presetId,
                              const juce::String& presetDocument, Shape shape)
    : MidiMappingPreset (presetName, presetId, presetDocument), events (std::move (shape.events)),
      options (std::move (shape.options)), ticks (shape.ticks), touch (shape.touch)
{
}

JogPresetBase::~JogPresetBase()
{
    // The free spin editor has this preset as its listener, so the editors go here, while the
    // listener part and the members still exist; both are gone when the MidiMappingPreset
    // destructor runs.
    clearOptionEditors();
}

bool JogPresetBase::acceptsControlType (const juce::String& typeName) const
{
    return typeName == "ScratchJog" || typeName == "CdJog" || typeName == "ComboJog";
}

juce::String JogPresetBase::getEventName (int index) const
{
    return index >= 0 && index < events.size() ? events[index] : juce::String();
}

// Null means either that the preset does not list the option or that its editor has not been made
// yet, so callers must test for it.
mapping::MappingOptionEditor* JogPresetBase::editorOf (Option option) const
{
    for (size_t i = 0; i < options.size(); ++i)
        if (options[i] == option)
            return getOptionEditor (static_cast<int> (i));
    return nullptr;
}

mapping::MappingOptionEditor* JogPresetBase::createOptionEditor (int index)
{
    if (index < 0 || index >= getOptionCount())
        return nullptr;

    // Both hidden editors come with the first option editor, whichever that is, so a test of
    // backwardTicks elsewhere stands for both.
    if (ticks && backwardTicks == nullptr)
    {
        backwardTicks = std::make_unique<mapping::Value2OptionEditor> (
            "BW TICKS", "Backward Tick Increment Range", 0, -127.0, 0.0, 1.0);
        forwardTicks = std::make_unique<mapping::Value2OptionEditor> (
            "FW TICKS", "Forward Tick Increment Range", 0, 0.0, 127.0, 1.0);
    }
    return makeEditor (options[static_cast<size_t> (index)]);
}

mapping::MappingOptionEditor* JogPresetBase::makeEditor (Option option)
{
    switch (option)
    {
    case Option::backward:
        return new mapping::HexaValue2OptionEditor ("BACKWARD", "Backward Value Range", 0, 16383, 0, true);
    case Option::forward:
        return new mapping::HexaValue2OptionEditor ("FORWARD", "Forward Value Range", 0, 16383, 0, true);
    case Option::ticksPerTurn:
        return withValue (
            new mapping::ValueOptionEditor ("TICKS / TURN", "Ticks Per Turn", 1.0, 5000.0, 1.0, 1.0),
            "Ticks Per Turn", "300");
    case Option::sensitivity:
        return new mapping::ValueOptionEditor ("SENSITIVITY", "Sensitivity", 0.1, 10.0, 0.1, 1.0);
    case Option::msPerTick:
        return withValue (
            new mapping::ValueOptionEditor ("MS / TICK", "Ms Per Tick", 0.001, 100.0, 0.001, 1.0),
            "Ms Per Tick", "1");
    case Option::stopTimer:
    {
        auto* editor =
            withValue (new mapping::ValueOptionEditor ("STOP TIMER", "Repeat Time", 1.0, 500.0, 1.0, 1.0),
                       "Repeat Time", "100");
        // If the free spin editor was made first, it decides the enabled state now; otherwise the
        // freeSpin case does so later. The new editor is passed directly because editorOf cannot
        // find it before this call has returned it.
        if (touch)
            if (auto* freeSpin = editorOf (Option::freeSpin))
                enableStopTimer (freeSpin, editor);
        return editor;
    }
    case Option::noTouchBend:
        return new mapping::LogicOptionEditor ("NO TOUCH = BEND", pitchBendKey);
    case Option::freeSpin:
    {
        auto* editor = new mapping::LogicOptionEditor ("FREE SPIN?", "Move till Stop");
        editor->addListener (this);
        // Settles a stop timer editor made earlier. No test of touch is needed, as only the touch
        // presets list this option.
        if (auto* stopTimer = editorOf (Option::stopTimer))
            enableStopTimer (editor, stopTimer);
        return editor;
    }
    }
    return nullptr;
}

void JogPresetBase::enableStopTimer (mapping::MappingOptionEditor* freeSpin,
                                     mapping::MappingOptionEditor* stopTimer)
{
    // Changes the enabled state alone: saveParameters still asks a disabled stop timer for its
    // values.
    stopTimer->setEnabled (isOn (*freeSpin, "Move till Stop"));
}

void JogPresetBase::optionChanged (const mapping::MappingOptionEditor* editor)
{
    // Changes of other editors are ignored. If the stop timer editor does not exist yet,
    // makeEditor sets its state when it is made.
    auto* freeSpin = editorOf (Option::freeSpin);
    if (touch && freeSpin != nullptr && editor == freeSpin)
        if (auto* stopTimer = editorOf (Option::stopTimer))
            enableStopTimer (freeSpin, stopTimer);
}

// Recomputes the hidden ranges from the visible ones. Forward "65 127" gives "1 63", as 127 - 65 +
// 1 is 63; backward "0 63" gives "-1 -64". The absolute difference makes a reversed range count
// the same. Where a visible editor is missing, its hidden range stays as it was.
void JogPresetBase::deriveTickRanges()
{
    auto* forward = editorOf (Option::forward);
    auto* backward = editorOf (Option::backward);
    if (!ticks || backwardTicks == nullptr)
        return;

    // Every value step counts one tick: a range's first value gives 1 (or -1), its other end the span + 1.
    // The hidden knobs hold an end beyond their range at their limit.
    if (forward != nullptr)
    {
        const auto [f1, f2] = rangeOf (*forward, "Forward Value Range");
        forwardTicks->loadValues (
            {{"Forward Tick Increment Range", "1 " + juce::String (std::abs (f2 - f1) + 1)}});
    }
    if (backward != nullptr)
    {
        const auto [b1, b2] = rangeOf (*backward, "Backward Value Range");
        backwardTicks->loadValues (
            {{"Backward Tick Increment Range", "-1 " + juce::String (-(std::abs (b2 - b1) + 1))}});
    }
}

void JogPresetBase::saveParameters (mapping::PresetParameters& parameters)
{
    // Must come first, so that the tick ranges saved below match the current value ranges.
    deriveTickRanges();

    mapping::ObjectParameters jog, stopTimer;
    // The stop timer's value belongs to another circuit object and is collected apart. An editor
    // that was never made adds no key.
    for (size_t i = 0; i < options.size(); ++i)
        if (auto* editor = getOptionEditor (static_cast<int> (i)))
            editor->saveValues (options[i] == Option::stopTimer ? stopTimer : jog);
    if (backwardTicks != nullptr)
    {
        backwardTicks->saveValues (jog);
        forwardTicks->saveValues (jog);
    }

    // Fixed values are set after the editors have saved, so they win over an equal key from an
    // editor.
    jog["Has Null Value"] = "off";
    jog["Built-in Period"] = "0";
    if (ticks)
        jog["Ms Per Turn"] = "1800";
    // Without a touch sensor there is no free spin switch to supply this key, so it is fixed to
    // "on"; a touch preset saves the switch's own value.
    if (!touch)
        jog["Move till Stop"] = "on";

    parameters.setObjectParameters (jogObject, jog);
    // With no stop timer editor there is nothing to save, and no empty entry is set for that
    // object.
    if (!stopTimer.empty())
        parameters.setObjectParameters (stopTimerObject, stopTimer);
}

void JogPresetBase::loadParameters (const mapping::PresetParameters& parameters)
{
    if (parameters.hasObjectParameters (jogObject))
    {
        const auto& jog = parameters.getObjectParameters (jogObject);
        // Two options are held back: the stop timer reads from its own object, and the bend switch
        // needs a fallback for a missing key.
        for (size_t i = 0; i < options.size(); ++i)
            if (options[i] != Option::stopTimer && options[i] != Option::noTouchBend)
                loadOption (*this, static_cast<int> (i), jog);
        if (backwardTicks != nullptr)
        {
            backwardTicks->loadValues (jog);
            forwardTicks->loadValues (jog);
        }
        // If the key is absent, the editor is handed an explicit "false" instead of a map that
        // says nothing about it.
        if (auto* noTouchBend = editorOf (Option::noTouchBend))
            noTouchBend->loadValues (
                jog.count (pitchBendKey) != 0 ? jog : mapping::ObjectParameters{{pitchBendKey, "false"}});
    }
    if (parameters.hasObjectParameters (stopTimerObject))
        if (auto* stopTimer = editorOf (Option::stopTimer))
            stopTimer->loadValues (parameters.getObjectParameters (stopTimerObject));

    // Runs after both editors are loaded, so the enabled state follows the loaded switch whether
    // or not loading reports a change.
    if (touch)
        if (auto* freeSpin = editorOf (Option::freeSpin))
            if (auto* stopTimer = editorOf (Option::stopTimer))
                enableStopTimer (freeSpin, stopTimer);
    // Overwrites the tick ranges loaded above wherever the matching value range editor exists; a
    // loaded tick range survives only without one.
    deriveTickRanges();
}

//==============================================================================
TickJogPreset::TickJogPreset (const lube::Id& presetId)
    : JogPresetBase ("Basic", presetId, MidiJogDocuments::basic(), {{"Move"}, tickOptions, true, false})
{
}

// The event names stand in the order of the document's event numbers: event-0 feeds "Midi Forward"
// and event-1 "Midi Backward". Swapping the names would label the directions wrongly.
Tick2EventsJogPreset::Tick2EventsJogPreset (const lube::Id& presetId)
    : JogPresetBase ("Bidirectional", presetId, MidiJogDocuments::bidirectional(),
                     {{"Move Forward", "Move Backward"}, tickOptions, true, false})
{
}

// With ticks false, no hidden editors are made and the tick range steps of saving and loading are
// skipped.
PositionJogPreset::PositionJogPreset (const lube::Id& presetId)
    : JogPresetBase (
          "Position", presetId, MidiJogDocuments::position(),
          {{"Position"}, {Option::msPerTick, Option::sensitivity, Option::stopTimer}, false, false})
{
}

// "Touch" comes first because the document numbers the sensor event-0 and the movement event-1.
TouchTickJogPreset::TouchTickJogPreset (const lube::Id& presetId)
    : TouchTickJogPreset ("Touch", presetId, MidiJogDocuments::touch(),
                          {{"Touch", "Move"}, touchTickOptions, true, true})
{
}

TouchTickJogPreset::TouchTickJogPreset (const juce::String& presetName, const lube::Id& presetId,
                                        const juce::String& presetDocument, Shape shape)
    : JogPresetBase (presetName, presetId, presetDocument, std::move (shape))
{
}

TouchTickWithAlternateEventJogPreset::TouchTickWithAlternateEventJogPreset (const lube::Id& presetId)
    : TouchTickJogPreset ("Touch Alt.", presetId, MidiJogDocuments::touchAlt(),
                          {{"Touch", "Move", "Move alt."}, touchTickOptions, true, true})
{
}

// Lists free spin before the stop timer, the reverse of touchTickOptions; makeEditor links the two
// in either order.
TouchTick2EventsJogPreset::TouchTick2EventsJogPreset (const lube::Id& presetId)
    : JogPresetBase ("Bidirectional Touch", presetId, MidiJogDocuments::bidirectionalTouch(),
                     {{"Touch", "Move Forward", "Move Backward"},
                      {Option::backward, Option::forward, Option::ticksPerTurn, Option::sensitivity,
                       Option::freeSpin, Option::stopTimer, Option::noTouchBend},
                      true,
                      true})
{
}

TouchPositionJogPreset::TouchPositionJogPreset (const lube::Id& presetId)
    : JogPresetBase (
          "Touch Position", presetId, MidiJogDocuments::touchPosition(),
          {{"Touch", "Position"},
           {Option::msPerTick, Option::sensitivity, Option::freeSpin, Option::stopTimer, Option::noTouchBend},
           false,
           true})
{
}

} // namespace midi
