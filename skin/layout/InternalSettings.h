#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace settings
{
class SettingsManager;
}

namespace maquillage
{

class LayoutComponent;

/** The skin engine's own store, kept as one XML document in a program setting: the user's skin paths,
    the states of persistent nodes, the skins' parameter values and what skin scripts store. Its values
    live in memory between load and save. Message thread. */
class InternalSettings
{
public:
    /** The root element of the stored document. */
    static constexpr const char* kRootName = "maquillageInternalSettings";

    /** The key of the user skin paths, joined by line feeds. */
    static constexpr const char* kUserSkinsKey = "userSkins";

    /** Stores the settings manager (not owned) and the setting's id, then loads. */
    void bind (settings::SettingsManager* manager, int id);

    /** Whether a settings manager and a setting id are stored. */
    bool isBound() const noexcept { return settingsManager != nullptr && settingId != -1; }

    /** Replaces the values by those of the bound setting's document and reads the user skins from them;
        a setting that is missing, empty or no XML leaves the values as they are. */
    void load();

    /** Stores each persisted node's state under its name (an empty state keeps the earlier one) and the
        user skins, then writes the document into the bound setting at once; nothing when unbound. */
    void save (const juce::Array<LayoutComponent*>& persisted);

    /** Stores the text under the key; nothing for an empty key or text. */
    void setText (const juce::String& key, const juce::String& text);

    /** Store a typed value under the key; nothing for an empty key. */
    void setDouble (const juce::String& key, double value);
    void setInt (const juce::String& key, int value);
    void setBool (const juce::String& key, bool value);

    /** The value under the key as text, or the default. */
    juce::String getText (const juce::String& key, const juce::String& defaultText = {}) const;

    /** The text under the key parsed as XML (owned by the caller), or null. */
    std::unique_ptr<juce::XmlElement> getXml (const juce::String& key) const;

    /** Whether a value is stored under the key. */
    bool containsKey (const juce::String& key) const { return values.containsKey (key); }

    /** Set the named program setting at once; nothing for an empty name or without a settings manager. */
    void setProgramText (const juce::String& name, const juce::String& text);
    void setProgramDouble (const juce::String& name, double value);
    void setProgramInt (const juce::String& name, int value);
    void setProgramBool (const juce::String& name, bool value);

    /** The text form of the named program setting; empty without a settings manager. */
    juce::String getProgramText (const juce::String& name) const;

    /** Adds the path unless it is listed (exact comparison). */
    void addUserSkin (const juce::String& path);

    /** Removes every entry equal to the path. */
    void removeUserSkin (const juce::String& path);

    /** Removes the entry at the index; nothing past the end. */
    void removeUserSkinAt (int index);

    /** The user skin paths, in list order. */
    const juce::StringArray& getUserSkins() const noexcept { return userSkins; }

    /** The stored values. */
    const juce::PropertySet& getValues() const noexcept { return values; }

    /** The keys of the stored values, in their order. */
    juce::StringArray getKeys() const
    {
        const juce::ScopedLock sl (values.getLock());
        return values.getAllProperties().getAllKeys();
    }

    /** The document text of the values, as save writes it. */
    juce::String createDocument() const;

    /** The text as an XML element name: every character other than a letter, a digit, "_", "-" or "."
        becomes "_", and a "_" goes in front when it does not start with a letter or "_". Any thread. */
    static juce::String toElementName (const juce::String& text);

    /** The stored document form of an element: header, "UTF-8", lines wrapped at 60. Any thread. */
    static juce::String toDocumentText (const juce::XmlElement& element);

private:
    settings::SettingsManager* settingsManager = nullptr;
    int settingId = -1;
    mutable juce::PropertySet values{false}; // its key list has no const access
    juce::StringArray userSkins;
    bool userSkinsEdited = false;
};

} // namespace maquillage
