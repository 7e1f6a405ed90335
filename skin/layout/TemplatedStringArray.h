#pragma once

#include "skin/layout/TemplatedString.h"

namespace maquillage
{

/** A list of templated strings with the operations of a string list, compared on their resolved texts.
    A value type; any thread, one at a time. */
class TemplatedStringArray
{
public:
    /** Appends a copy. */
    void add (const TemplatedString& value) { strings.add (value); }

    /** Inserts a copy before the index (appends for an index past the end). */
    void insert (int index, const TemplatedString& value) { strings.insert (index, value); }

    /** Splits the text at " \n\r\t" (keeping double-quoted parts whole when asked), appending one value per
        token, the empty ones between adjacent breaks included; the number appended. */
    int addTokens (const juce::String& text, bool preserveQuotes);

    /** Whether an element's text equals the text (case-sensitive). */
    bool contains (const juce::String& text) const;

    /** Removes every element whose text equals the text. */
    void removeString (const juce::String& text, bool ignoreCase);

    /** The texts joined by ", ". */
    juce::String joinIntoString() const;

    /** Hands the arguments to every element; true when one was filled again. */
    bool setArguments (const juce::StringPairArray& arguments);

    /** The placeholder names of every element, in element order. */
    juce::StringArray getAllTemplateKeys() const;

    /** The number of elements. */
    int size() const noexcept { return strings.size(); }

    /** Whether there is no element. */
    bool isEmpty() const noexcept { return strings.isEmpty(); }

    /** Removes every element. */
    void clear() { strings.clear(); }

    /** The element at the index (no bounds check). */
    const TemplatedString& operator[] (int index) const { return strings.getReference (index); }

    /** The element at the index, to change (no bounds check). */
    TemplatedString& getReference (int index) { return strings.getReference (index); }

private:
    juce::Array<TemplatedString> strings;
};

} // namespace maquillage
