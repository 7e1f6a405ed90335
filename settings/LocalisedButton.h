#pragma once

#include "settings/LocalisationListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace babylon
{

/** A JUCE button showing the translation of its name, which keeps the untranslated text, and translating
    it again after each language switch. Message thread only. */
template <typename JuceButton> class LocalisedButton : public LocalisationListener, public JuceButton
{
public:
    /** A button named after the text, showing its translation. */
    explicit LocalisedButton (const juce::String& sourceText) : JuceButton (sourceText)
    {
        this->setName (sourceText);
        this->setButtonText (juce::translate (sourceText));
    }

    /** Translates the name again. */
    void localisationChanged (const Localisation*) override
    {
        this->setButtonText (juce::translate (this->getName()));
    }
};

} // namespace babylon
