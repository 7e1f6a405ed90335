/*
 * Gives single-line text values their behaviour, from normalising and ordering to drawing,
 * searching and reading back from tokens. Operations that read a value fetch its text through
 * textOf, so data without text acts as an empty string and the capability queries can answer true
 * without looking at the data. Derived types vary the result by overriding the normalisation or
 * compareTexts, to which compare delegates.
 */
#include "foundation/lube/StringType.h"

#include "foundation/lube/StringTypeEditor.h"

#include <typeinfo>

#include "foundation/lube/Style.h"
#include "foundation/lube/TextSearchMatching.h"
#include "foundation/lube/TokenStream.h"
#include "foundation/lube/ValueScanner.h"

namespace lube
{

const StringType& StringType::getInstance()
{
    // Never deleted, so the address stays valid through static destruction; the editor's
    // acceptsValue recognises the type by that address.
    static const auto* const instance = new StringType();
    return *instance;
}

juce::String StringType::normalise (const juce::String& text) const
{
    return flattened (text);
}

juce::String StringType::normaliseInPlace (const juce::String& text) const
{
    return flattened (trimmed (text));
}

juce::String StringType::trimmed (const juce::String& text)
{
    const auto isBlank = [] (juce::juce_wchar c) { return c == ' ' || (c >= 9 && c <= 13); };

    auto start = text.getCharPointer();
    while (!start.isEmpty() && isBlank (*start))
        ++start;

    // Scans back from the terminator; the end > start test makes a text of blanks only come out
    // empty. From " a b " the range left is "a b", inner space kept.
    auto end = start.findTerminatingNull();
    while (end > start && isBlank (*(end - 1)))
        --end;

    return juce::String (start, end);
}

juce::String StringType::cut (const juce::String& text)
{
    return text.substring (0, 256);
}

juce::String StringType::flattened (const juce::String& text)
{
    // Each character is replaced singly, so the length stays: "a\r\nb" becomes a, two spaces, b.
    return text.replaceCharacters ("\n\r", "  ");
}

int StringType::compareTexts (const juce::String& a, const juce::String& b) const
{
    return a.compare (b);
}

const juce::String& StringType::textOf (const ValueData& data) noexcept
{
    static const juce::String noText;
    return holds (data) ? get (data) : noText;
}

juce::String StringType::unquote (const juce::String& token)
{
    // Drops the first and last characters unchecked, so the token must carry both quotes. The six
    // characters "a\"b" give a"b.
    return token.substring (1, token.length() - 1).replace ("\\\"", "\"").replace ("\\\\", "\\");
}

bool StringType::isComparable (const ValueData&) const
{
    return true;
}

bool StringType::canCompare (const ValueData&, const ValueData&) const
{
    return true;
}

int32_t StringType::compare (const ValueData& a, const ValueData& b) const
{
    return compareTexts (textOf (a), textOf (b));
}

bool StringType::isEditable (const ValueData&) const
{
    return true;
}

ValueEditor* StringType::createEditor (const ValueData&) const
{
    return new StringType::Editor();
}

bool StringType::acceptsEditor (const ValueData&, const ValueEditor* editor) const
{
    // The null test comes first because typeid of a dereferenced null pointer throws. The match is
    // exact: a class derived from the editor is refused.
    return editor != nullptr && typeid (*editor) == typeid (StringType::Editor);
}

bool StringType::isPresentable (const ValueData&) const
{
    return true;
}

void StringType::measure (const ValueData& data, SizeRange& size, const Style& style) const
{
    style.measureWithLookAndFeel (textOf (data), size);
}

void StringType::paint (const ValueData& data, juce::Graphics& g, const juce::Rectangle<int>& area,
                        const Style& style) const
{
    style.drawWithLookAndFeel (g, area, textOf (data));
}

int StringType::presentationQuery (const ValueData&) const
{
    return 0;
}

bool StringType::isPrettyPrintable (const ValueData&) const
{
    return true;
}

juce::String StringType::prettyPrint (const ValueData& data) const
{
    return textOf (data);
}

bool StringType::isSearchable (const ValueData&) const
{
    return true;
}

bool StringType::matches (const ValueData& data, const TextSearch& search) const
{
    return searchMatchesText (search, textOf (data));
}

bool StringType::isSerializable (const ValueData&) const
{
    return true;
}

juce::String StringType::toString (const ValueData& data) const
{
    return textOf (data);
}

bool StringType::parse (ValueData& data, TokenStream& tokens) const
{
    const auto next = tokens.lookAhead (1);
    if (next != ValueScanner::Identifier && next != ValueScanner::QuotedString)
        return false;

    juce::String text;
    tokens.nextToken (text);

    if (next == ValueScanner::QuotedString)
        text = unquote (text);

    // Quotes are already gone, so blanks inside them are trimmed too: "  a " is stored as a. The
    // qualified call bypasses a derived type's override.
    store (data, StringType::normaliseInPlace (text));
    return true;
}

} // namespace lube
