#pragma once

#include "mapping/presets/MappingOptionEditor.h"
#include "mapping/presets/ParameterSliderBase.h"
#include "mapping/presets/ParameterToggleButton.h"

#include "foundation/vice/OwnedPopupMenu.h"

#include <cstdint>

namespace mapping
{

/** A range of percentages, saved as the fractions "range begin" and "range end" (knob × 0.01). The begin
    may lie above the end. Message thread only. */
class RangeOptionEditor : public MappingOptionEditor
{
public:
    explicit RangeOptionEditor (const juce::String& optionTitle);

    void saveValues (ObjectParameters& values) override;
    void loadValues (const ObjectParameters& values) override;

    ParameterSlider& getBeginSlider() noexcept { return *begin; }
    ParameterSlider& getEndSlider() noexcept { return *end; }

private:
    ParameterSlider* begin;
    ParameterSlider* end;

    JUCE_LEAK_DETECTOR (RangeOptionEditor)
};

/** The take-over behaviour of a control, saved as the "action" "SetNormalTakeOver" (on, the start) or
    "SetNormal". Loading sends nothing. Message thread only. */
class TakeOverOptionEditor : public MappingOptionEditor
{
public:
    TakeOverOptionEditor();

    void saveValues (ObjectParameters& values) override;
    void loadValues (const ObjectParameters& values) override;

    ParameterToggleButton& getToggle() noexcept { return *toggle; }

private:
    ParameterToggleButton* toggle;

    JUCE_LEAK_DETECTOR (TakeOverOptionEditor)
};

/** One number on a knob that starts at 1 (limited to the range), saved under a key as knob × factor.
    Message thread only. */
class ValueOptionEditor : public MappingOptionEditor
{
public:
    ValueOptionEditor (const juce::String& optionTitle, const juce::String& optionKey, double minimum,
                       double maximum, double interval, double valueFactor);

    void saveValues (ObjectParameters& values) override;
    void loadValues (const ObjectParameters& values) override;

    ParameterSlider& getSlider() noexcept { return *slider; }

private:
    ParameterSlider* slider;
    juce::String key;
    double factor;

    JUCE_LEAK_DETECTOR (ValueOptionEditor)
};

/** A normal value as a percentage: "VALUE", key "normal", 0..100 saved × 0.01. Message thread only. */
class NormalValueOptionEditor : public ValueOptionEditor
{
public:
    NormalValueOptionEditor() : ValueOptionEditor ("VALUE", "normal", 0.0, 100.0, 1.0, 0.01) {}

private:
    JUCE_LEAK_DETECTOR (NormalValueOptionEditor)
};

/** A whole selector number between two unsigned bounds. Message thread only. */
class SelectorValueOptionEditor : public ValueOptionEditor
{
public:
    SelectorValueOptionEditor (const juce::String& optionTitle, const juce::String& optionKey,
                               uint32_t lowest, uint32_t highest)
        : ValueOptionEditor (optionTitle, optionKey, lowest, highest, 1.0, 1.0)
    {
    }

private:
    JUCE_LEAK_DETECTOR (SelectorValueOptionEditor)
};

/** A whole number between two signed bounds. Message thread only. */
class IntegerValueOptionEditor : public ValueOptionEditor
{
public:
    IntegerValueOptionEditor (const juce::String& optionTitle, const juce::String& optionKey, int32_t lowest,
                              int32_t highest)
        : ValueOptionEditor (optionTitle, optionKey, lowest, highest, 1.0, 1.0)
    {
    }

private:
    JUCE_LEAK_DETECTOR (IntegerValueOptionEditor)
};

/** Two numbers over one range, saved under a key as "first second". Order mode 1 keeps the first not
    above the second, 2 not below, any other mode constrains nothing: after every change the knobs' ranges
    narrow so that they cannot cross, and a knob moved across the other is set back or pulls the other
    along. Message thread only. */
class Value2OptionEditorBase : public MappingOptionEditor
{
public:
    /** Tells the listeners, then applies the order constraint. Message thread only. */
    void parameterChanged (const ParameterEditor* editor) override;

    void saveValues (ObjectParameters& values) override;
    void loadValues (const ObjectParameters& values) override;

    ParameterSliderBase& getFirstSlider() noexcept { return *first; }
    ParameterSliderBase& getSecondSlider() noexcept { return *second; }

protected:
    Value2OptionEditorBase (const juce::String& optionTitle, const juce::String& optionKey, int32_t mode,
                            double lowest, double highest, double step);

    /** Takes the two knobs, gives them the full range and the bounds as initial values, and adds their
        rows. Message thread only. */
    void addSliders (ParameterSliderBase* firstSlider, ParameterSliderBase* secondSlider);

    ParameterSliderBase* first = nullptr;
    ParameterSliderBase* second = nullptr;

private:
    juce::String key;
    int32_t orderMode;
    double minimum;
    double maximum;
    double interval;

    void constrainValues();

    JUCE_LEAK_DETECTOR (Value2OptionEditorBase)
};

/** Two decimal knobs. Message thread only. */
class Value2OptionEditor : public Value2OptionEditorBase
{
public:
    Value2OptionEditor (const juce::String& optionTitle, const juce::String& optionKey, int32_t mode,
                        double lowest, double highest, double step);

private:
    JUCE_LEAK_DETECTOR (Value2OptionEditor)
};

/** Two whole-number knobs shown in hexadecimal; a pop-up click on the editor, when allowed, offers the
    "Hexadecimal" toggle of both. Message thread only. */
class HexaValue2OptionEditor : public Value2OptionEditorBase
{
public:
    HexaValue2OptionEditor (const juce::String& optionTitle, const juce::String& optionKey, int32_t lowest,
                            int32_t highest, int32_t mode, bool allowMenu);

    /** Whether both knobs show hexadecimal. Message thread only. */
    bool isHexadecimal() const noexcept { return hexadecimal; }

    /** A pop-up click shows the "Hexadecimal" menu, when allowed and enabled, and returns at once; the
        choice toggles the knobs when the menu closes, and nothing when the editor went first (the menu goes
        with it). Message thread only. */
    void mouseDown (const juce::MouseEvent& event) override;

private:
    bool hexadecimal = true;
    bool menuAllowed;
    vice::OwnedPopupMenu menu;

    JUCE_LEAK_DETECTOR (HexaValue2OptionEditor)
};

} // namespace mapping
