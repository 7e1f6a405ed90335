#pragma once

#include "skin/style/LayoutBool.h"
#include "skin/style/LayoutColor.h"
#include "skin/style/LayoutInt.h"
#include "skin/style/LayoutIntArray.h"
#include "skin/style/LayoutPlacement.h"
#include "skin/style/LayoutPosition.h"
#include "skin/style/LayoutRelativeTo.h"
#include "skin/style/LayoutRepeatType.h"
#include "skin/style/LayoutString.h"

#include "skin/layout/TemplatedStringArray.h"

#include <functional>
#include <map>

namespace maquillage
{

class LayoutComponentStyle;

/** Style classes by name. */
using StyleClassMap = std::map<juce::String, LayoutComponentStyle>;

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

    /** Lays the other record's set properties over this one's. */
    void mergeSetProperties (const LayoutComponentStyle& other);

    /** The element's tag becomes a class name of the record; every attribute goes through setProperty. */
    static void loadFromXml (LayoutComponentStyle& record, const juce::XmlElement& element);

    /** Tokenises the class text (quotes kept whole) into the class list, added to it with add, and merges
        the named classes from the map; an unknown one is warned "Using unknown style class: ". */
    static void applyClassAttribute (LayoutComponentStyle& style, const juce::String& classText,
                                     const StyleClassMap& map, bool add);

    /** The same from a given class list; replace empties the style's list first. */
    static void applyClassList (LayoutComponentStyle& style, const TemplatedStringArray& list,
                                const StyleClassMap& map, bool replace);

    /** Visits every property. */
    void
    forEachProperty (const std::function<void (const juce::String& name, LayoutSettableProperty&)>& visit);

    TemplatedStringArray classes;

    LayoutBool visible{true};
    LayoutBool persistantState;
    LayoutInt isOnDesktop;
    LayoutInt desktopFlags;
    LayoutString inheritFrom;
    LayoutString effect, cursor;

    LayoutPosition x, y, width, height;
    LayoutPosition minX, maxX, minY, maxY;
    LayoutPosition minWidth, maxWidth, minHeight, maxHeight;
    LayoutRelativeTo xPositionning, yPositionning;

    LayoutPosition fontHeight;
    LayoutInt fontStyle;

    LayoutInt marginTop, marginBottom, marginLeft, marginRight;
    LayoutInt paddingTop, paddingBottom, paddingLeft, paddingRight;

    // What the widgets and painters read.
    LayoutBool debug, forceOpaque;
    LayoutString fontFamily;
    LayoutColor color, colorActive, colorDisabled;
    LayoutPlacement textAlign{0};
    LayoutInt textElipsis{1};
    LayoutColor borderColor;
    LayoutInt borderTop, borderBottom, borderLeft, borderRight;
    LayoutColor backgroundColor, backgroundColorActive, backgroundColorGradient,
        backgroundColorGradientActive;
    LayoutString backgroundImage, backgroundImageActive;
    LayoutIntArray backgroundImageMap;
    LayoutPlacement backgroundAlign{7};
    LayoutRepeatType backgroundRepeat;
    LayoutBool buttonStretchImage;
    LayoutIntArray buttonMap;
    LayoutInt buttonSliceCount;
    LayoutString buttonNormal, buttonMask, buttonOver, buttonDown, buttonDownOver;
};

} // namespace maquillage
