/*
 * Creates the option editors of the fader and knob presets and carries their values to and from
 * the named objects of a circuit document. createOptionEditor builds an editor for an option
 * index, and saveParameters and loadParameters use the same indexes to pick the object each option
 * belongs to, so the three must change together. The Inc.-Dec. presets also convert units on the
 * way: their editors show controller values, their "map" object holds normal positions. Their step
 * counts live in two extra editors that exist only once createOptionEditor has run, hence the null
 * tests around them.
 */
#include "midi/MidiFaderKnobPresets.h"
#include "midi/MidiFaderKnobDocuments.h"

#include "mapping/circuit/NumberText.h"
#include "mapping/presets/LogicOptionEditors.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace midi
{

namespace
{
    /** The first two numbers of a range text; a missing one reads as 0. */
    std::pair<double, double> readPair (const juce::String& text)
    {
        // Neighbouring separators yield empty tokens: "64  127" with two spaces splits into "64",
        // "" and "127". The loop skips the empty one, so i counts tokens and n the numbers stored.
        const auto tokens = juce::StringArray::fromTokens (text, " \t\r\n", "");
        double values[2] = {0.0, 0.0};
        for (int i = 0, n = 0; i < tokens.size() && n < 2; ++i)
            if (tokens[i].isNotEmpty())
            {
                double value = 0.0;
                // An unreadable token still takes its place as 0, so the second number never
                // slides into the first.
                values[n++] = mapping::NumberText::readDecimal (tokens[i].toRawUTF8(), value) ? value : 0.0;
            }
        return {values[0], values[1]};
    }

    /** A normal position with nine significant digits, enough for × 127 to round back to its value. */
    juce::String writePosition (double position)
    {
        char text[32];
        // 64 / 127 is written as 0.503937008; times 127 that is 64.00000002, which rounds back to
        // 64.
        std::snprintf (text, sizeof (text), "%.9g", position);
        return text;
    }

    /** Rewrites the controller values of the key's range as normal positions (value / 127). */
    void toPositions (mapping::ObjectParameters& values, const char* key)
    {
        // A key that is absent stays absent; no default range is added.
        if (const auto found = values.find (key); found != values.end())
        {
            const auto [a, b] = readPair (found->second);
            // Fractions are cut before the division, so each position stands for a whole
            // controller value: "64 127" becomes "0.503937008 1".
            found->second =
                writePosition (std::trunc (a) / 127.0) + " " + writePosition (std::trunc (b) / 127.0);
        }
    }

    /** Rewrites the normal positions of the key's range as the nearest controller values (halves to even). */
    void toControllerValues (mapping::ObjectParameters& values, const char* key)
    {
        if (const auto found = values.find (key); found != values.end())
        {
            const auto [a, b] = readPair (found->second);
            // The inverse of toPositions: "0.503937008 1" becomes "64 127" again. A change to the
            // factor 127 has to be made in both functions.
            found->second = juce::String (juce::roundToInt (a * 127.0)) + " " +
                            juce::String (juce::roundToInt (b * 127.0));
        }
    }

    /** The size of the key's range of controller values, both ends counted. */
    int rangeSize (mapping::MappingOptionEditor& editor, const char* key)
    {
        mapping::ObjectParameters values;
        // The range is read through the text the editor would save, so this works for any editor
        // that writes the key.
        editor.saveValues (values);
        const auto [a, b] = readPair (values[key]);
        // The order of the ends doesn't matter: 64 to 127 and 127 to 64 both give 63 + 1 = 64, and
        // a single value such as 5 to 5 gives 1.
        return std::abs (static_cast<int> (b) - static_cast<int> (a)) + 1;
    }
} // namespace

//==============================================================================
DirectFaderKnobPreset::DirectFaderKnobPreset (const lube::Id& presetId)
    : MidiMappingPreset ("Direct Fader/Knob", presetId, MidiFaderKnobDocuments::direct)
{
}

DirectFaderKnobPreset::~DirectFaderKnobPreset()
{
    // CENTER was given this object as its listener. The editors are cleared here because the
    // listener base is already destroyed by the time the destructor of MidiMappingPreset runs.
    clearOptionEditors();
}

mapping::MappingOptionEditor* DirectFaderKnobPreset::createOptionEditor (int index)
{
    switch (index)
    {
    case 0:
        return new mapping::InvertOptionEditor();
    case 1:
    {
        auto* center = new mapping::LogicOptionEditor ("CENTER", "useCenteredCCandPW");
        // Each change of the toggle then reaches optionChanged, which enables or disables
        // CENTER-VALUES.
        center->addListener (this);
        return center;
    }
    case 2:
    {
        auto* values = withValue (new mapping::HexaValue2OptionEditor (
                                      "CENTER-VALUES", "centerCCandPWvalueRange", 0, 16383, 1, false),
                                  "centerCCandPWvalueRange", "64 64");
        // enableCenterValues can't act before this editor exists, so its first enabled state is
        // taken from CENTER here. Without a CENTER editor the cast yields null and the state is
        // left alone.
        if (auto* center = dynamic_cast<mapping::LogicOptionEditor*> (getOptionEditor (1)))
            values->setEnabled (center->getToggle().getToggleState());
        return values;
    }
    case 3:
        return new mapping::TakeOverOptionEditor();
    default:
        return nullptr;
    }
}

void DirectFaderKnobPreset::saveParameters (mapping::PresetParameters& parameters)
{
    storeOptions (*this, parameters, "invert", {0});
    // CENTER and its values are two keys of the one object "dispatch", so both indexes go into a
    // single call.
    storeOptions (*this, parameters, "dispatch", {1, 2});
    storeOptions (*this, parameters, "action-0", {3});
}

void DirectFaderKnobPreset::loadParameters (const mapping::PresetParameters& parameters)
{
    // With no objects at all the editors keep their values; going on would switch option 3 to
    // take-over through the fallback below.
    if (parameters.getObjectCount() == 0)
        return;

    loadOption (*this, 0, parameters.getObjectParameters ("invert"));
    const auto& dispatch = parameters.getObjectParameters ("dispatch");
    loadOption (*this, 2, dispatch);
    loadOption (*this, 1, dispatch);
    // Mappings saved before take-over was an option set their controls with take-over.
    loadOption (*this, 3,
                parameters.hasObjectParameters ("action-0")
                    ? parameters.getObjectParameters ("action-0")
                    : mapping::ObjectParameters{{"action", "SetNormalTakeOver"}});
    // Matches CENTER-VALUES to the toggle just loaded, without relying on the load to notify the
    // listener.
    enableCenterValues();
}

void DirectFaderKnobPreset::optionChanged (const mapping::MappingOptionEditor* editor)
{
    // The null test keeps a null editor from matching an option 1 that has none.
    if (editor != nullptr && editor == getOptionEditor (1))
        enableCenterValues();
}

void DirectFaderKnobPreset::enableCenterValues()
{
    // Does nothing until both editors exist, which lets it be called at any moment after
    // construction.
    auto* center = dynamic_cast<mapping::LogicOptionEditor*> (getOptionEditor (1));
    auto* values = getOptionEditor (2);
    if (center != nullptr && values != nullptr)
        values->setEnabled (center->getToggle().getToggleState());
}

//==============================================================================
RangeFaderKnobPresetBase::RangeFaderKnobPresetBase (const juce::String& presetName, const lube::Id& presetId,
                                                    const juce::String& presetDocument)
    : MidiObjectOptionPreset (presetName, presetId, presetDocument)
{
}

mapping::MappingOptionEditor* RangeFaderKnobPresetBase::createOptionEditor (int index)
{
    if (index == 0)
        return new mapping::InvertOptionEditor();
    return index == 1 ? new mapping::RangeOptionEditor ("ON-RANGE") : nullptr;
}

juce::String RangeFaderKnobPresetBase::objectOfOption (int index) const
{
    // The indexes mirror createOptionEditor: the editor made for an index has its values in the
    // object named here.
    return index == 0 ? "invert" : (index == 1 ? "range" : "");
}

HolderFaderKnobPreset::HolderFaderKnobPreset (const lube::Id& presetId)
    : RangeFaderKnobPresetBase ("Holder Fader/Knob", presetId, MidiFaderKnobDocuments::holder)
{
}

LogicFaderKnobPreset::LogicFaderKnobPreset (const lube::Id& presetId)
    : RangeFaderKnobPresetBase ("Logic Fader/Knob", presetId, MidiFaderKnobDocuments::logic)
{
}

//==============================================================================
IntegerMapFaderKnobPreset::IntegerMapFaderKnobPreset (const lube::Id& presetId)
    : MidiMappingPreset ("Integer Map Fader/Knob", presetId, MidiFaderKnobDocuments::integerMap)
{
}

mapping::MappingOptionEditor* IntegerMapFaderKnobPreset::createOptionEditor (int index)
{
    if (index != 0)
        return nullptr;
    return withValue (
        new mapping::Value2OptionEditor ("Output", "forwardIntegerRange", 0, -100.0, 100.0, 1.0),
        "forwardIntegerRange", "-100 100");
}

void IntegerMapFaderKnobPreset::saveParameters (mapping::PresetParameters& parameters)
{
    auto* output = getOptionEditor (0);
    // Without the editor "map" is left untouched, rather than written with no forward integer
    // range.
    if (output == nullptr)
        return;

    // The forward range covers every position, so the backward ranges are never reached.
    mapping::ObjectParameters values{
        {"backwardNormalRange", "0 0"}, {"backwardIntegerRange", "0 0"}, {"forwardNormalRange", "0 1"}};
    // Adds the Output range to the three fixed ranges, so that "map" is stored with all four keys.
    output->saveValues (values);
    parameters.setObjectParameters ("map", values);
}

void IntegerMapFaderKnobPreset::loadParameters (const mapping::PresetParameters& parameters)
{
    // Only the Output range is read back; the fixed ranges have no editor and are written afresh
    // by each save.
    loadOption (*this, 0, parameters.getObjectParameters ("map"));
}

//==============================================================================
IncDecFaderKnobPresetBase::IncDecFaderKnobPresetBase (const juce::String& presetName,
                                                      const lube::Id& presetId,
                                                      const juce::String& presetDocument, bool normal)
    : MidiMappingPreset (presetName, presetId, presetDocument), normalTarget (normal)
{
}

IncDecFaderKnobPresetBase::~IncDecFaderKnobPresetBase()
{
    // Runs before the two output editors go, since members are destroyed after the destructor's
    // body.
    clearOptionEditors();
}

mapping::MappingOptionEditor* IncDecFaderKnobPresetBase::createOptionEditor (int index)
{
    // Both output editors are made together on the first call, whatever its index, so a test of
    // the backward one answers for both.
    if (backwardOutputEditor == nullptr)
    {
        backwardOutputEditor = std::make_unique<mapping::Value2OptionEditor> (
            "BW Output", "backwardIntegerRange", 0, -100.0, 100.0, 1.0);
        forwardOutputEditor = std::make_unique<mapping::Value2OptionEditor> (
            "FW Output", "forwardIntegerRange", 0, -100.0, 100.0, 1.0);
    }

    switch (index)
    {
    case 0:
        // The defaults split the 128 controller values in half: 64 to 127 backward and 0 to 63
        // forward. Each half has 64 values, giving outputs of -1 to -64 and 1 to 64.
        return withValue (
            new mapping::HexaValue2OptionEditor ("BACKWARD", "backwardNormalRange", 0, 127, 0, false),
            "backwardNormalRange", "64 127");
    case 1:
        return withValue (
            new mapping::HexaValue2OptionEditor ("FORWARD", "forwardNormalRange", 0, 127, 0, false),
            "forwardNormalRange", "0 63");
    case 2:
        // Both kinds of STEP are stored under "factor"; the Normal target takes fractions from
        // 0.01, the Integer target whole numbers from 1.
        if (normalTarget)
            return withValue (new mapping::ValueOptionEditor ("STEP", "factor", 0.01, 100.0, 0.01, 0.01),
                              "factor", "0.01");
        return withValue (new mapping::IntegerValueOptionEditor ("STEP", "factor", 1, 100), "factor", "1");
    case 3:
        return normalTarget ? new mapping::InvertOptionEditor() : nullptr;
    default:
        return nullptr;
    }
}

// Derives the step counts from the sizes of BACKWARD and FORWARD. A FORWARD range of 0 to 127 has
// 128 values and asks for 1 to 128, which the editor cuts to 1 to 100.
void IncDecFaderKnobPresetBase::refreshOutputEditors()
{
    auto* backward = getOptionEditor (0);
    auto* forward = getOptionEditor (1);
    if (backward == nullptr || forward == nullptr || backwardOutputEditor == nullptr)
        return;

    // The output editors keep their range of -100 to 100, cutting longer ranges there.
    forwardOutputEditor->loadValues (
        {{"forwardIntegerRange", "1 " + juce::String (rangeSize (*forward, "forwardNormalRange"))}});
    backwardOutputEditor->loadValues (
        {{"backwardIntegerRange", "-1 " + juce::String (-rangeSize (*backward, "backwardNormalRange"))}});
}

void IncDecFaderKnobPresetBase::saveParameters (mapping::PresetParameters& parameters)
{
    // Must come first: the ranges may have changed since the counts were last set, and "map" would
    // then pair new ranges with old counts.
    refreshOutputEditors();
    auto* backward = getOptionEditor (0);
    auto* forward = getOptionEditor (1);
    if (backward != nullptr && forward != nullptr && backwardOutputEditor != nullptr)
    {
        mapping::ObjectParameters map;
        backward->saveValues (map);
        // Each range is converted exactly once, right after its editor wrote it. A second pass
        // would cut 0.503937008 to 0.
        toPositions (map, "backwardNormalRange");
        backwardOutputEditor->saveValues (map);
        forward->saveValues (map);
        toPositions (map, "forwardNormalRange");
        forwardOutputEditor->saveValues (map);
        parameters.setObjectParameters ("map", map);
    }
    storeOptions (*this, parameters, "step", {2});
    if (normalTarget)
        storeOptions (*this, parameters, "invert", {3});
}

void IncDecFaderKnobPresetBase::loadParameters (const mapping::PresetParameters& parameters)
{
    // Only the Integer preset stops here and keeps its values; otherwise the missing "step" would
    // reset its STEP to 1 below.
    if (!normalTarget && parameters.getObjectCount() == 0)
        return;

    // A copy, since the conversions below rewrite its ranges while the caller's parameters stay in
    // normal positions.
    auto map = parameters.getObjectParameters ("map");
    toControllerValues (map, "backwardNormalRange");
    loadOption (*this, 0, map);
    // The integer ranges are step counts already and are loaded unconverted; the next save derives
    // them anew.
    if (backwardOutputEditor != nullptr)
        backwardOutputEditor->loadValues (map);
    toControllerValues (map, "forwardNormalRange");
    loadOption (*this, 1, map);
    if (forwardOutputEditor != nullptr)
        forwardOutputEditor->loadValues (map);

    // An Integer mapping stored without "step" counts single steps.
    if (!normalTarget && !parameters.hasObjectParameters ("step"))
        loadOption (*this, 2, {{"factor", "1"}});
    else
        loadOption (*this, 2, parameters.getObjectParameters ("step"));
    if (normalTarget)
        loadOption (*this, 3, parameters.getObjectParameters ("invert"));
}

IncDecIntegerFaderKnobPreset::IncDecIntegerFaderKnobPreset (const lube::Id& presetId)
    : IncDecFaderKnobPresetBase ("Inc.-Dec. Integer Fader/Knob", presetId,
                                 MidiFaderKnobDocuments::incDecInteger, false)
{
}

IncDecFaderKnobPreset::IncDecFaderKnobPreset (const lube::Id& presetId)
    : IncDecFaderKnobPresetBase ("Inc.-Dec. Normal Fader/Knob", presetId,
                                 MidiFaderKnobDocuments::incDecNormal, true)
{
}

} // namespace midi
