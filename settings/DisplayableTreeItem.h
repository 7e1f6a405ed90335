#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace machine
{

/** An item that can be shown in a list or a menu. */
class DisplayableTreeItem
{
public:
    virtual ~DisplayableTreeItem() = default;

    /** The text that names the item. Any thread. */
    virtual juce::String name() const = 0;

    /** A longer text about the item. Any thread. */
    virtual juce::String description() const = 0;

    /** Lets the item act on being chosen. Message thread. */
    virtual void activate() = 0;

    /** Adds the item to a menu. Message thread. */
    virtual void addToMenu (juce::PopupMenu& menu) const = 0;
};

} // namespace machine
