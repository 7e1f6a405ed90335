#pragma once

#include "skin/style/LayoutSettableProperty.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace maquillage
{

class SkinSource;

/** The mouse cursor of a skin node: one of the toolkit's standard cursors by name ("NoCursor",
    "NormalCursor", "PointingHandCursor", ...), the name of an image of the skin, or "FromParent", which
    marks the cursor as taken from the parent and keeps the type. Message thread. */
class LayoutCursor : public LayoutSettableProperty
{
public:
    /** A standard cursor type, unset. */
    explicit LayoutCursor (int defaultType = juce::MouseCursor::NormalCursor) noexcept : cursorType (defaultType) {}

    /** The standard cursor type. */
    int getValue() const noexcept { return cursorType; }

    /** The image name, empty when the cursor is a standard one. */
    const juce::String& getCustomName() const noexcept { return customName; }

    /** Whether "FromParent" was ever read. */
    bool isFromParent() const noexcept { return fromParent; }

    /** Stores a standard cursor type and marks it set. */
    LayoutCursor& operator= (int newType) noexcept
    {
        cursorType = newType;
        set = true;
        return *this;
    }

    /** Reads a standard name, "FromParent" or an image name, and marks it set. */
    LayoutCursor& operator= (const juce::String& text);

    /** Compares the standard types only. */
    bool operator== (const LayoutCursor& other) const noexcept { return cursorType == other.cursorType; }

    /** The image name when there is one, else the standard name ("NormalCursor" for types without one). */
    juce::String toString() const;

    /** The cursor: the named image of the source's current skin with its hot spot at the top left when the
        source holds it, else the standard cursor of the type. The source may be null. */
    juce::MouseCursor getMouseCursor (SkinSource* source) const;

private:
    int cursorType;
    juce::String customName;
    bool fromParent = false;
};

} // namespace maquillage
