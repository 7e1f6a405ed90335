#pragma once

#include "mapping/circuit/ChipPin.h"
#include "mapping/circuit/NumberText.h"

#include <cstring>
#include <vector>

namespace mapping
{

/** A list of numbers of type T, written "[a, b, c]". The owning chip reads and writes values directly.
    A text's elements are appended to those held; receiving over a connection copies without traversing.
    Connects to every pin derived from ValueArrayPin<T>. Threads as for ChipPin. */
template <typename T> class ValueArrayPin : public ChipPin
{
public:
    /** The list, empty at first. */
    juce::Array<T> values;

    /** An empty pin of the chip. Building thread. */
    explicit ValueArrayPin (Chip* ownerChip) : ChipPin (ownerChip) {}

    /** The element that fills new slots. */
    virtual T getDefaultElement() const { return T{}; }

    /** Reads one element's text; false refuses the whole text. */
    virtual bool parseElement (const juce::String& text, T& element) const
    {
        return NumberText::read (text.toRawUTF8(), element);
    }

    /** Writes one element. */
    virtual bool formatElement (juce::String& text, T element) const
    {
        text = NumberText::write (element);
        return true;
    }

    bool canConnect (const ChipPin* target) const override
    {
        return asAccepted<ValueArrayPin> (target) != nullptr;
    }

    /** Grows to the source's length when that is not shorter, then copies the source's elements over the
        first ones; a longer target keeps its extra elements. No traversal. */
    bool receive (const ChipPin* source) override
    {
        const auto* list = asAccepted<ValueArrayPin> (source);
        if (list == nullptr)
            return false;

        while (values.size() < list->values.size())
            values.add (getDefaultElement());

        for (int i = 0; i < list->values.size(); ++i)
            values.set (i, list->values.getUnchecked (i));
        return true;
    }

    /** The body between the first "[" and the first "]" after it, split at each ", ". Every element is
        read before any is kept: a refused element leaves the list as it was. With propagation the pin
        traverses once per element appended. "[]" changes nothing. */
    bool setValueText (const juce::String& text, bool propagate) override
    {
        const char* all = text.toRawUTF8();
        const char* open = std::strchr (all, '[');
        if (open == nullptr || open[1] == 0)
            return false;

        const char* body = open + 1;
        const char* close = std::strchr (body, ']');
        if (close == nullptr)
            return false;

        std::vector<T> read;
        while (body < close)
        {
            const char* end = findSeparator (body, close);
            T element = getDefaultElement();
            if (!parseElement (juce::String (juce::CharPointer_UTF8 (body), juce::CharPointer_UTF8 (end)),
                               element))
                return false;

            read.push_back (element);
            body = end == close ? close : end + 2;
        }

        for (const auto& element : read)
        {
            values.add (element);
            if (propagate)
                traverse();
        }
        return true;
    }

    bool getValueText (juce::String& text) const override
    {
        juce::String written ("[");
        for (int i = 0; i < values.size(); ++i)
        {
            juce::String element;
            formatElement (element, values.getUnchecked (i));
            if (i > 0)
                written << ", ";
            written << element;
        }
        text = written + "]";
        return true;
    }

    juce::String getDefaultValueText() const override { return "[]"; }

private:
    // The first ", " from the start, or the end when there is none before it.
    static const char* findSeparator (const char* start, const char* end) noexcept
    {
        for (const char* p = start; p + 1 < end; ++p)
            if (p[0] == ',' && p[1] == ' ')
                return p;
        return end;
    }

    JUCE_LEAK_DETECTOR (ValueArrayPin)
};

extern template class ValueArrayPin<int>;
extern template class ValueArrayPin<double>;

/** A list of signed 32-bit numbers. */
class IntArrayPin : public ValueArrayPin<int>
{
public:
    /** An empty pin of the chip. Building thread. */
    explicit IntArrayPin (Chip* ownerChip) : ValueArrayPin (ownerChip) {}
};

/** A list of doubles. */
class DoubleArrayPin : public ValueArrayPin<double>
{
public:
    /** An empty pin of the chip. Building thread. */
    explicit DoubleArrayPin (Chip* ownerChip) : ValueArrayPin (ownerChip) {}
};

} // namespace mapping
