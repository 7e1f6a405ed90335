/*
 * Ties a key-mapping set to the settings store. Storing and clearing share one helper that writes
 * the mappings as XML text under a single key, and loading reads that key back. A change listener,
 * attached for the object's whole life, passes changes of the mappings on to the manager.
 */
#include "settings/DefaultKeyboardSettings.h"

#include "settings/KeyMappingContentComponent.h"
#include "settings/SettingsManager.h"

namespace settings
{

namespace default_keyboard_detail
{
    const char* const key = "keyMappings";

    // One XML document on one line, with its UTF-8 header (the property set's own XML form drops it).
    void storeMappings (juce::PropertySet& set, const juce::KeyPressMappingSet& mappings)
    {
        if (auto xml = mappings.createXml (true))
            set.setValue (key, xml->toString (juce::XmlElement::TextFormat().singleLine()));
    }
} // namespace default_keyboard_detail

DefaultKeyboardSettings::DefaultKeyboardSettings (juce::KeyPressMappingSet& mappingSet,
                                                  SettingsManager& owner)
    : mappings (mappingSet), manager (owner)
{
    mappings.addChangeListener (this);
}

DefaultKeyboardSettings::~DefaultKeyboardSettings()
{
    mappings.removeChangeListener (this);
}

std::unique_ptr<juce::Component> DefaultKeyboardSettings::createComponent()
{
    return std::make_unique<KeyMappingContentComponent> (mappings);
}

void DefaultKeyboardSettings::storeState (juce::PropertySet& set)
{
    default_keyboard_detail::storeMappings (set, mappings);
}

void DefaultKeyboardSettings::clearState (juce::PropertySet& set)
{
    // Resets a copy, which has no listeners of its own, so the live mappings stay and nothing is
    // announced. The defaults are written out rather than the entry removed, because loadState
    // changes nothing when the key is missing.
    juce::KeyPressMappingSet defaults (mappings);
    defaults.resetToDefaultMappings();
    default_keyboard_detail::storeMappings (set, defaults);
}

void DefaultKeyboardSettings::loadState (juce::PropertySet& set)
{
    loading = true;

    if (auto xml = set.getXmlValue (default_keyboard_detail::key))
        mappings.restoreFromXml (*xml);

    loading = false;
}

void DefaultKeyboardSettings::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // The flag mutes only a callback that arrives while loadState is still running.
    if (!loading)
        manager.settingsModified();
}

} // namespace settings
