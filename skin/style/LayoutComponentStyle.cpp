/*
 * Reads, merges and compares style records through one table with a row of small functions per
 * property, so that the general operations need no code per property. Attributes enter by
 * setProperty, directly or from StyleClassRecord::loadFromXml. The class list is then walked by
 * applyClasses, which settles each token's condition, looks the class up in the map and lays it
 * over the record with mergeFrom. That merge may insert further classes into the very list being
 * walked. Conditions are answered from a fixed system version, the product's features and one
 * setting.
 */
#include "skin/style/LayoutComponentStyle.h"

#include "skin/layout/DeveloperConsole.h"
#include "skin/layout/LayoutManager.h"

#include "settings/ProductFeatures.h"
#include "settings/SettingsManager.h"

namespace maquillage
{
namespace
{
    // One row of the table. The functions are lambdas without captures, so they convert to plain
    // pointers and reach the record only through their arguments.
    struct Property
    {
        const char* name;
        void (*read) (LayoutComponentStyle&, const juce::String&);
        LayoutSettableProperty& (*get) (LayoutComponentStyle&);
        // Copies the member only when the source has it set, so a partial style leaves the other
        // values alone.
        void (*merge) (LayoutComponentStyle&, const LayoutComponentStyle&);
        bool (*equal) (const LayoutComponentStyle&, const LayoutComponentStyle&);
    };

// The text assignment picks the member type's own parser, and the merge uses its copy assignment,
// so a new property needs a member and a line in SELKIRT_STYLE_PROPERTIES but no code here.
#define SELKIRT_STYLE_ENTRY(attribute, Type, member)                                                         \
    Property{attribute,                                                                                      \
             [] (LayoutComponentStyle& s, const juce::String& text) { s.member = text; },                    \
             [] (LayoutComponentStyle& s) -> LayoutSettableProperty& { return s.member; },                   \
             [] (LayoutComponentStyle& to, const LayoutComponentStyle& from)                                 \
             {                                                                                               \
                 if (from.member.isSet())                                                                    \
                     to.member = from.member;                                                                \
             },                                                                                              \
             [] (const LayoutComponentStyle& a, const LayoutComponentStyle& b)                               \
             { return a.member == b.member; }},

    const Property properties[] = {SELKIRT_STYLE_PROPERTIES (SELKIRT_STYLE_ENTRY)};

#undef SELKIRT_STYLE_ENTRY

    const Property* find (const juce::String& name)
    {
        for (auto& property : properties)
            if (name == property.name)
                return &property;

        return nullptr;
    }

    struct Group
    {
        const char* name;
        // Each side must be a name in the properties table, since setProperty uses the result of
        // find on it without a null check.
        const char* sides[4];
    };

    constexpr Group groups[] = {
        {"border", {"border-top", "border-bottom", "border-left", "border-right"}},
        {"border-radius",
         {"border-radius-top-left", "border-radius-bottom-left", "border-radius-top-right",
          "border-radius-bottom-right"}},
        {"padding", {"padding-top", "padding-bottom", "padding-left", "padding-right"}},
        {"margin", {"margin-top", "margin-bottom", "margin-left", "margin-right"}},
    };

    bool isIgnoredName (const juce::String& name)
    {
        return name == "background-drawable" || name == "background-drawable-active" || name.startsWithChar ('_')
               || name.endsWithChar ('_');
    }

    // A token still holding "{{" or "}}" is passed over but stays in the list, so a later
    // applyClasses can take it once it is filled.
    bool isResolved (const TemplatedString& token)
    {
        const auto& text = token.getText();
        return !text.contains ("{{") && !text.contains ("}}");
    }

    // The result is empty both when the marker is absent and when nothing follows it; callers that
    // care must tell the two apart.
    juce::String textAfterIgnoringCase (const juce::String& text, const juce::String& marker)
    {
        const auto at = text.indexOfIgnoreCase (marker);
        return at < 0 ? juce::String() : text.substring (at + marker.length());
    }

    bool isPluginVideoActive()
    {
        if (!getProductFeatures().pluginSupport)
            return false;

        // Asking about a condition must not bring a manager into being; with no manager or no
        // settings the answer is false.
        auto* manager = LayoutManager::getInstanceWithoutCreating();
        auto* settings = manager != nullptr ? manager->getSettingsManager() : nullptr;

        if (settings == nullptr || settings->getSettingId ("Activate Video") < 0)
            return false;

        return settings->getValueByName ("Activate Video").getBool();
    }
} // namespace

bool LayoutComponentStyle::operator== (const LayoutComponentStyle& other) const
{
    if (classes.size() != other.classes.size())
        return false;

    for (int i = 0; i < classes.size(); ++i)
        if (classes[i].getText() != other.classes[i].getText())
            return false;

    // Each type compares by its own rule; for LayoutBool that is the plain value, so a "!" mark
    // makes no difference.
    for (auto& property : properties)
        if (!property.equal (*this, other))
            return false;

    return true;
}

void LayoutComponentStyle::reset (bool clearClasses)
{
    for (auto& property : properties)
        property.get (*this).setIsSet (false);

    if (clearClasses)
        classes.clear();
}

bool LayoutComponentStyle::setProperty (const juce::String& name, const juce::String& value)
{
    if (auto* property = find (name))
    {
        property->read (*this, value);
        return true;
    }

    for (auto& group : groups)
    {
        if (name == group.name)
        {
            // A shorthand such as padding="4" is read once per side, so each side ends up with its
            // own value and set flag.
            for (auto* side : group.sides)
                find (side)->read (*this, value);

            return true;
        }
    }

    if (isIgnoredName (name))
        return true;

    DeveloperConsole::logLine ("Unsupported style property: " + name, 3);
    return false;
}

bool LayoutComponentStyle::isKnownProperty (const juce::String& name)
{
    return find (name) != nullptr;
}

void LayoutComponentStyle::mergeFrom (const LayoutComponentStyle& source, const juce::String& className)
{
    // The source may be this very record (a class merged into itself): work from a copy of its list.
    const auto sourceClasses = source.classes;

    for (int t = 0; t < sourceClasses.size(); ++t)
    {
        const auto& token = sourceClasses[t];
        // Removing an earlier copy keeps the class listed once. It comes before the search for
        // className because removal shifts the positions.
        classes.removeString (token.getText(), false);
        int at = classes.size();

        if (className.isNotEmpty())
        {
            for (int i = 0; i < classes.size(); ++i)
            {
                if (classes[i].getText() == className)
                {
                    at = i;
                    break;
                }
            }
        }

        // The position is found afresh for each token, which keeps the source's order: with A, B
        // in the list and a source A bringing C, D, the list becomes C, A, B and then C, D, A, B.
        classes.insert (at, token);
    }

    // A visibility written with "!" survives later plain ones: "visible" merges by its own rule.
    const auto visibleBefore = visible;

    for (auto& property : properties)
        property.merge (*this, source);

    // The table's merge has just copied "visible" along with its mark. Going back to the earlier
    // value lets LayoutBool::mergeFrom decide: a marked false here stays false against a plain
    // true from the source.
    if (source.visible.isSet())
    {
        visible = visibleBefore;
        visible.mergeFrom (source.visible);
    }
}

// With addTokens false the present list is simply walked again, which gives a token whose
// condition failed earlier another chance.
void LayoutComponentStyle::applyClassAttribute (const juce::String& classText, const StyleClassMap& map,
                                                bool addTokens)
{
    if (addTokens)
        classes.addTokens (classText, true);

    applyClasses (map);
}

void LayoutComponentStyle::applyClassList (const TemplatedStringArray& list, const StyleClassMap& map,
                                           bool addTokens)
{
    if (addTokens)
        for (int i = 0; i < list.size(); ++i)
            classes.add (list[i]);

    applyClasses (map);
}

void LayoutComponentStyle::applyClasses (const StyleClassMap& map)
{
    // The list grows in front of the walk as classes bring their own classes: its length is read afresh at
    // every step, and a token met again merges nothing new.
    for (int i = 0; i < classes.size(); ++i)
    {
        auto& token = classes.getReference (i);

        if (token.isEmpty() || !isResolved (token))
            continue;

        // A copy, because mergeFrom below edits the list that token refers into; token must not be
        // used after that call.
        auto name = token.getText();
        const auto colon = name.indexOfChar (':');

        if (colon >= 0)
        {
            // "feature=Big:wide" asks for "feature=Big" and leaves "wide" as the name. A failed
            // token keeps its condition and its place. A leading colon gives an empty condition,
            // which does not hold.
            if (!evaluateCondition (name.substring (0, colon)))
                continue;

            name = name.substring (colon + 1);
            // mergeFrom searches the list for this bare name; with the condition still in front it
            // would find no match and put the source's classes at the end.
            token.setText (name, true);
        }

        const auto found = map.find (name);

        if (found == map.end())
        {
            DeveloperConsole::logLine ("Using unknown style class: " + name, 3);
            continue;
        }

        // Later classes are laid over earlier ones and over values the record already had, apart
        // from a marked "visible".
        mergeFrom (found->second, name);
    }
}

void LayoutComponentStyle::forEachProperty (
    const std::function<void (const juce::String& name, LayoutSettableProperty&)>& visit)
{
    // The visitor gets the live member and may change it. The name is a temporary string, so a
    // visitor that keeps it needs a copy.
    for (auto& property : properties)
        visit (property.name, property.get (*this));
}

void StyleClassRecord::loadFromXml (const juce::XmlElement& element)
{
    name = element.getTagName();

    // Order matters for shorthands: border="2" followed by border-top="5" leaves the top at 5,
    // while the reverse order makes all four 2. An unsupported attribute does not stop the rest.
    for (int i = 0; i < element.getNumAttributes(); ++i)
        style.setProperty (element.getAttributeName (i), element.getAttributeValue (i));
}

int getConditionSystemMinorVersion() noexcept
{
    return 15;
}

bool evaluateCondition (const juce::String& condition)
{
    // Tested first and matched anywhere in the text, so a condition containing "osx" does not
    // reach the forms below.
    if (condition.contains ("osx"))
    {
        const auto rest = textAfterIgnoringCase (condition, "osx");

        if (rest.isEmpty())
            return condition == "osx";

        // Each version is paired with the minor number just below it, so "osx10.9" means 10.9 or
        // newer: 15 > 8 holds. A suffix not listed, such as "10.12", holds without a comparison.
        static const std::pair<const char*, int> versions[] = {
            {"10.9", 8}, {"10.8", 7}, {"10.7", 6}, {"10.6", 5}, {"10.5", 4}};

        for (auto& [version, above] : versions)
            if (rest == version)
                return getConditionSystemMinorVersion() > above;

        return true;
    }

    if (condition == "plugin-video")
        return isPluginVideoActive();

    const bool negated = condition.startsWith ("!feature=");

    if (negated || condition.startsWith ("feature="))
    {
        // The search for "feature=" also skips a leading "!", so both forms yield the bare feature
        // name.
        const bool enabled = getProductFeatures().isEnabled (textAfterIgnoringCase (condition, "feature="));
        return negated ? !enabled : enabled;
    }

    // A misspelt condition ends here without a log line, and its class is not applied.
    return false;
}

// An element with both attributes needs the first feature on and the second off; one with neither
// passes. The values are bare names: a "!" inside one would count as part of the name.
bool isEnabledByFeatureAttributes (const juce::XmlElement& element)
{
    if (element.hasAttribute ("feature") && !evaluateCondition ("feature=" + element.getStringAttribute ("feature")))
        return false;

    if (element.hasAttribute ("notFeature")
        && evaluateCondition ("feature=" + element.getStringAttribute ("notFeature")))
        return false;

    return true;
}

} // namespace maquillage
