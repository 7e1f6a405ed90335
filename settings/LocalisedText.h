#pragma once

#include "settings/PerLanguageSlots.h"

#include <juce_core/juce_core.h>

namespace babylon
{

/** One text per language. A plain value: one thread at a time. */
class LocalisedText : public PerLanguageSlots<juce::String>
{
public:
    /** Every language's slot holds the text. Any thread. */
    explicit LocalisedText (const juce::String& text = {}) : PerLanguageSlots (text) {}

    /** A copy of the current language's slot; while the language is undefined, the English one.
        Message thread. */
    juce::String get() const { return current(); }

private:
    JUCE_LEAK_DETECTOR (LocalisedText)
};

} // namespace babylon
