/*
 * Packs conditions on ten modifiers into a 12-bit word and converts it to and from text. The
 * getters and setters locate a field through modifierFieldBits, which adds up the widths of the
 * modifiers before it from a process-wide kind table; a field that would pass bit 12 reads as 0
 * and is not written. Kinds must be declared before words are built, since changing one later can
 * shift the fields after it. With modifier 1 Logic and modifier 2 State, "ML1, MS2=5" becomes 1 +
 * (5 << 1) = 11.
 */
#include "control/ModifierMask.h"

#include <array>
#include <atomic>

namespace control
{

namespace
{
    constexpr int modifierMaskWindow = 12;

    std::array<std::atomic<int>, ModifierMask::modifierCount + 1>& modifierKinds()
    {
        // One slot more than there are modifiers, so that 1 to 10 index directly. The initial
        // zeros read as None.
        static std::array<std::atomic<int>, ModifierMask::modifierCount + 1> kinds{};
        return kinds;
    }

    bool modifierIndexIsValid (int index) noexcept
    {
        return index >= 1 && index <= ModifierMask::modifierCount;
    }

    // Where a field lies in the word, or nothing when it falls outside the 12-bit window.
    bool modifierFieldBits (int index, int width, uint32_t& field, int& offset) noexcept
    {
        if (!modifierIndexIsValid (index))
            return false;
        offset = ModifierMask::offsetOf (index);
        if (offset + width > modifierMaskWindow)
            return false;
        field = ((1u << width) - 1u) << offset;
        return true;
    }

    // A decimal index of one or more digits, or -1.
    int modifierIndexFrom (const juce::String& digits)
    {
        // A third digit is refused before parsing, so "007" gives -1; the caller's range check
        // then refuses -1 and 0 alike.
        if (digits.isEmpty() || digits.length() > 2 || !digits.containsOnly ("0123456789"))
            return -1;
        return digits.getIntValue();
    }
} // namespace

bool ModifierMask::getLogic (int index) const noexcept
{
    uint32_t field = 0;
    int offset = 0;
    return modifierFieldBits (index, 1, field, offset) && (word & field) != 0;
}

void ModifierMask::setLogic (int index, bool on) noexcept
{
    uint32_t field = 0;
    int offset = 0;
    // The field lies within maximum(), so the subtraction clears just its bits: 4095 - 2 = 4093
    // for bit 1.
    if (modifierFieldBits (index, 1, field, offset))
        word = (word & (maximum() - field)) | (on ? field : 0u);
}

int ModifierMask::getState (int index) const noexcept
{
    uint32_t field = 0;
    int offset = 0;
    return modifierFieldBits (index, 3, field, offset) ? (int)((word & field) >> offset) : 0;
}

void ModifierMask::setState (int index, int value) noexcept
{
    uint32_t field = 0;
    int offset = 0;
    // Masking after the shift keeps a value above 7 out of the neighbouring fields: 9 at offset 1
    // gives 18 & 14 = 2, which reads back as 1.
    if (modifierFieldBits (index, 3, field, offset))
        word = ((((uint32_t)value) << offset) & field) | (word & (maximum() - field));
}

juce::String ModifierMask::toString() const
{
    juce::StringArray conditions;
    for (int i = 1; i <= modifierCount; ++i)
    {
        auto kind = getModifierKind (i);
        if (kind == ModifierKind::Logic && getLogic (i))
            conditions.add ("ML" + juce::String (i));
        else if (kind == ModifierKind::State && getState (i) != 0)
            conditions.add ("MS" + juce::String (i) + "=" + juce::String (getState (i)));
    }
    return conditions.joinIntoString (", ");
}

bool ModifierMask::fromString (const juce::String& text)
{
    clear();

    // Without a further comma the rest becomes empty and the loop ends, so empty text is accepted
    // as the empty mask, and so is one trailing comma.
    for (auto rest = text.trim(); rest.isNotEmpty();
         rest = rest.fromFirstOccurrenceOf (",", false, false).trim())
    {
        auto element = rest.upToFirstOccurrenceOf (",", false, false).trim();
        if (element.length() < 3 || element[0] != 'M')
            return false;

        auto index = modifierIndexFrom (element.substring (2).upToFirstOccurrenceOf ("=", false, false));
        if (!modifierIndexIsValid (index))
            return false;

        auto value = element.fromFirstOccurrenceOf ("=", false, false);
        // Tells "ML1=" from "ML1": the value is empty for both, but the first is refused.
        bool hasValue = element.containsChar ('=');
        if (element[1] == 'L')
        {
            // "ML1" as printed; "ML1=1" names the same condition with its value written out.
            if (hasValue && value != "1")
                return false;
            setLogic (index, true);
        }
        else if (element[1] == 'S')
        {
            if (!hasValue || value.length() != 1 || value[0] < '0' || value[0] > '7')
                return false;
            setState (index, value[0] - '0');
        }
        // Conditions of other letters come from newer writers: skipped, and reading goes on.
    }
    return true;
}

bool ModifierMask::readAttribute (const juce::XmlElement& element)
{
    return fromString (element.getStringAttribute ("modifiers"));
}

void ModifierMask::writeAttribute (juce::XmlElement& element) const
{
    const auto text = toString();

    if (text.isNotEmpty())
        element.setAttribute ("modifiers", text);
}

ModifierKind ModifierMask::getModifierKind (int index) noexcept
{
    if (!modifierIndexIsValid (index))
        return ModifierKind::None;
    return (ModifierKind)modifierKinds()[(size_t)index].load (std::memory_order_acquire);
}

void ModifierMask::setModifierKind (int index, ModifierKind kind) noexcept
{
    if (!modifierIndexIsValid (index))
        return;

    auto& kinds = modifierKinds();
    // Stored first so that the sum below counts the new kind, and put back if the sum passes 12.
    // Four State modifiers fill the window; declaring a fifth modifier of either kind is refused.
    auto previous = kinds[(size_t)index].exchange ((int)kind);

    // The declared conditions must fit the window; modifiers of kind None take no room here.
    int width = 0;
    for (int i = 1; i <= modifierCount; ++i)
    {
        auto k = (ModifierKind)kinds[(size_t)i].load();
        width += k == ModifierKind::Logic ? 1 : (k == ModifierKind::State ? 3 : 0);
    }
    if (width > modifierMaskWindow)
        kinds[(size_t)index].store (previous);
}

int ModifierMask::offsetOf (int index) noexcept
{
    int offset = 0;
    // Any kind but Logic counts three bits here, None included: after one Logic and two None
    // modifiers, modifier 4 starts at 1 + 3 + 3 = 7.
    for (int i = 1; i < index && i <= modifierCount; ++i)
        offset += getModifierKind (i) == ModifierKind::Logic ? 1 : 3;
    return offset;
}

} // namespace control
