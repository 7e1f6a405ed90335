#pragma once

#include "settings/Language.h"

#include <juce_core/juce_core.h>

#include <array>

namespace babylon
{

/** One URL per language. A plain value: one thread at a time. */
class LocalisedUrl
{
public:
    /** Every language's slot holds the URL. Any thread. */
    explicit LocalisedUrl (const juce::URL& url = {});

    /** Writes the language's slot; the undefined language has none and is ignored. Owner's thread. */
    void set (Language language, const juce::URL& url);

    /** The current language's slot; while the language is undefined, the English one. Message thread. */
    const juce::URL& get() const;

private:
    std::array<juce::URL, Language::numLanguages> urls;

    JUCE_LEAK_DETECTOR (LocalisedUrl)
};

} // namespace babylon
