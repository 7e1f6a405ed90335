#pragma once

#include "settings/Language.h"

#include <array>
#include <cstddef>

namespace babylon
{

namespace detail
{
    /** The slot index of the language; English's for the undefined language, which has no slot of its own
        (its texts are the untranslated, English ones). Any thread. */
    size_t slotOfLanguage (Language language) noexcept;

    /** The slot index of the localisation's current language. Message thread. */
    size_t slotOfCurrentLanguage();
} // namespace detail

/** One value per known language, read in the current language. A plain value: one thread at a time. */
template <typename Value> class PerLanguageSlots
{
public:
    /** Every language's slot holds the value. Any thread. */
    explicit PerLanguageSlots (const Value& value) { slots.fill (value); }

    /** Writes the language's slot; the undefined language has none and is ignored. Owner's thread. */
    void set (Language language, const Value& value)
    {
        if (language.isKnown())
            slots[detail::slotOfLanguage (language)] = value;
    }

protected:
    /** The current language's slot; while the language is undefined, the English one. Message thread. */
    const Value& current() const { return slots[detail::slotOfCurrentLanguage()]; }

private:
    std::array<Value, Language::numLanguages> slots;
};

} // namespace babylon
