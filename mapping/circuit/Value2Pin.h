#pragma once

#include "mapping/circuit/ChipPin.h"
#include "mapping/circuit/NumberText.h"

#include <cstring>

namespace mapping
{

/** A pair of numbers of type T, written as the two separated by one blank. The owning chip reads and
    writes first and second directly and calls traverse to send them. Connects to every pin derived from
    Value2Pin<T>. Threads as for ChipPin. */
template <typename T> class Value2Pin : public ChipPin
{
public:
    /** The pair, 0 and 0 at first. */
    T first{};
    T second{};

    /** A pin at 0 0 of the chip. Building thread. */
    explicit Value2Pin (Chip* ownerChip) : ChipPin (ownerChip) {}

    bool canConnect (const ChipPin* target) const override
    {
        return asAccepted<Value2Pin> (target) != nullptr;
    }

    bool receive (const ChipPin* source) override
    {
        const auto* pair = asAccepted<Value2Pin> (source);
        if (pair == nullptr)
            return false;

        first = pair->first;
        second = pair->second;
        traverse();
        return true;
    }

    /** The first number from the start of the text, the second from the text after its first blank; a
        text without a blank, or with nothing after it, fails. A text that begins with a blank therefore
        reads its first number twice. */
    bool setValueText (const juce::String& text, bool propagate) override
    {
        const char* start = text.toRawUTF8();
        T readFirst{};
        if (!NumberText::read (start, readFirst))
            return false;

        const char* blank = std::strchr (start, ' ');
        if (blank == nullptr || blank[1] == 0)
            return false;

        T readSecond{};
        if (!NumberText::read (blank + 1, readSecond))
            return false;

        first = readFirst;
        second = readSecond;
        if (propagate)
            traverse();
        return true;
    }

    bool getValueText (juce::String& text) const override
    {
        text = NumberText::write (first) + " " + NumberText::write (second);
        return true;
    }

    juce::String getDefaultValueText() const override { return "0 0"; }

private:
    JUCE_LEAK_DETECTOR (Value2Pin)
};

extern template class Value2Pin<unsigned char>;
extern template class Value2Pin<unsigned short>;
extern template class Value2Pin<int>;
extern template class Value2Pin<double>;

/** A pair of unsigned 8-bit numbers. */
class UnsignedChar2Pin : public Value2Pin<unsigned char>
{
public:
    /** A pin at 0 0 of the chip. Building thread. */
    explicit UnsignedChar2Pin (Chip* ownerChip) : Value2Pin (ownerChip) {}
};

/** A pair of unsigned 16-bit numbers. */
class UnsignedShort2Pin : public Value2Pin<unsigned short>
{
public:
    /** A pin at 0 0 of the chip. Building thread. */
    explicit UnsignedShort2Pin (Chip* ownerChip) : Value2Pin (ownerChip) {}
};

/** A pair of signed 32-bit numbers. */
class Int2Pin : public Value2Pin<int>
{
public:
    /** A pin at 0 0 of the chip. Building thread. */
    explicit Int2Pin (Chip* ownerChip) : Value2Pin (ownerChip) {}
};

/** A pair of doubles. */
class Double2Pin : public Value2Pin<double>
{
public:
    /** A pin at 0 0 of the chip. Building thread. */
    explicit Double2Pin (Chip* ownerChip) : Value2Pin (ownerChip) {}
};

} // namespace mapping
