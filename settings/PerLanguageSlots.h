#pragma once

#include "settings/Language.h"

#include <array>
#include <cstddef>
#include <utility>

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
    explicit PerLanguageSlots (const Value& value)
        : slots (copiesOf (value, std::make_index_sequence<Language::numLanguages>{}))
    {
    }

    /** Writes the language's slot; the undefined language has none and is ignored. Owner's thread. */
    void set (Language language, Value value)
    {
        if (language.isKnown())
            slots[detail::slotOfLanguage (language)] = std::move (value);
    }

protected:
    /** The current language's slot; while the language is undefined, the English one. Message thread. */
    const Value& current() const { return slots[detail::slotOfCurrentLanguage()]; }

private:
    // The slots are copy-constructed and written by moving, never copy-assigned: a juce::URL's copy
    // assignment copies its empty post data from a null pointer.
    template <size_t... indices>
    static std::array<Value, Language::numLanguages> copiesOf (const Value& value,
                                                               std::index_sequence<indices...>)
    {
        return {{(static_cast<void> (indices), value)...}};
    }

    std::array<Value, Language::numLanguages> slots;
};

} // namespace babylon
