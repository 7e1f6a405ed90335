#include "skin/style/LayoutComponentStyle.h"

#include "skin/layout/DeveloperConsole.h"

namespace maquillage
{
namespace
{
    using Reader = void (*) (LayoutComponentStyle&, const juce::String&);

    template <typename T, T LayoutComponentStyle::*member>
    void readInto (LayoutComponentStyle& style, const juce::String& text)
    {
        style.*member = text;
    }

    struct Entry
    {
        const char* name;
        Reader read;
        LayoutSettableProperty& (*get) (LayoutComponentStyle&);
        void (*merge) (LayoutComponentStyle&, const LayoutComponentStyle&);
    };

#define SELKIRT_STYLE_ENTRY(attribute, Type, member)                                                         \
    Entry                                                                                                    \
    {                                                                                                        \
        attribute, &readInto<Type, &LayoutComponentStyle::member>,                                           \
            [] (LayoutComponentStyle& s) -> LayoutSettableProperty& { return s.member; },                    \
            [] (LayoutComponentStyle& to, const LayoutComponentStyle& from)                                  \
        {                                                                                                    \
            if (from.member.isSet())                                                                         \
                to.member = from.member;                                                                     \
        }                                                                                                    \
    }

    const Entry entries[] = {
        SELKIRT_STYLE_ENTRY ("visible", LayoutBool, visible),
        SELKIRT_STYLE_ENTRY ("persistantState", LayoutBool, persistantState),
        SELKIRT_STYLE_ENTRY ("isOnDesktop", LayoutInt, isOnDesktop),
        SELKIRT_STYLE_ENTRY ("desktopFlags", LayoutInt, desktopFlags),
        SELKIRT_STYLE_ENTRY ("inherit-from", LayoutString, inheritFrom),
        SELKIRT_STYLE_ENTRY ("effect", LayoutString, effect),
        SELKIRT_STYLE_ENTRY ("cursor", LayoutString, cursor),
        SELKIRT_STYLE_ENTRY ("x", LayoutPosition, x),
        SELKIRT_STYLE_ENTRY ("y", LayoutPosition, y),
        SELKIRT_STYLE_ENTRY ("width", LayoutPosition, width),
        SELKIRT_STYLE_ENTRY ("height", LayoutPosition, height),
        SELKIRT_STYLE_ENTRY ("min-x", LayoutPosition, minX),
        SELKIRT_STYLE_ENTRY ("max-x", LayoutPosition, maxX),
        SELKIRT_STYLE_ENTRY ("min-y", LayoutPosition, minY),
        SELKIRT_STYLE_ENTRY ("max-y", LayoutPosition, maxY),
        SELKIRT_STYLE_ENTRY ("min-width", LayoutPosition, minWidth),
        SELKIRT_STYLE_ENTRY ("max-width", LayoutPosition, maxWidth),
        SELKIRT_STYLE_ENTRY ("min-height", LayoutPosition, minHeight),
        SELKIRT_STYLE_ENTRY ("max-height", LayoutPosition, maxHeight),
        SELKIRT_STYLE_ENTRY ("xPositionning", LayoutRelativeTo, xPositionning),
        SELKIRT_STYLE_ENTRY ("yPositionning", LayoutRelativeTo, yPositionning),
        SELKIRT_STYLE_ENTRY ("font-height", LayoutPosition, fontHeight),
        SELKIRT_STYLE_ENTRY ("font-style", LayoutInt, fontStyle),
        SELKIRT_STYLE_ENTRY ("margin-top", LayoutInt, marginTop),
        SELKIRT_STYLE_ENTRY ("margin-bottom", LayoutInt, marginBottom),
        SELKIRT_STYLE_ENTRY ("margin-left", LayoutInt, marginLeft),
        SELKIRT_STYLE_ENTRY ("margin-right", LayoutInt, marginRight),
        SELKIRT_STYLE_ENTRY ("padding-top", LayoutInt, paddingTop),
        SELKIRT_STYLE_ENTRY ("padding-bottom", LayoutInt, paddingBottom),
        SELKIRT_STYLE_ENTRY ("padding-left", LayoutInt, paddingLeft),
        SELKIRT_STYLE_ENTRY ("padding-right", LayoutInt, paddingRight),
        SELKIRT_STYLE_ENTRY ("debug", LayoutBool, debug),
        SELKIRT_STYLE_ENTRY ("forceOpaque", LayoutBool, forceOpaque),
        SELKIRT_STYLE_ENTRY ("font-family", LayoutString, fontFamily),
        SELKIRT_STYLE_ENTRY ("color", LayoutColor, color),
        SELKIRT_STYLE_ENTRY ("color-active", LayoutColor, colorActive),
        SELKIRT_STYLE_ENTRY ("color-disabled", LayoutColor, colorDisabled),
        SELKIRT_STYLE_ENTRY ("text-align", LayoutPlacement, textAlign),
        SELKIRT_STYLE_ENTRY ("text-elipsis", LayoutInt, textElipsis),
        SELKIRT_STYLE_ENTRY ("border-color", LayoutColor, borderColor),
        SELKIRT_STYLE_ENTRY ("border-top", LayoutInt, borderTop),
        SELKIRT_STYLE_ENTRY ("border-bottom", LayoutInt, borderBottom),
        SELKIRT_STYLE_ENTRY ("border-left", LayoutInt, borderLeft),
        SELKIRT_STYLE_ENTRY ("border-right", LayoutInt, borderRight),
        SELKIRT_STYLE_ENTRY ("background-color", LayoutColor, backgroundColor),
        SELKIRT_STYLE_ENTRY ("background-color-active", LayoutColor, backgroundColorActive),
        SELKIRT_STYLE_ENTRY ("background-color-gradient", LayoutColor, backgroundColorGradient),
        SELKIRT_STYLE_ENTRY ("background-color-gradient-active", LayoutColor, backgroundColorGradientActive),
        SELKIRT_STYLE_ENTRY ("background-image", LayoutString, backgroundImage),
        SELKIRT_STYLE_ENTRY ("background-image-active", LayoutString, backgroundImageActive),
        SELKIRT_STYLE_ENTRY ("background-image-map", LayoutIntArray, backgroundImageMap),
        SELKIRT_STYLE_ENTRY ("background-align", LayoutPlacement, backgroundAlign),
        SELKIRT_STYLE_ENTRY ("background-repeat", LayoutRepeatType, backgroundRepeat),
        SELKIRT_STYLE_ENTRY ("button-stretch-image", LayoutBool, buttonStretchImage),
        SELKIRT_STYLE_ENTRY ("button-map", LayoutIntArray, buttonMap),
        SELKIRT_STYLE_ENTRY ("button-slice-count", LayoutInt, buttonSliceCount),
        SELKIRT_STYLE_ENTRY ("button-normal", LayoutString, buttonNormal),
        SELKIRT_STYLE_ENTRY ("button-mask", LayoutString, buttonMask),
        SELKIRT_STYLE_ENTRY ("button-over", LayoutString, buttonOver),
        SELKIRT_STYLE_ENTRY ("button-down", LayoutString, buttonDown),
        SELKIRT_STYLE_ENTRY ("button-down-over", LayoutString, buttonDownOver),
    };

#undef SELKIRT_STYLE_ENTRY

    const Entry* find (const juce::String& name)
    {
        for (auto& entry : entries)
            if (name == entry.name)
                return &entry;

        return nullptr;
    }
} // namespace

void LayoutComponentStyle::reset (bool clearClasses)
{
    for (auto& entry : entries)
        entry.get (*this).setIsSet (false);

    if (clearClasses)
        classes.clear();
}

bool LayoutComponentStyle::setProperty (const juce::String& name, const juce::String& value)
{
    if (auto* entry = find (name))
    {
        entry->read (*this, value);
        return true;
    }

    DeveloperConsole::logLine ("Unsupported style property: " + name, 3);
    return false;
}

bool LayoutComponentStyle::isKnownProperty (const juce::String& name)
{
    return find (name) != nullptr;
}

void LayoutComponentStyle::mergeSetProperties (const LayoutComponentStyle& other)
{
    for (auto& entry : entries)
        entry.merge (*this, other);
}

void LayoutComponentStyle::loadFromXml (LayoutComponentStyle& record, const juce::XmlElement& element)
{
    record.classes.add (TemplatedString (element.getTagName()));

    for (int i = 0; i < element.getNumAttributes(); ++i)
        record.setProperty (element.getAttributeName (i), element.getAttributeValue (i));
}

void LayoutComponentStyle::applyClassList (LayoutComponentStyle& style, const TemplatedStringArray& list,
                                           const StyleClassMap& map, bool replace)
{
    if (replace)
        style.classes.clear();

    for (int i = 0; i < list.size(); ++i)
    {
        const auto& name = list[i].getText();

        if (name.isEmpty())
            continue;

        style.classes.add (list[i]);
        auto found = map.find (name);

        if (found == map.end())
            DeveloperConsole::logLine ("Using unknown style class: " + name, 3);
        else
            style.mergeSetProperties (found->second);
    }
}

void LayoutComponentStyle::applyClassAttribute (LayoutComponentStyle& style, const juce::String& classText,
                                                const StyleClassMap& map, bool add)
{
    TemplatedStringArray list;
    list.addTokens (classText, true);
    applyClassList (style, list, map, !add);
}

void LayoutComponentStyle::forEachProperty (
    const std::function<void (const juce::String& name, LayoutSettableProperty&)>& visit)
{
    for (auto& entry : entries)
        visit (entry.name, entry.get (*this));
}

} // namespace maquillage
