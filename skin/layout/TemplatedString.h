#pragma once

#include <juce_core/juce_core.h>

namespace maquillage
{

/** True when the text is not empty and holds both "{{" and "}}". Any thread. */
bool hasTemplateDelimiters (const juce::String& text);

/** Appends the placeholder names of the text to keys, left to right; true when one was found. Any thread. */
bool extractTemplateKeys (const juce::String& text, juce::StringArray& keys);

/** The text with every "{{key}}" of the arguments filled in, in the arguments' order; the keys "APP_…:"
    format the text that follows them up to "}}" as a duration, number, date, file size or emptiness test.
    Any thread. */
juce::String expandTemplateArguments (const juce::String& text, const juce::StringPairArray& arguments);

/** A skin text with placeholders in double braces, kept as written and as filled from its own template
    arguments. A value type; any thread, one at a time. */
class TemplatedString
{
public:
    /** An empty, resolved text without arguments. */
    TemplatedString();

    /** The given text, filled from no arguments. */
    TemplatedString (const juce::String& newText);

    /** Assigns a text (as setText without force). */
    TemplatedString& operator= (const juce::String& newText);

    /** Takes a new text and fills its placeholders from the arguments held; false when the text is the same
        and force is off. */
    bool setText (const juce::String& newText, bool force);

    /** Replaces the arguments and fills the raw text again; false when no raw text is held. */
    bool setArguments (const juce::StringPairArray& arguments);

    /** A copy of the resolved text. */
    juce::String toString() const { return text; }

    /** The resolved text. */
    const juce::String& getText() const noexcept { return text; }

    /** The text as written, when it holds a placeholder; empty otherwise. */
    const juce::String& getRawText() const noexcept { return rawText; }

    /** Whether the resolved text is empty. */
    bool isEmpty() const noexcept { return text.isEmpty(); }

    /** Whether the resolved text is not empty. */
    bool isNotEmpty() const noexcept { return text.isNotEmpty(); }

    /** Whether the raw text has at least one placeholder. */
    bool hasTemplateKeys() const noexcept { return !templateKeys.isEmpty(); }

    /** The placeholder names in order of appearance, duplicates kept. */
    juce::StringArray getTemplateKeys() const { return templateKeys; }

    /** The arguments held. */
    const juce::StringPairArray& getArguments() const noexcept { return templateArguments; }

    /** Whether the resolved text shows neither "{{" nor "}}". */
    bool isResolved() const noexcept { return resolved; }

private:
    juce::String text;
    juce::String rawText;
    bool resolved = true;
    juce::StringArray templateKeys;
    juce::StringPairArray templateArguments{true};
};

} // namespace maquillage
