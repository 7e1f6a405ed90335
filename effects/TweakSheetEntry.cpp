/*
 * Builds preset records that point at the caller's bytes without copying them, including the one
 * shared record that stands for no preset.
 */
#include "effects/TweakSheetEntry.h"

#include <cstring>

namespace fx
{

TweakSheetEntry TweakSheetEntry::make (const uint8_t* bytes, int32_t byteCount, const char* text,
                                       uint8_t heardWhileActive, uint8_t offered, int32_t values) noexcept
{
    TweakSheetEntry entry;
    entry.data = bytes;
    entry.size = byteCount;
    // A null text leaves the name empty; a longer one keeps its first 24 characters, and the last
    // byte stays zero.
    if (text != nullptr)
        std::strncpy (entry.name.data(), text, entry.name.size() - 1);
    entry.name.back() = '\0';
    entry.attributeA = heardWhileActive;
    entry.available = offered;
    entry.variant = values;
    return entry;
}

const TweakSheetEntry& TweakSheetEntry::invalid() noexcept
{
    static const TweakSheetEntry fallback = make (nullptr, 0, "invalid", 0, 0, 0);
    return fallback;
}

} // namespace fx
