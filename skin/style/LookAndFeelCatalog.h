#pragma once

#include "skin/layout/SingletonSlot.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <shared_mutex>
#include <vector>

namespace maquillage
{

/** The skin's look-and-feel documents: per named look-and-feel its colour definitions, the colours it gives
    toolkit colour identifiers and its font, applied to the program's look-and-feels registered under that
    name; and the icon paths the documents declare. Message thread, except getInstance and getIconPath. */
class LookAndFeelCatalog
{
public:
    /** One look-and-feel of a document. */
    struct Entry
    {
        juce::String id;
        juce::String name;
        juce::String fontName;
        std::vector<std::pair<int, juce::Colour>> colourDefinitions; // hash of "colorDefinitions:" + name
        std::vector<std::pair<int, juce::Colour>> colours;           // colour identifier, colour
    };

    /** The one catalogue, made on first use; never null. Any thread. */
    static LookAndFeelCatalog& getInstance();

    /** The catalogue, or null when none was made (or it was deleted). Any thread. */
    static LookAndFeelCatalog* getInstanceWithoutCreating() noexcept { return slot().get(); }

    /** Deletes the catalogue. The message thread. */
    static void deleteInstance();

    /** Reads a look-and-feel document (its root's "lookAndFeel" children) and appends its entries and icons;
        each entry is applied to the look-and-feels registered under its name. A text that does not parse
        changes nothing. */
    void read (const juce::String& text);

    /** Registers the look-and-feel under the name (replacing its earlier registration) and applies the
        first entry of that name to it; with repaint, the skin's body is told of the change. */
    void apply (juce::LookAndFeel* lookAndFeel, const juce::String& name, bool repaint);

    /** Forgets the look-and-feel's registration (its destructor calls it). */
    void unregister (juce::LookAndFeel* lookAndFeel);

    /** Whether the look-and-feel is registered under some name; the pointer is only compared. */
    bool isRegistered (const juce::LookAndFeel* lookAndFeel) const;

    /** Forgets every entry and icon; registrations stay, and keep the colours they were given. */
    void clear();

    /** The path of the first icon read under the name, or empty. Any thread. */
    juce::String getIconPath (const juce::String& iconName) const;

    /** The colour of a reference ("colorDefinitions:grey") in the first entry of the name: opaque black,
        with an error logged, when the entry does not define it; opaque black when there is no entry. */
    juce::Colour getDefinedColour (const juce::String& lookAndFeelName, const juce::String& reference) const;

    /** The colours of the first entry of the name, or none. */
    std::vector<std::pair<int, juce::Colour>> getColours (const juce::String& lookAndFeelName) const;

private:
    LookAndFeelCatalog();

    const Entry* findByName (const juce::String& name) const;
    const Entry* findById (const juce::String& id) const;
    void applyEntry (const Entry& entry, juce::LookAndFeel& lookAndFeel) const;
    static void repaintBody();

    std::vector<Entry> entries;
    std::vector<std::pair<juce::LookAndFeel*, juce::String>> registeredLookAndFeels;

    mutable std::shared_mutex iconLock; // icon lookups come from any thread
    std::vector<std::pair<int, juce::String>> icons;

    static SingletonSlot<LookAndFeelCatalog>& slot();
};

} // namespace maquillage
