#pragma once

#include "skin/style/LayoutBool.h"
#include "skin/style/LayoutInt.h"
#include "skin/style/LayoutPosition.h"
#include "skin/style/LayoutRelativeTo.h"
#include "skin/style/LayoutString.h"

#include "skin/layout/TemplatedStringArray.h"

#include <functional>

namespace maquillage
{

/** The described style of a skin node: its class list and one value per style property, each with its set
    flag. Message thread. */
class LayoutComponentStyle
{
public:
    /** Every property unset, no classes. */
    LayoutComponentStyle() = default;

    virtual ~LayoutComponentStyle() = default;

    /** Copies the class list, then every property with its set flag. */
    LayoutComponentStyle (const LayoutComponentStyle&) = default;

    /** Copies the class list, then every property with its set flag. */
    LayoutComponentStyle& operator= (const LayoutComponentStyle&) = default;

    /** Clears every property's set flag, and the class list when asked. */
    void reset (bool clearClasses);

    /** Reads a property by its attribute name; false, with "Unsupported style property: " + name logged at
        level 3, for a name it does not know. */
    bool setProperty (const juce::String& name, const juce::String& value);

    /** Whether the name is a property of the style. */
    static bool isKnownProperty (const juce::String& name);

    /** Visits every property. */
    void
    forEachProperty (const std::function<void (const juce::String& name, LayoutSettableProperty&)>& visit);

    TemplatedStringArray classes;

    LayoutBool visible{true};
    LayoutBool persistantState;
    LayoutInt isOnDesktop;
    LayoutInt desktopFlags;
    LayoutString inheritFrom;

    LayoutPosition x, y, width, height;
    LayoutPosition minX, maxX, minY, maxY;
    LayoutPosition minWidth, maxWidth, minHeight, maxHeight;
    LayoutRelativeTo xPositionning, yPositionning;

    LayoutPosition fontHeight;
    LayoutInt fontStyle;

    LayoutInt marginTop, marginBottom, marginLeft, marginRight;
    LayoutInt paddingTop, paddingBottom, paddingLeft, paddingRight;
};

} // namespace maquillage
