#include "settings/LocalisedText.h"

#include "settings/Localisation.h"

namespace babylon
{

namespace detail
{
    size_t slotOfLanguage (Language language) noexcept
    {
        // There is no slot for the undefined language: its texts are the untranslated, English ones.
        return language.isKnown() ? static_cast<size_t> (language.getIndex())
                                  : static_cast<size_t> (kEnglish.getIndex());
    }

    size_t slotOfCurrentLanguage()
    {
        const auto* localisation = Localisation::getInstance();
        return slotOfLanguage (localisation != nullptr ? localisation->getCurrentLanguage()
                                                       : kUndefinedLanguage);
    }
} // namespace detail

LocalisedText::LocalisedText (const juce::String& text)
{
    texts.fill (text);
}

void LocalisedText::set (Language language, const juce::String& text)
{
    if (language.isKnown())
        texts[detail::slotOfLanguage (language)] = text;
}

juce::String LocalisedText::get() const
{
    return texts[detail::slotOfCurrentLanguage()];
}

} // namespace babylon
