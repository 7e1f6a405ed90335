#include "mapping/presets/CustomSlider.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace mapping
{

CustomSlider::CustomSlider (const juce::String& sliderName) : juce::Slider (sliderName) {}

void CustomSlider::setHexadecimal (bool shouldBeHexadecimal)
{
    hexadecimal = shouldBeHexadecimal;
    prefix = hexadecimal ? "0x" : "";
    updateText();
}

juce::String CustomSlider::getTextFromValue (double value)
{
    if (!hexadecimal)
        return juce::Slider::getTextFromValue (value);

    return writeHexadecimal (value, prefix, getTextValueSuffix());
}

double CustomSlider::getValueFromText (const juce::String& text)
{
    if (!hexadecimal)
        return juce::Slider::getValueFromText (text);

    return readHexadecimal (text, prefix, getTextValueSuffix());
}

double CustomSlider::readHexadecimal (const juce::String& text, const juce::String& prefix,
                                      const juce::String& suffix)
{
    auto digits = text;
    if (prefix.isNotEmpty() && text.startsWith (prefix))
    {
        digits = text.substring (prefix.length());
        if (suffix.isNotEmpty())
        {
            const auto at = digits.lastIndexOfIgnoreCase (suffix);
            if (at >= 0)
                digits = digits.substring (0, at);
        }
    }

    // Unsigned, so that digits beyond the eighth wrap instead of overflowing.
    uint32_t bits = 0;
    for (auto p = digits.getCharPointer(); !p.isEmpty(); ++p)
    {
        const auto digit = juce::CharacterFunctions::getHexDigitValue (*p);
        if (digit >= 0)
            bits = (bits << 4) | static_cast<uint32_t> (digit);
    }

    return static_cast<double> (static_cast<int32_t> (bits));
}

juce::String CustomSlider::writeHexadecimal (double value, const juce::String& prefix,
                                             const juce::String& suffix)
{
    // Values beyond 64 bits (and NaN) write as 0 rather than overflowing the conversion.
    const auto rounded = std::nearbyint (value); // halves to the even neighbour
    const auto whole =
        std::isfinite (rounded) && std::abs (rounded) < 9.0e18 ? static_cast<int64_t> (rounded) : 0;
    const auto bits = static_cast<uint32_t> (static_cast<uint64_t> (whole));
    return prefix + juce::String::toHexString (static_cast<juce::int64> (bits)).toUpperCase() + suffix;
}

} // namespace mapping
