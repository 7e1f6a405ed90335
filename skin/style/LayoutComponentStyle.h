#pragma once

#include "skin/style/LayoutBool.h"
#include "skin/style/LayoutColor.h"
#include "skin/style/LayoutCursor.h"
#include "skin/style/LayoutFloat.h"
#include "skin/style/LayoutInt.h"
#include "skin/style/LayoutIntArray.h"
#include "skin/style/LayoutPlacement.h"
#include "skin/style/LayoutPosition.h"
#include "skin/style/LayoutRelativeTo.h"
#include "skin/style/LayoutRepeatType.h"
#include "skin/style/LayoutString.h"
#include "skin/style/LayoutStringArray.h"

#include "skin/layout/TemplatedStringArray.h"

#include <functional>
#include <map>

namespace maquillage
{

class LayoutComponentStyle;

/** Style classes by name. */
using StyleClassMap = std::map<juce::String, LayoutComponentStyle>;

/** Every style property in the record's order: the attribute name, the value type and the member. */
#define SELKIRT_STYLE_PROPERTIES(SELKIRT_STYLE_PROPERTY) \
    SELKIRT_STYLE_PROPERTY ("debug", LayoutBool, debug) \
    SELKIRT_STYLE_PROPERTY ("persistantState", LayoutBool, persistantState) \
    SELKIRT_STYLE_PROPERTY ("isOnDesktop", LayoutInt, isOnDesktop) \
    SELKIRT_STYLE_PROPERTY ("desktopFlags", LayoutInt, desktopFlags) \
    SELKIRT_STYLE_PROPERTY ("forceOpaque", LayoutBool, forceOpaque) \
    SELKIRT_STYLE_PROPERTY ("forceHandleMouseEvents", LayoutBool, forceHandleMouseEvents) \
    SELKIRT_STYLE_PROPERTY ("inherit-from", LayoutString, inheritFrom) \
    SELKIRT_STYLE_PROPERTY ("visible", LayoutBool, visible) \
    SELKIRT_STYLE_PROPERTY ("opacity", LayoutFloat, opacity) \
    SELKIRT_STYLE_PROPERTY ("overflow", LayoutBool, overflow) \
    SELKIRT_STYLE_PROPERTY ("overflow-visible", LayoutBool, overflowVisible) \
    SELKIRT_STYLE_PROPERTY ("overflow-align", LayoutPlacement, overflowAlign) \
    SELKIRT_STYLE_PROPERTY ("x", LayoutPosition, x) \
    SELKIRT_STYLE_PROPERTY ("min-x", LayoutPosition, minX) \
    SELKIRT_STYLE_PROPERTY ("max-x", LayoutPosition, maxX) \
    SELKIRT_STYLE_PROPERTY ("y", LayoutPosition, y) \
    SELKIRT_STYLE_PROPERTY ("min-y", LayoutPosition, minY) \
    SELKIRT_STYLE_PROPERTY ("max-y", LayoutPosition, maxY) \
    SELKIRT_STYLE_PROPERTY ("width", LayoutPosition, width) \
    SELKIRT_STYLE_PROPERTY ("min-width", LayoutPosition, minWidth) \
    SELKIRT_STYLE_PROPERTY ("max-width", LayoutPosition, maxWidth) \
    SELKIRT_STYLE_PROPERTY ("height", LayoutPosition, height) \
    SELKIRT_STYLE_PROPERTY ("min-height", LayoutPosition, minHeight) \
    SELKIRT_STYLE_PROPERTY ("max-height", LayoutPosition, maxHeight) \
    SELKIRT_STYLE_PROPERTY ("xPositionning", LayoutRelativeTo, xPositionning) \
    SELKIRT_STYLE_PROPERTY ("yPositionning", LayoutRelativeTo, yPositionning) \
    SELKIRT_STYLE_PROPERTY ("font-family", LayoutString, fontFamily) \
    SELKIRT_STYLE_PROPERTY ("font-height", LayoutPosition, fontHeight) \
    SELKIRT_STYLE_PROPERTY ("font-style", LayoutInt, fontStyle) \
    SELKIRT_STYLE_PROPERTY ("color", LayoutColor, color) \
    SELKIRT_STYLE_PROPERTY ("color-over", LayoutColor, colorOver) \
    SELKIRT_STYLE_PROPERTY ("color-disabled", LayoutColor, colorDisabled) \
    SELKIRT_STYLE_PROPERTY ("color-active", LayoutColor, colorActive) \
    SELKIRT_STYLE_PROPERTY ("color-active-over", LayoutColor, colorActiveOver) \
    SELKIRT_STYLE_PROPERTY ("color-active-disabled", LayoutColor, colorActiveDisabled) \
    SELKIRT_STYLE_PROPERTY ("text-align", LayoutPlacement, textAlign) \
    SELKIRT_STYLE_PROPERTY ("text-elipsis", LayoutInt, textElipsis) \
    SELKIRT_STYLE_PROPERTY ("text-transform", LayoutInt, textTransform) \
    SELKIRT_STYLE_PROPERTY ("border-color", LayoutColor, borderColor) \
    SELKIRT_STYLE_PROPERTY ("border-color-active", LayoutColor, borderColorActive) \
    SELKIRT_STYLE_PROPERTY ("border-color-over", LayoutColor, borderColorOver) \
    SELKIRT_STYLE_PROPERTY ("border-color-active-over", LayoutColor, borderColorActiveOver) \
    SELKIRT_STYLE_PROPERTY ("border-type", LayoutInt, borderType) \
    SELKIRT_STYLE_PROPERTY ("border-top", LayoutInt, borderTop) \
    SELKIRT_STYLE_PROPERTY ("border-bottom", LayoutInt, borderBottom) \
    SELKIRT_STYLE_PROPERTY ("border-left", LayoutInt, borderLeft) \
    SELKIRT_STYLE_PROPERTY ("border-right", LayoutInt, borderRight) \
    SELKIRT_STYLE_PROPERTY ("border-radius-top-left", LayoutInt, borderRadiusTopLeft) \
    SELKIRT_STYLE_PROPERTY ("border-radius-bottom-left", LayoutInt, borderRadiusBottomLeft) \
    SELKIRT_STYLE_PROPERTY ("border-radius-top-right", LayoutInt, borderRadiusTopRight) \
    SELKIRT_STYLE_PROPERTY ("border-radius-bottom-right", LayoutInt, borderRadiusBottomRight) \
    SELKIRT_STYLE_PROPERTY ("margin-top", LayoutInt, marginTop) \
    SELKIRT_STYLE_PROPERTY ("margin-bottom", LayoutInt, marginBottom) \
    SELKIRT_STYLE_PROPERTY ("margin-left", LayoutInt, marginLeft) \
    SELKIRT_STYLE_PROPERTY ("margin-right", LayoutInt, marginRight) \
    SELKIRT_STYLE_PROPERTY ("padding-top", LayoutInt, paddingTop) \
    SELKIRT_STYLE_PROPERTY ("padding-bottom", LayoutInt, paddingBottom) \
    SELKIRT_STYLE_PROPERTY ("padding-left", LayoutInt, paddingLeft) \
    SELKIRT_STYLE_PROPERTY ("padding-right", LayoutInt, paddingRight) \
    SELKIRT_STYLE_PROPERTY ("background-color", LayoutColor, backgroundColor) \
    SELKIRT_STYLE_PROPERTY ("background-color-active", LayoutColor, backgroundColorActive) \
    SELKIRT_STYLE_PROPERTY ("background-color-over", LayoutColor, backgroundColorOver) \
    SELKIRT_STYLE_PROPERTY ("background-color-active-over", LayoutColor, backgroundColorActiveOver) \
    SELKIRT_STYLE_PROPERTY ("background-color-gradient", LayoutColor, backgroundColorGradient) \
    SELKIRT_STYLE_PROPERTY ("background-color-gradient-active", LayoutColor, backgroundColorGradientActive) \
    SELKIRT_STYLE_PROPERTY ("background-color-gradient-is-radial", LayoutBool, backgroundColorGradientIsRadial) \
    SELKIRT_STYLE_PROPERTY ("background-overlay-color", LayoutColor, backgroundOverlayColor) \
    SELKIRT_STYLE_PROPERTY ("background-overlay-color-active", LayoutColor, backgroundOverlayColorActive) \
    SELKIRT_STYLE_PROPERTY ("background-image", LayoutString, backgroundImage) \
    SELKIRT_STYLE_PROPERTY ("background-image-over", LayoutString, backgroundImageOver) \
    SELKIRT_STYLE_PROPERTY ("background-image-active", LayoutString, backgroundImageActive) \
    SELKIRT_STYLE_PROPERTY ("background-image-active-over", LayoutString, backgroundImageActiveOver) \
    SELKIRT_STYLE_PROPERTY ("background-image-map", LayoutIntArray, backgroundImageMap) \
    SELKIRT_STYLE_PROPERTY ("background-align", LayoutPlacement, backgroundAlign) \
    SELKIRT_STYLE_PROPERTY ("background-repeat", LayoutRepeatType, backgroundRepeat) \
    SELKIRT_STYLE_PROPERTY ("background-stretch-image", LayoutBool, backgroundStretchImage) \
    SELKIRT_STYLE_PROPERTY ("button-stretch-image", LayoutBool, buttonStretchImage) \
    SELKIRT_STYLE_PROPERTY ("button-map", LayoutIntArray, buttonMap) \
    SELKIRT_STYLE_PROPERTY ("button-normal", LayoutString, buttonNormal) \
    SELKIRT_STYLE_PROPERTY ("button-over", LayoutString, buttonOver) \
    SELKIRT_STYLE_PROPERTY ("button-down", LayoutString, buttonDown) \
    SELKIRT_STYLE_PROPERTY ("button-down-over", LayoutString, buttonDownOver) \
    SELKIRT_STYLE_PROPERTY ("button-align", LayoutPlacement, buttonAlign) \
    SELKIRT_STYLE_PROPERTY ("button-ghost", LayoutString, buttonGhost) \
    SELKIRT_STYLE_PROPERTY ("button-mask", LayoutString, buttonMask) \
    SELKIRT_STYLE_PROPERTY ("button-slice-count", LayoutInt, buttonSliceCount) \
    SELKIRT_STYLE_PROPERTY ("button-angle-origin", LayoutFloat, buttonAngleOrigin) \
    SELKIRT_STYLE_PROPERTY ("button-angle-start", LayoutFloat, buttonAngleStart) \
    SELKIRT_STYLE_PROPERTY ("button-angle-end", LayoutFloat, buttonAngleEnd) \
    SELKIRT_STYLE_PROPERTY ("button-slice-horizontal", LayoutBool, buttonSliceHorizontal) \
    SELKIRT_STYLE_PROPERTY ("effect", LayoutStringArray, effect) \
    SELKIRT_STYLE_PROPERTY ("cursor", LayoutCursor, cursor)

/** The described style of a skin node, or the body of a style class: its class list and one value per
    style property, each with its set flag, so that a record also serves as a partial style. Message
    thread. */
class LayoutComponentStyle
{
public:
    /** Every property unset with its default, no classes. */
    LayoutComponentStyle() = default;

    virtual ~LayoutComponentStyle() = default;

    /** Copies the class list, then every property with its set flag. */
    LayoutComponentStyle (const LayoutComponentStyle&) = default;

    /** Copies the class list, then every property with its set flag. */
    LayoutComponentStyle& operator= (const LayoutComponentStyle&) = default;

    /** Equal class texts in order and equal values; set flags are not compared. */
    bool operator== (const LayoutComponentStyle& other) const;

    /** Not operator==. */
    bool operator!= (const LayoutComponentStyle& other) const { return !(*this == other); }

    /** Clears every property's set flag (values stay), and the class list when asked. */
    void reset (bool clearClasses);

    /** Reads a property by its attribute name, or the four sides of "border", "border-radius", "padding" and
        "margin"; the drawable names and names that start or end with "_" are accepted and ignored. False,
        with "Unsupported style property: " + name logged at level 3, for any other name. */
    bool setProperty (const juce::String& name, const juce::String& value);

    /** Whether the name is one of the record's properties. */
    static bool isKnownProperty (const juce::String& name);

    /** Lays the source's set properties over this record's ("visible" by LayoutBool::mergeFrom), and puts
        the source's classes in front of the class named className (at the end when it is empty or absent),
        each once. Merging the same source twice changes nothing more. */
    void mergeFrom (const LayoutComponentStyle& source, const juce::String& className);

    /** Appends the class text's tokens when asked (white space separated, quotes kept whole), then
        applyClasses. */
    void applyClassAttribute (const juce::String& classText, const StyleClassMap& map, bool addTokens);

    /** Appends copies of the list's tokens when asked, then applyClasses. */
    void applyClassList (const TemplatedStringArray& list, const StyleClassMap& map, bool addTokens);

    /** Merges every class of the class list from the map, in order. A token "condition:name" is applied
        only when its condition holds, and then becomes "name" for good; empty and unfilled tokens are
        skipped; an unknown name is warned "Using unknown style class: ". */
    void applyClasses (const StyleClassMap& map);

    /** Visits every property with its attribute name, in the record's order. */
    void
    forEachProperty (const std::function<void (const juce::String& name, LayoutSettableProperty&)>& visit);

    TemplatedStringArray classes;

    LayoutBool debug{false};
    LayoutBool persistantState{false};
    LayoutInt isOnDesktop{0};
    LayoutInt desktopFlags{0};
    LayoutBool forceOpaque{false};
    LayoutBool forceHandleMouseEvents{false};
    LayoutString inheritFrom;
    LayoutBool visible{true};
    LayoutFloat opacity{1.0f};
    LayoutBool overflow{false};
    LayoutBool overflowVisible{false};
    LayoutPlacement overflowAlign{3};
    LayoutPosition x;
    LayoutPosition minX;
    LayoutPosition maxX;
    LayoutPosition y;
    LayoutPosition minY;
    LayoutPosition maxY;
    LayoutPosition width;
    LayoutPosition minWidth;
    LayoutPosition maxWidth;
    LayoutPosition height;
    LayoutPosition minHeight;
    LayoutPosition maxHeight;
    LayoutRelativeTo xPositionning;
    LayoutRelativeTo yPositionning;
    LayoutString fontFamily;
    LayoutPosition fontHeight;
    LayoutInt fontStyle{0};
    LayoutColor color;
    LayoutColor colorOver;
    LayoutColor colorDisabled;
    LayoutColor colorActive;
    LayoutColor colorActiveOver;
    LayoutColor colorActiveDisabled;
    LayoutPlacement textAlign{0};
    LayoutInt textElipsis{1};
    LayoutInt textTransform{0};
    LayoutColor borderColor;
    LayoutColor borderColorActive;
    LayoutColor borderColorOver;
    LayoutColor borderColorActiveOver;
    LayoutInt borderType{0};
    LayoutInt borderTop{0};
    LayoutInt borderBottom{0};
    LayoutInt borderLeft{0};
    LayoutInt borderRight{0};
    LayoutInt borderRadiusTopLeft{0};
    LayoutInt borderRadiusBottomLeft{0};
    LayoutInt borderRadiusTopRight{0};
    LayoutInt borderRadiusBottomRight{0};
    LayoutInt marginTop{0};
    LayoutInt marginBottom{0};
    LayoutInt marginLeft{0};
    LayoutInt marginRight{0};
    LayoutInt paddingTop{0};
    LayoutInt paddingBottom{0};
    LayoutInt paddingLeft{0};
    LayoutInt paddingRight{0};
    LayoutColor backgroundColor;
    LayoutColor backgroundColorActive;
    LayoutColor backgroundColorOver;
    LayoutColor backgroundColorActiveOver;
    LayoutColor backgroundColorGradient;
    LayoutColor backgroundColorGradientActive;
    LayoutBool backgroundColorGradientIsRadial{false};
    LayoutColor backgroundOverlayColor;
    LayoutColor backgroundOverlayColorActive;
    LayoutString backgroundImage;
    LayoutString backgroundImageOver;
    LayoutString backgroundImageActive;
    LayoutString backgroundImageActiveOver;
    LayoutIntArray backgroundImageMap;
    LayoutPlacement backgroundAlign{7};
    LayoutRepeatType backgroundRepeat;
    LayoutBool backgroundStretchImage{false};
    LayoutBool buttonStretchImage{false};
    LayoutIntArray buttonMap;
    LayoutString buttonNormal;
    LayoutString buttonOver;
    LayoutString buttonDown;
    LayoutString buttonDownOver;
    LayoutPlacement buttonAlign{7};
    LayoutString buttonGhost;
    LayoutString buttonMask;
    LayoutInt buttonSliceCount{0};
    LayoutFloat buttonAngleOrigin{0.0f};
    LayoutFloat buttonAngleStart{0.0f};
    LayoutFloat buttonAngleEnd{0.0f};
    LayoutBool buttonSliceHorizontal{true};
    LayoutStringArray effect;
    LayoutCursor cursor{juce::MouseCursor::NormalCursor};
};

/** A style class as a style document defines it: its body, its name and a second text the layout manager
    keeps with it. Message thread. */
struct StyleClassRecord
{
    /** The element's tag is the class name; every attribute goes through setProperty, in document order
        (children are not read). */
    void loadFromXml (const juce::XmlElement& element);

    LayoutComponentStyle style;
    juce::String name;
    juce::String secondText;
};

/** Whether a condition of a class token or a feature attribute holds: "osx" forms (always, on this
    system), "plugin-video", "feature=Name" and "!feature=Name" on the product's features; anything else
    never. Message thread. */
bool evaluateCondition (const juce::String& condition);

/** Whether an element's "feature" and "notFeature" attributes let it take part. Message thread. */
bool isEnabledByFeatureAttributes (const juce::XmlElement& element);

/** The system minor version the "osx10.N" conditions compare with; a fixed 15 here, where every such
    condition is met. */
int getConditionSystemMinorVersion() noexcept;

} // namespace maquillage
