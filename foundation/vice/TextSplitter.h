#pragma once

#include <juce_core/juce_core.h>

#include <iterator>

namespace vice
{

/** A text cut into pieces at every character that belongs to a set of separators, walked with an
    iterator. A plain value: one thread at a time. */
class TextSplitter
{
public:
    /** Yields the pieces in order; the end iterator holds -1. */
    class Iterator
    {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = juce::String;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = juce::String;

        Iterator (const TextSplitter* splitterToWalk, int pieceIndex) noexcept
            : splitter (splitterToWalk), index (pieceIndex)
        {
        }

        juce::String operator*() const { return splitter->getPiece (index); }
        Iterator& operator++() noexcept
        {
            index = index + 1 < splitter->getNumPieces() ? index + 1 : -1;
            return *this;
        }
        bool operator== (const Iterator& other) const noexcept { return index == other.index; }
        bool operator!= (const Iterator& other) const noexcept { return index != other.index; }

    private:
        const TextSplitter* splitter;
        int index;
    };

    /** An empty text without separators: one empty piece. Any thread. */
    TextSplitter() = default;

    /** The text cut at the separators. Any thread. */
    TextSplitter (const juce::String& textToSplit, const juce::String& separatorCharacters);

    /** Replaces the text; the positions are recomputed only when it differs. Owner's thread. */
    void setText (const juce::String& newText);

    /** Replaces the separators; the positions are recomputed only when they differ. Owner's thread. */
    void setSeparators (const juce::String& newSeparators);

    /** The number of separators found plus one. Owner's thread. */
    int getNumPieces() const noexcept { return positions.size() + 1; }

    /** The piece at the index (between two separators, or the text's ends); empty outside the range.
        Owner's thread. */
    juce::String getPiece (int index) const;

    /** The character indexes of the separators in the text, ascending. Owner's thread. */
    const juce::Array<int>& getPositions() const noexcept { return positions; }

    Iterator begin() const noexcept { return Iterator (this, 0); }
    Iterator end() const noexcept { return Iterator (this, -1); }

private:
    void findPositions();

    juce::String separators;
    juce::String text;
    juce::Array<int> positions;

    JUCE_LEAK_DETECTOR (TextSplitter)
};

} // namespace vice
