/*
 * Works through the list element by element on the resolved texts, so an element matches by what
 * its placeholders were filled with, not by how it was written.
 */
#include "skin/layout/TemplatedStringArray.h"

namespace maquillage
{

int TemplatedStringArray::addTokens (const juce::String& text, bool preserveQuotes)
{
    juce::StringArray tokens;
    const auto count = tokens.addTokens (text, " \n\r\t", preserveQuotes ? "\"" : "");

    for (auto& token : tokens)
        strings.add (TemplatedString (token));

    return count;
}

bool TemplatedStringArray::contains (const juce::String& text) const
{
    for (auto& value : strings)
        if (value.getText() == text)
            return true;

    return false;
}

void TemplatedStringArray::removeString (const juce::String& text, bool ignoreCase)
{
    // Runs from the last index down, because a removal shifts only the later elements, which have
    // been checked by then.
    for (int i = strings.size(); --i >= 0;)
    {
        const auto& own = strings.getReference (i).getText();

        if (ignoreCase ? own.equalsIgnoreCase (text) : own == text)
            strings.remove (i);
    }
}

juce::String TemplatedStringArray::joinIntoString() const
{
    juce::StringArray texts;

    for (auto& value : strings)
        texts.add (value.getText());

    return texts.joinIntoString (", ");
}

bool TemplatedStringArray::setArguments (const juce::StringPairArray& arguments)
{
    bool filled = false;

    // The call stands to the left of || so that it runs for every element; with filled first, the
    // elements after the first success would keep their old arguments.
    for (auto& value : strings)
        filled = value.setArguments (arguments) || filled;

    return filled;
}

juce::StringArray TemplatedStringArray::getAllTemplateKeys() const
{
    juce::StringArray keys;

    for (auto& value : strings)
        keys.addArray (value.getTemplateKeys());

    return keys;
}

} // namespace maquillage
