#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace mapping
{

/** The knob of a parameter slider: the toolkit's slider, whose text box shows and reads the value in
    hexadecimal ("0x7F") while the hexadecimal mode is on. Message thread only. */
class CustomSlider : public juce::Slider
{
public:
    /** A decimal slider with the component name. Message thread only. */
    explicit CustomSlider (const juce::String& sliderName);

    /** Switches the text box between hexadecimal ("0x" prefix) and decimal and refreshes it. Message thread
        only. */
    void setHexadecimal (bool shouldBeHexadecimal);

    /** Whether the text box shows hexadecimal. Message thread only. */
    bool isHexadecimal() const noexcept { return hexadecimal; }

    /** In hexadecimal: the prefix, the nearest integer as 32 bits in upper-case digits, the suffix. */
    juce::String getTextFromValue (double value) override;

    /** In hexadecimal: the hexadecimal digits of the text after the prefix, other characters skipped, as
        a signed 32-bit number (more than eight digits wrap); 0 without digits. */
    double getValueFromText (const juce::String& text) override;

    /** The hexadecimal reading on its own, for any text and prefix. Any thread. */
    static double readHexadecimal (const juce::String& text, const juce::String& prefix,
                                   const juce::String& suffix);

    /** The hexadecimal writing on its own. Any thread. */
    static juce::String writeHexadecimal (double value, const juce::String& prefix,
                                          const juce::String& suffix);

private:
    bool hexadecimal = false;
    juce::String prefix;

    JUCE_LEAK_DETECTOR (CustomSlider)
};

} // namespace mapping
