#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vice
{

/** Walks a component's children from a start index to an end index (exclusive), forwards when the start is
    below the end and backwards when it is above it; an end of -1 means the number of children. A plain
    value; the component must not change its children while it is walked. Message thread only. */
class ChildComponentIterator
{
public:
    /** An iterator over the component's children from start towards end. Message thread only. */
    ChildComponentIterator (juce::Component& parent, int start = 0, int end = -1)
        : index (start), endIndex (end < 0 ? parent.getNumChildComponents() : end), component (&parent)
    {
    }

    /** True when every child of the range has been returned. Message thread only. */
    bool isFinished() const noexcept { return index == endIndex; }

    /** The next child of the range, or null when finished. Message thread only. */
    juce::Component* next() noexcept
    {
        if (isFinished())
            return nullptr;

        if (index < endIndex)
            return component->getChildComponent (index++);

        return component->getChildComponent (--index);
    }

private:
    int index;
    int endIndex;
    juce::Component* component;
};

} // namespace vice
