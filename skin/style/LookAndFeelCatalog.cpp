/*
 * Reads look-and-feel descriptions from XML into a list of entries and copies their colours and
 * font name into the juce::LookAndFeel objects registered under the same name. Registration and
 * reading may come in either order: apply uses an entry that is already there, and read serves
 * objects registered earlier. Colour references are resolved while reading, so a definition must
 * come before its use in the document. Icons go into one list shared by all entries, guarded by
 * iconLock, while the entries and registrations are used without a lock.
 */
#include "skin/style/LookAndFeelCatalog.h"

#include "skin/style/ColorIdRegistry.h"
#include "skin/style/LayoutColor.h"

#include "skin/layout/DeveloperConsole.h"
#include "skin/layout/LayoutManager.h"
#include "skin/layout/SkinDocumentParser.h"
#include "skin/tree/LayoutComponent.h"

#include <algorithm>

namespace maquillage
{
namespace
{
    constexpr const char* kDefinitionPrefix = "colorDefinitions:";

    juce::Colour lookUpDefinition (const LookAndFeelCatalog::Entry& entry, const juce::String& reference)
    {
        // The hash covers the whole reference with its prefix, which is how read builds the keys.
        const auto key = reference.hashCode();

        // Derived definitions come first: a look-and-feel cannot redefine a name it derives.
        for (auto& [definition, colour] : entry.colourDefinitions)
            if (definition == key)
                return colour;

        // An unknown reference is no failure for the caller: it is logged and black stands in.
        DeveloperConsole::logLine ("Unknown color definition: " + reference, 4);
        return juce::Colours::black;
    }

    juce::String substituteDefinitions (const LookAndFeelCatalog::Entry& entry, juce::String path)
    {
        // Each pass swaps one reference for six hex digits, which cannot contain the prefix, so
        // the loop ends. With a red "accent", "colorDefinitions:accent&b" becomes "FF0000&b".
        for (auto start = path.indexOf (kDefinitionPrefix); start >= 0;
             start = path.indexOf (kDefinitionPrefix))
        {
            // A reference runs up to the next '&', or to the end of the path when there is none.
            const auto end = path.indexOfChar (start, '&');
            const auto reference = path.substring (start, end < 0 ? path.length() : end);
            path = path.replace (reference, lookUpDefinition (entry, reference).toDisplayString (false));
        }

        return path;
    }

    bool appliesToThisSystem (const juce::String& platform)
    {
        return platform == juce::SystemStats::getOperatingSystemName() || platform == "macos";
    }
} // namespace

SingletonSlot<LookAndFeelCatalog>& LookAndFeelCatalog::slot()
{
    // A function-local static is built on first use, and the language makes that initialisation
    // thread-safe.
    static SingletonSlot<LookAndFeelCatalog> theSlot;
    return theSlot;
}

LookAndFeelCatalog& LookAndFeelCatalog::getInstance()
{
    // Made under the slot's lock, never while it is being made: the catalogue's construction asks for
    // nothing, so the answer is never null.
    return *slot().getOrMake ([] { return new LookAndFeelCatalog(); });
}

void LookAndFeelCatalog::deleteInstance()
{
    // The slot gives up the pointer first, so the object is no longer held there when its
    // destructor runs.
    delete slot().release();
}

LookAndFeelCatalog::LookAndFeelCatalog() = default;

void LookAndFeelCatalog::read (const juce::String& text)
{
    juce::String error;
    const auto document = SkinDocumentParser::parse (text, error);

    // A text that does not parse leaves the entries, icons and registered look-and-feels as they
    // were.
    if (document == nullptr)
        return;

    bool coloursRead = false;
    // Asked for at each read rather than kept: the registry is deleted at shut-down on its own schedule.
    auto& colourIdRegistry = ColorIdRegistry::getInstance();

    for (auto* element : document->getChildWithTagNameIterator ("lookAndFeel"))
    {
        Entry entry;
        entry.id = element->getStringAttribute ("id");
        entry.name = element->getStringAttribute ("name");
        const auto derives = element->getStringAttribute ("derives");

        if (derives.isNotEmpty())
        {
            // Only entries already in the list can be found, so a base must stand earlier in this
            // document or come from an earlier read. An unknown id derives nothing.
            if (auto* base = findById (derives))
            {
                // Copied before the element's children are read, which puts the derived items at
                // the front of both lists. For definitions the first match wins; for colours the
                // last one set wins.
                entry.colourDefinitions = base->colourDefinitions;
                entry.colours = base->colours;
            }
        }

        for (auto* child : element->getChildIterator())
        {
            if (child->hasTagName ("colorDefinitions"))
            {
                for (auto* definition : child->getChildIterator())
                {
                    // Text between the tags also appears as child elements and carries no
                    // attributes to read.
                    if (definition->isTextElement())
                        continue;

                    const auto key =
                        (juce::String (kDefinitionPrefix) + definition->getStringAttribute ("name"))
                            .hashCode();
                    entry.colourDefinitions.emplace_back (
                        key, parseColourExpression (definition->getStringAttribute ("value")));
                    coloursRead = true;
                }
            }
            else if (child->hasTagName ("fonts"))
            {
                // When several fonts apply, the last one in the document stays.
                for (auto* font : child->getChildIterator())
                    if (!font->isTextElement() && appliesToThisSystem (font->getStringAttribute ("platform")))
                        entry.fontName = font->getAllSubText();
            }
            else if (child->hasTagName ("colors"))
            {
                for (auto* colour : child->getChildIterator())
                {
                    // Tags without a registered colour id are skipped, since setColour needs the
                    // numeric id.
                    if (colour->isTextElement() || !colourIdRegistry.contains (colour->getTagName()))
                        continue;

                    const auto value = colour->getStringAttribute ("color");
                    // The look-up sees the derived definitions and those read so far from this
                    // element; a "colors" block placed before its "colorDefinitions" would get
                    // black.
                    const auto resolved = value.startsWith (kDefinitionPrefix)
                                              ? lookUpDefinition (entry, value)
                                              : parseColourExpression (value);
                    entry.colours.emplace_back (colourIdRegistry.getColourId (colour->getTagName()),
                                                resolved);
                    coloursRead = true;
                }
            }
            else if (child->hasTagName ("icons") && child->getBoolAttribute ("active", false))
            {
                // Held for the whole block, so getIconPath on another thread sees either none or
                // all of its icons.
                const std::unique_lock only (iconLock);

                for (auto* icon : child->getChildIterator())
                    if (!icon->isTextElement())
                        icons.emplace_back (icon->getTagName().hashCode(),
                                            substituteDefinitions (entry, icon->getStringAttribute ("icon")));
            }
        }

        // The local entry is moved from here, so the code below goes through entries.back().
        entries.push_back (std::move (entry));

        // Look-and-feels registered before this entry was read get their colours and font now.
        for (auto& [lookAndFeel, name] : registeredLookAndFeels)
            if (name == entries.back().name)
                applyEntry (entries.back(), *lookAndFeel);
    }

    // One change message after the whole document, and none when it brought neither colours nor
    // definitions.
    if (coloursRead)
        repaintBody();
}

void LookAndFeelCatalog::apply (juce::LookAndFeel* lookAndFeel, const juce::String& name, bool repaint)
{
    if (lookAndFeel == nullptr)
        return;

    // Drops any earlier registration, so a look-and-feel has at most one name and a second call
    // switches it to the new one.
    unregister (lookAndFeel);
    registeredLookAndFeels.emplace_back (lookAndFeel, name);

    // The registration above is kept even when the name is unknown, so that a later read can still
    // apply the entry.
    const auto* entry = findByName (name);

    if (entry == nullptr)
        return;

    applyEntry (*entry, *lookAndFeel);

    if (!entry->colours.empty() && repaint)
        repaintBody();
}

void LookAndFeelCatalog::unregister (juce::LookAndFeel* lookAndFeel)
{
    // read dereferences the registered pointers without a check, so a look-and-feel must be taken
    // out before it is destroyed.
    std::erase_if (registeredLookAndFeels,
                   [lookAndFeel] (auto& registration) { return registration.first == lookAndFeel; });
}

bool LookAndFeelCatalog::isRegistered (const juce::LookAndFeel* lookAndFeel) const
{
    return std::any_of (registeredLookAndFeels.begin(), registeredLookAndFeels.end(),
                        [lookAndFeel] (auto& registration) { return registration.first == lookAndFeel; });
}

void LookAndFeelCatalog::clear()
{
    // Registrations stay, so entries read afterwards still reach the look-and-feels already known.
    entries.clear();
    const std::unique_lock only (iconLock);
    icons.clear();
}

juce::String LookAndFeelCatalog::getIconPath (const juce::String& iconName) const
{
    const auto key = iconName.hashCode();
    // The shared lock lets several readers search at once and keeps read and clear out until the
    // path has been copied for the caller.
    const std::shared_lock shared (iconLock);

    for (auto& [name, path] : icons)
        if (name == key)
            return path;

    return {};
}

juce::Colour LookAndFeelCatalog::getDefinedColour (const juce::String& lookAndFeelName,
                                                   const juce::String& reference) const
{
    const auto* entry = findByName (lookAndFeelName);
    // An unknown look-and-feel gives black without a log line, unlike an unknown reference.
    return entry != nullptr ? lookUpDefinition (*entry, reference) : juce::Colours::black;
}

std::vector<std::pair<int, juce::Colour>>
LookAndFeelCatalog::getColours (const juce::String& lookAndFeelName) const
{
    const auto* entry = findByName (lookAndFeelName);
    // Returns a copy in list order. An id may appear twice, first derived and then the entry's
    // own, and the later one counts.
    return entry != nullptr ? entry->colours : std::vector<std::pair<int, juce::Colour>>();
}

const LookAndFeelCatalog::Entry* LookAndFeelCatalog::findByName (const juce::String& name) const
{
    const auto found =
        std::find_if (entries.begin(), entries.end(), [&] (auto& e) { return e.name == name; });
    // Points into entries, so the result should not be kept across a read or clear.
    return found != entries.end() ? &*found : nullptr;
}

const LookAndFeelCatalog::Entry* LookAndFeelCatalog::findById (const juce::String& id) const
{
    const auto found = std::find_if (entries.begin(), entries.end(), [&] (auto& e) { return e.id == id; });
    return found != entries.end() ? &*found : nullptr;
}

void LookAndFeelCatalog::applyEntry (const Entry& entry, juce::LookAndFeel& lookAndFeel) const
{
    // In list order, so the entry's own colours win over the ones it derives.
    for (auto& [colourId, colour] : entry.colours)
        lookAndFeel.setColour (colourId, colour);

    lookAndFeel.setDefaultSansSerifTypefaceName (entry.fontName);
}

void LookAndFeelCatalog::repaintBody()
{
    // Asks for an existing manager only, so a colour change never creates one. The change message
    // goes from the body component down to its children.
    if (auto* manager = LayoutManager::getInstanceWithoutCreating())
        if (auto* body = manager->getBodyComponent())
            body->sendLookAndFeelChange();
}

} // namespace maquillage
