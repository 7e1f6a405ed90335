/*
 * Turns style text into colours in two layers. parseColourExpression strips wrappers such as
 * "darker(" from the outside in, noting each with its amount, hands what is left to parseColour,
 * then applies the noted adjustments from the innermost outwards. parseColour tells the notations
 * apart by their shape and passes "#" and "rgb" texts to two helpers. Text that fits no notation
 * and names no known colour ends as opaque white, without an error.
 */
#include "skin/style/LayoutColor.h"

#include "skin/style/LayoutInt.h"

#include <cmath>
#include <string>
#include <string_view>

namespace maquillage
{
namespace
{
    // Gives 0 to 15, or -1 for any other character, which parseHash uses as its stop sign.
    int hexValue (juce::juce_wchar character)
    {
        return juce::CharacterFunctions::getHexDigitValue (character);
    }

    juce::Colour parseHash (const juce::String& text)
    {
        juce::Array<int> digits;

        // Reading stops at the first character that is no hexadecimal digit, or after six digits,
        // so "#12zz" counts as "#12".
        for (int i = 1; i < text.length() && digits.size() < 6 && hexValue (text[i]) >= 0; ++i)
            digits.add (hexValue (text[i]));

        if (digits.isEmpty())
            return juce::Colours::black;

        juce::uint8 parts[3] = {0, 0, 0};

        if (digits.size() <= 3)
        {
            // One digit per component: 17 is 0x11, which doubles the digit, so "#f80" gives 255,
            // 136, 0. Components without a digit stay 0, so "#f" is pure red.
            for (int i = 0; i < digits.size(); ++i)
                parts[i] = (juce::uint8) (digits[i] * 17);
        }
        else
        {
            // Even positions fill the high four bits and odd ones the low four. An odd count
            // leaves the last low half at 0: "#12345" gives 0x12, 0x34, 0x50.
            for (int i = 0; i < digits.size(); ++i)
                parts[i / 2] = (juce::uint8) (parts[i / 2] | (digits[i] << (i % 2 == 0 ? 4 : 0)));
        }

        return juce::Colour (parts[0], parts[1], parts[2]);
    }

    juce::Colour parseRgb (const juce::String& text)
    {
        const auto open = text.indexOfChar ('(');
        const auto close = text.indexOfChar (open, ')');
        juce::StringArray parts;
        parts.addTokens (text.substring (open + 1, close), ",", {});
        parts.trim();
        parts.removeEmptyStrings();
        // The first component alone decides how all three are read. With nothing between the
        // brackets parts[0] is an empty string, and the result is black.
        const bool percent = parts[0].containsChar ('%');
        juce::uint8 components[3] = {0, 0, 0};

        for (int i = 0; i < 3 && i < parts.size(); ++i)
        {
            // Percentages scale by 2.55 and round halves to even (the default rounding mode); 255 / 100 keeps
            // 50% at 127.5 exactly, where 2.55 as a double would give 127.
            const auto number = percent ? (int)std::nearbyint (parts[i].getDoubleValue() * 255.0 / 100.0)
                                        : readStyleInteger (parts[i]);
            // Keeps the low eight bits, so 300 becomes 44, not 255.
            components[i] = (juce::uint8) (number & 0xff);
        }

        return juce::Colour (components[0], components[1], components[2]);
    }
} // namespace

juce::Colour parseColour (const juce::String& text)
{
    if (text.containsOnly ("0123456789ABCDEFabcdefxX"))
    {
        const auto length = text.length();

        if (length == 8 || (length == 10 && text.startsWith ("0x")))
            return juce::Colour::fromString (length == 10 ? text.substring (2) : text);

        if (length == 6)
            return juce::Colour::fromString ("ff" + text);
    }

    if (text.startsWithChar ('#'))
        return parseHash (text);

    // indexOfChar gives -1 when a bracket is missing, so both are known to be present before
    // parseRgb cuts between them.
    if (text.startsWith ("rgb") && text.indexOfChar ('(') >= 3 &&
        text.indexOfChar (text.indexOfChar ('('), ')') > 0)
        return parseRgb (text);

    return juce::Colours::findColourForName (text.trim(), juce::Colours::white);
}

juce::Colour parseColourExpression (const juce::String& text)
{
    // The position in this list is the function number kept in a Step and tested by the switch
    // below, so the two must change together.
    static const char* const openers[] = {"darker(",
                                          "brighter(",
                                          "contrasting(",
                                          "withHue(",
                                          "withSaturation(",
                                          "withBrightness(",
                                          "withRotatedHue(",
                                          "withMultipliedSaturation(",
                                          "withMultipliedBrightness("};

    struct Step
    {
        int function;
        float amount;
    };

    // A style's colour is short: a longer or deeper text is malformed, and so opaque white as any other.
    if (text.length() > kMaxColourExpressionLength)
        return juce::Colours::white;

    // Each level narrows a window of the text's bytes (the delimiters are ASCII), so that nothing is copied
    // per level.
    const auto bytes = text.toStdString();
    const std::string_view whole (bytes);
    const auto isSpace = [] (char c) { return c == ' ' || (c >= 9 && c <= 13); };
    size_t begin = 0, end = whole.size();
    juce::Array<Step> steps;

    for (bool unwrapped = true; unwrapped;)
    {
        unwrapped = false;

        for (int f = 0; f < (int)std::size (openers); ++f)
        {
            const std::string_view opener (openers[f]);

            if (whole.substr (begin, end - begin).substr (0, opener.size()) != opener)
                continue;

            // steps holds the wrappers already taken off, so a 33rd one gives up here.
            if (steps.size() == kMaxColourNesting)
                return juce::Colours::white;

            begin += opener.size();
            const auto inner = whole.substr (begin, end - begin);

            // The last bracket in the window closes the outermost wrapper; earlier ones belong to
            // the inner text. Without a bracket the window keeps its end.
            if (const auto close = inner.rfind (')'); close != std::string_view::npos)
                end = begin + close;

            // The last comma sets off the amount, since earlier ones may belong to the colour:
            // "darker(rgb(1, 2, 3), 0.2)" splits into "rgb(1, 2, 3)" and 0.2. Without a comma the
            // same text serves as colour and amount, so "darker(red)" darkens by 0.
            const auto comma = whole.substr (begin, end - begin).rfind (',');
            auto amount = juce::String::fromUTF8 (whole.data() + begin, (int)(end - begin));

            if (comma != std::string_view::npos)
            {
                // Has to be read before end moves back to the comma.
                amount =
                    juce::String::fromUTF8 (whole.data() + begin + comma + 1, (int)(end - begin - comma - 1))
                        .trim();
                end = begin + comma;

                while (begin < end && isSpace (whole[begin]))
                    ++begin;

                while (end > begin && isSpace (whole[end - 1]))
                    --end;
            }

            steps.add ({f, amount.getFloatValue()});
            unwrapped = true;
            break;
        }
    }

    const auto rest = juce::String::fromUTF8 (whole.data() + begin, (int)(end - begin));
    auto colour = parseColour (rest);

    // "darker(brighter(red, 0.5), 0.2)" was noted as darker 0.2, then brighter 0.5. Walking
    // backwards brightens red first and darkens the result, as nested calls would.
    for (int i = steps.size(); --i >= 0;)
    {
        const auto amount = steps[i].amount;

        switch (steps[i].function)
        {
        case 0:
            colour = colour.darker (amount);
            break;
        case 1:
            colour = colour.brighter (amount);
            break;
        case 2:
            colour = colour.contrasting (amount);
            break;
        case 3:
            colour = colour.withHue (amount);
            break;
        case 4:
            colour = colour.withSaturation (amount);
            break;
        case 5:
            colour = colour.withBrightness (amount);
            break;
        case 6:
            colour = colour.withRotatedHue (amount);
            break;
        case 7:
            colour = colour.withMultipliedSaturation (amount);
            break;
        default:
            colour = colour.withMultipliedBrightness (amount);
            break;
        }
    }

    return colour;
}

} // namespace maquillage
