#pragma once

#include "settings/PerLanguageSlots.h"

#include <juce_core/juce_core.h>

namespace babylon
{

/** One URL per language. A plain value: one thread at a time. */
class LocalisedUrl : public PerLanguageSlots<juce::URL>
{
public:
    /** Every language's slot holds the URL. Any thread. */
    explicit LocalisedUrl (const juce::URL& url = {}) : PerLanguageSlots (url) {}

    /** The current language's slot; while the language is undefined, the English one. Message thread. */
    const juce::URL& get() const { return current(); }

private:
    JUCE_LEAK_DETECTOR (LocalisedUrl)
};

} // namespace babylon
