#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace control
{

/** The kind of a modifier, which decides how wide its condition is in a ModifierMask. */
enum class ModifierKind
{
    None = 0,
    Logic = 1,
    State = 2
};

/** The modifier conditions of an event or a state, in the low 12 bits of one word: for each modifier
    1 to 10, a field starting where the fields of the modifiers before it end, one bit wide for a Logic
    modifier (set: the modifier must be on) and three bits wide for any other (the required value, 0 for
    no condition). A zero word means no condition. A plain value; any thread. The table of modifier kinds
    is process-wide and is declared at start-up, before masks are read or printed. */
class ModifierMask
{
public:
    /** The number of modifiers a mask can hold conditions for. */
    static constexpr int modifierCount = 10;

    /** The empty mask. Any thread. */
    ModifierMask() noexcept = default;

    /** A mask of the raw word. Any thread. */
    explicit ModifierMask (uint32_t initialWord) noexcept : word (initialWord) {}

    /** Makes the mask empty. Any thread. */
    void clear() noexcept { word = 0; }

    /** No condition. Any thread. */
    bool isEmpty() const noexcept { return word == 0; }

    /** The raw word, for equality and ordering. Any thread. */
    uint32_t bits() const noexcept { return word; }

    /** Replaces the raw word. Any thread. */
    void setBits (uint32_t newWord) noexcept { word = newWord; }

    /** The one-bit condition of a Logic modifier (1 to 10). Any thread. */
    bool getLogic (int index) const noexcept;

    /** Sets or clears the one-bit condition of a Logic modifier (1 to 10). Any thread. */
    void setLogic (int index, bool on) noexcept;

    /** The three-bit condition of another modifier (1 to 10). Any thread. */
    int getState (int index) const noexcept;

    /** Sets the three-bit condition (0 to 7) of another modifier (1 to 10). Any thread. */
    void setState (int index, int value) noexcept;

    /** "ML1, MS2=5": "ML" and the number of each Logic modifier whose bit is set, "MS", the number, "="
        and the value of each State modifier with a condition; empty for the empty mask. Any thread. */
    juce::String toString() const;

    /** Reads the text form, starting from the empty mask; true when the whole text was accepted. Reading
        stops at the first element that is not a condition, keeping the conditions before it. Any thread. */
    bool fromString (const juce::String& text);

    /** Reads the attribute "modifiers" through fromString; a missing attribute reads as the empty text.
        Any thread. */
    bool readAttribute (const juce::XmlElement& element);

    /** Sets the attribute "modifiers" to the text form, only when that text is not empty: an empty mask
        writes no attribute. Any thread. */
    void writeAttribute (juce::XmlElement& element) const;

    /** The kind of the modifier (1 to 10); None outside that range. Any thread. */
    static ModifierKind getModifierKind (int index) noexcept;

    /** Declares the kind of the modifier (1 to 10); refused, keeping the old kind, when the declared
        conditions would no longer fit in 12 bits. Message thread, at start-up. */
    static void setModifierKind (int index, ModifierKind kind) noexcept;

    /** Where the modifier's field starts in the word. Any thread. */
    static int offsetOf (int index) noexcept;

    /** The largest mask. */
    static constexpr uint32_t maximum() noexcept { return 4095; }

private:
    uint32_t word = 0;
};

} // namespace control
