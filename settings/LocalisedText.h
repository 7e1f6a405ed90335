#pragma once

#include "settings/Language.h"

#include <juce_core/juce_core.h>

#include <array>

namespace babylon
{

/** One text per language. A plain value: one thread at a time. */
class LocalisedText
{
public:
    /** Every language's slot holds the text. Any thread. */
    explicit LocalisedText (const juce::String& text = {});

    /** Writes the language's slot; the undefined language has none and is ignored. Owner's thread. */
    void set (Language language, const juce::String& text);

    /** A copy of the current language's slot; while the language is undefined, the English one.
        Message thread. */
    juce::String get() const;

private:
    std::array<juce::String, Language::numLanguages> texts;

    JUCE_LEAK_DETECTOR (LocalisedText)
};

namespace detail
{
    /** The slot index of the language; English's for the undefined language. Any thread. */
    size_t slotOfLanguage (Language language) noexcept;

    /** The slot index of the localisation's current language (English's while it is undefined).
        Message thread. */
    size_t slotOfCurrentLanguage();
} // namespace detail

} // namespace babylon
