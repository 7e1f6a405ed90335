#pragma once

#include "mapping/presets/MappingOptionEditor.h"
#include "mapping/presets/ParameterSliderBase.h"
#include "mapping/presets/ParameterToggleButton.h"

namespace mapping
{

/** The auto-repeat option of a held control: an on/off toggle and the repeat time, first repeat time and
    repeat acceleration of a metronome, saved as "Repeat Time" ("0" while off), "Start Time" and "Repeat
    Acceleration". The sliders are enabled while the toggle is on, from the toggle's first change on.
    Message thread only. */
class AutoRepeatOptionEditor : public MappingOptionEditor
{
public:
    AutoRepeatOptionEditor();

    /** Enables the sliders after the toggle, then tells the listeners. Message thread only. */
    void parameterChanged (const ParameterEditor* editor) override;

    void saveValues (ObjectParameters& values) override;
    void loadValues (const ObjectParameters& values) override;

    ParameterToggleButton& getToggle() noexcept { return *toggle; }
    ParameterSlider& getRepeatSlider() noexcept { return *repeat; }
    ParameterSlider& getFirstRepeatSlider() noexcept { return *firstRepeat; }
    ParameterSlider& getAccelerationSlider() noexcept { return *acceleration; }

private:
    ParameterToggleButton* toggle;
    ParameterSlider* repeat;
    ParameterSlider* firstRepeat;
    ParameterSlider* acceleration;

    JUCE_LEAK_DETECTOR (AutoRepeatOptionEditor)
};

/** The auto-reset option: the time-out of a countdown, saved as "TimeOut". Message thread only. */
class AutoResetOptionEditor : public MappingOptionEditor
{
public:
    AutoResetOptionEditor();

    void saveValues (ObjectParameters& values) override;
    void loadValues (const ObjectParameters& values) override;

    ParameterSlider& getSlider() noexcept { return *slider; }

private:
    ParameterSlider* slider;

    JUCE_LEAK_DETECTOR (AutoResetOptionEditor)
};

/** An on/off option saved as "on" or "off" under a key. Loading sends nothing. Message thread only. */
class LogicOptionEditor : public MappingOptionEditor
{
public:
    LogicOptionEditor (const juce::String& optionTitle, const juce::String& optionKey);

    void saveValues (ObjectParameters& values) override;
    void loadValues (const ObjectParameters& values) override;

    ParameterToggleButton& getToggle() noexcept { return *toggle; }

private:
    ParameterToggleButton* toggle;
    juce::String key;

    JUCE_LEAK_DETECTOR (LogicOptionEditor)
};

/** The "INVERT" option, under the key "on". Message thread only. */
class InvertOptionEditor : public LogicOptionEditor
{
public:
    InvertOptionEditor() : LogicOptionEditor ("INVERT", "on") {}

private:
    JUCE_LEAK_DETECTOR (InvertOptionEditor)
};

/** The "ON-THE-EDGE" option, under the key "on". Message thread only. */
class OnTheEdgeOptionEditor : public LogicOptionEditor
{
public:
    OnTheEdgeOptionEditor() : LogicOptionEditor ("ON-THE-EDGE", "on") {}

private:
    JUCE_LEAK_DETECTOR (OnTheEdgeOptionEditor)
};

} // namespace mapping
