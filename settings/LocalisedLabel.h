#pragma once

#include "settings/LocalisationListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace babylon
{

/** A label showing the translation of its text, kept untranslated as its component name, and translating
    it again after each language switch. Message thread only. */
class LocalisedLabel : public LocalisationListener, public juce::Label
{
public:
    /** A label named after the text, showing its translation. */
    explicit LocalisedLabel (const juce::String& sourceText);

    /** Translates the name again. */
    void localisationChanged (const Localisation* localisation) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LocalisedLabel)
};

} // namespace babylon
