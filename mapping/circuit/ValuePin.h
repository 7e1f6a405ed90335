#pragma once

#include "mapping/circuit/ChipPin.h"
#include "mapping/circuit/NumberText.h"

namespace mapping
{

/** A number of type T. The owning chip reads and writes value directly and calls traverse to send it.
    Texts are refused beyond T's range, and when not finite. Connects to every pin derived from
    ValuePin<T>. Threads as for ChipPin. */
template <typename T> class ValuePin : public ChipPin
{
public:
    /** The number, 0 at first. */
    T value{};

    /** A pin at 0 of the chip. Building thread. */
    explicit ValuePin (Chip* ownerChip) : ChipPin (ownerChip) {}

    bool canConnect (const ChipPin* target) const override
    {
        return asAccepted<ValuePin> (target) != nullptr;
    }

    bool receive (const ChipPin* source) override
    {
        const auto* number = asAccepted<ValuePin> (source);
        if (number == nullptr)
            return false;

        value = number->value;
        traverse();
        return true;
    }

    bool setValueText (const juce::String& text, bool propagate) override
    {
        T read{};
        if (!NumberText::read (text.toRawUTF8(), read))
            return false;

        value = read;
        if (propagate)
            traverse();
        return true;
    }

    bool getValueText (juce::String& text) const override
    {
        text = NumberText::write (value);
        return true;
    }

    juce::String getDefaultValueText() const override { return "0"; }

private:
    JUCE_LEAK_DETECTOR (ValuePin)
};

extern template class ValuePin<unsigned char>;
extern template class ValuePin<unsigned short>;
extern template class ValuePin<int>;
extern template class ValuePin<double>;

/** An unsigned 8-bit number (0 to 255). */
class UnsignedCharPin : public ValuePin<unsigned char>
{
public:
    /** A pin at 0 of the chip. Building thread. */
    explicit UnsignedCharPin (Chip* ownerChip) : ValuePin (ownerChip) {}
};

/** An unsigned 16-bit number (0 to 65535). */
class UnsignedShortPin : public ValuePin<unsigned short>
{
public:
    /** A pin at 0 of the chip. Building thread. */
    explicit UnsignedShortPin (Chip* ownerChip) : ValuePin (ownerChip) {}
};

/** A signed 32-bit number. */
class IntPin : public ValuePin<int>
{
public:
    /** A pin at 0 of the chip. Building thread. */
    explicit IntPin (Chip* ownerChip) : ValuePin (ownerChip) {}
};

/** The modifier value of the modifier action trigger: an IntPin of its own class. */
class ModPin : public IntPin
{
public:
    /** A pin at 0 of the chip. Building thread. */
    explicit ModPin (Chip* ownerChip) : IntPin (ownerChip) {}
};

/** A double. */
class DoublePin : public ValuePin<double>
{
public:
    /** A pin at 0 of the chip. Building thread. */
    explicit DoublePin (Chip* ownerChip) : ValuePin (ownerChip) {}
};

} // namespace mapping
