#include "mapping/presets/LogicOptionEditors.h"

namespace mapping
{

namespace
{

    template <typename Widget>
    Widget* makeSlider (const char* name, double minimum, double maximum, double interval, double initial)
    {
        auto* slider = new Widget (name);
        slider->setRange (minimum, maximum, interval);
        slider->setInitialValue (initial);
        return slider;
    }

    // The text of a key, or null when the map lacks it.
    const juce::String* find (const ObjectParameters& values, const char* key)
    {
        const auto found = values.find (key);
        return found == values.end() ? nullptr : &found->second;
    }

} // namespace

AutoRepeatOptionEditor::AutoRepeatOptionEditor()
    : MappingOptionEditor ("AUTO-REPEAT"), toggle (new ParameterToggleButton ("ON/OFF")),
      repeat (makeSlider<ParameterSlider> ("Repeat Time", 1.0, 5000.0, 1.0, 100.0)),
      firstRepeat (makeSlider<ParameterSlider> ("First Repeat Time", 1.0, 5000.0, 1.0, 500.0)),
      acceleration (makeSlider<ParameterSlider> ("Repeat Acceleration", 0.0, 2.0, 0.1, 0.1))
{
    addParameterEditor (toggle, "");
    addParameterEditor (repeat, "Repeat time");
    addParameterEditor (firstRepeat, "First repeat");
    addParameterEditor (acceleration, "Repeat Acceleration");
}

void AutoRepeatOptionEditor::parameterChanged (const ParameterEditor* editor)
{
    if (editor == toggle)
    {
        const bool on = toggle->getToggleState();
        repeat->setEnabled (on);
        firstRepeat->setEnabled (on);
        acceleration->setEnabled (on);
    }

    MappingOptionEditor::parameterChanged (editor);
}

void AutoRepeatOptionEditor::saveValues (ObjectParameters& values)
{
    values.emplace ("Repeat Time", toggle->getToggleState() ? repeat->getValueText() : juce::String ("0"));
    values.emplace ("Start Time", firstRepeat->getValueText());
    values.emplace ("Repeat Acceleration", acceleration->getValueText());
}

void AutoRepeatOptionEditor::loadValues (const ObjectParameters& values)
{
    if (const auto* repeatTime = find (values, "Repeat Time"))
    {
        const bool on = readsAsNonZeroInteger (*repeatTime);
        if (on)
            repeat->setValueText (*repeatTime);

        toggle->setToggleState (on);
        parameterChanged (toggle);
    }

    if (const auto* startTime = find (values, "Start Time"))
        firstRepeat->setValueText (*startTime);

    if (const auto* accelerationText = find (values, "Repeat Acceleration"))
        acceleration->setValueText (*accelerationText);
}

AutoResetOptionEditor::AutoResetOptionEditor()
    : MappingOptionEditor ("AUTO-RESET"),
      slider (makeSlider<ParameterSlider> ("Time Out", 0.0, 5000.0, 1.0, 0.0))
{
    addParameterEditor (slider, "Time Out");
}

void AutoResetOptionEditor::saveValues (ObjectParameters& values)
{
    values.emplace ("TimeOut", slider->getValueText());
}

void AutoResetOptionEditor::loadValues (const ObjectParameters& values)
{
    if (const auto* timeOut = find (values, "TimeOut"))
        slider->setValueText (*timeOut);
}

LogicOptionEditor::LogicOptionEditor (const juce::String& optionTitle, const juce::String& optionKey)
    : MappingOptionEditor (optionTitle), toggle (new ParameterToggleButton ("Enable")), key (optionKey)
{
    addParameterEditor (toggle, "");
}

void LogicOptionEditor::saveValues (ObjectParameters& values)
{
    values.emplace (key, toggle->getValueText());
}

void LogicOptionEditor::loadValues (const ObjectParameters& values)
{
    const auto found = values.find (key);
    if (found != values.end())
        toggle->setValueText (found->second);
}

} // namespace mapping
