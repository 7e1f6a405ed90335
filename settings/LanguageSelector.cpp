#include "settings/LanguageSelector.h"

#include "settings/Localisation.h"

namespace babylon
{

LanguageSelector::LanguageSelector (Localisation& controlled)
    : juce::ComboBox ("LanguageSelector"), localisation (controlled)
{
    addListener (this);
    localisation.addListener (this);

    auto* registry = Localisation::getInstance();

    for (int i = 0; registry != nullptr && i < registry->getNumLanguages(); ++i)
    {
        const auto language = registry->getLanguage (i);
        const auto name = language.getNativeName();

        if (name.isNotEmpty())
            addItem (name, language.getIndex() + 1);
    }

    selectCurrentLanguage();
}

LanguageSelector::~LanguageSelector()
{
    localisation.removeListener (this);
    removeListener (this);
}

void LanguageSelector::selectCurrentLanguage()
{
    setSelectedId (localisation.getCurrentLanguage().getIndex() + 1, juce::dontSendNotification);
}

void LanguageSelector::comboBoxChanged (juce::ComboBox*)
{
    if (getSelectedId() > 0)
        localisation.setLanguage (Language (getSelectedId() - 1));
}

void LanguageSelector::localisationChanged (const Localisation*)
{
    selectCurrentLanguage();
}

} // namespace babylon
