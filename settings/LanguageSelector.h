#pragma once

#include "settings/LocalisationListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace babylon
{

/** A combo box of the registered languages by their native names (ids: language index + 1) that switches
    the interface language when the user picks one. Message thread only. */
class LanguageSelector : public juce::ComboBox, public LocalisationListener, private juce::ComboBox::Listener
{
public:
    /** Lists the languages of the localisation and selects its current one. */
    explicit LanguageSelector (Localisation& localisation);

    /** Leaves the localisation. */
    ~LanguageSelector() override;

    /** Selects the current language again. */
    void localisationChanged (const Localisation* localisation) override;

private:
    Localisation& localisation;

    void selectCurrentLanguage();
    void comboBoxChanged (juce::ComboBox*) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LanguageSelector)
};

} // namespace babylon
