#include "settings/PerLanguageSlots.h"

#include "settings/Localisation.h"

namespace babylon
{

namespace detail
{
    size_t slotOfLanguage (Language language) noexcept
    {
        const auto slot = language.isKnown() ? language : kEnglish;
        return static_cast<size_t> (slot.getIndex());
    }

    size_t slotOfCurrentLanguage()
    {
        const auto* localisation = Localisation::getInstance();
        return slotOfLanguage (localisation != nullptr ? localisation->getCurrentLanguage()
                                                       : kUndefinedLanguage);
    }
} // namespace detail

} // namespace babylon
