#pragma once

#include "skin/layout/SingletonSlot.h"

#include <juce_core/juce_core.h>

#include <map>
#include <shared_mutex>

namespace maquillage
{

/** The skin's look-and-feel documents as loaded, and the icon paths they declare, looked up by the icon
    name's 32-bit hash. Message thread, except getInstance and getIconPath. */
class LookAndFeelCatalog
{
public:
    /** The one catalogue, made on first use; never null. Any thread. */
    static LookAndFeelCatalog& getInstance();

    /** Deletes the catalogue. The message thread. */
    static void deleteInstance();

    /** Forgets every document and icon path. */
    void clear();

    /** Keeps a look-and-feel document's text. */
    void loadFromText (const juce::String& text);

    /** The documents loaded, in order. */
    juce::StringArray getTexts() const;

    /** Declares the image path of an icon name (the documents' icon table). */
    void setIconPath (const juce::String& iconName, const juce::String& path);

    /** The image path declared for the icon name, or empty. Any thread. */
    juce::String getIconPath (const juce::String& iconName) const;

private:
    LookAndFeelCatalog() = default;

    mutable std::shared_mutex lock; // icon lookups share it
    juce::StringArray texts;
    std::map<juce::int32, juce::String> iconPaths;

    static SingletonSlot<LookAndFeelCatalog>& slot();
};

} // namespace maquillage
