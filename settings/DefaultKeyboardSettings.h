#pragma once

#include "settings/KeyboardSettings.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace settings
{

class SettingsManager;

/** A complete keyboard group for key commands held in a juce::KeyPressMappingSet: its page is JUCE's
    key-mapping editor, and it stores the differences from the default mappings under "keyMappings". A
    change of the mappings marks the settings modified; the mapping set announces its changes
    asynchronously, so a restore is followed by one such mark. The mapping set and the manager must
    outlive the group. Message thread. */
class DefaultKeyboardSettings : public KeyboardSettings, private juce::ChangeListener
{
public:
    /** The group of the mapping set, telling the manager of changes. */
    DefaultKeyboardSettings (juce::KeyPressMappingSet& mappings, SettingsManager& manager);

    /** Stops listening to the mapping set. */
    ~DefaultKeyboardSettings() override;

    /** A new KeyMappingContentComponent on the mapping set. */
    std::unique_ptr<juce::Component> createComponent() override;

    /** Writes the mappings' differences from the defaults, as one line of XML, under "keyMappings". */
    void storeState (juce::PropertySet& set) override;

    /** Writes the default mappings under "keyMappings"; the mappings in use do not change. */
    void clearState (juce::PropertySet& set) override;

    /** Restores the mappings stored under "keyMappings"; without a readable entry nothing changes. */
    void loadState (juce::PropertySet& set) override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    bool loading = false;
    juce::KeyPressMappingSet& mappings;
    SettingsManager& manager;

    JUCE_LEAK_DETECTOR (DefaultKeyboardSettings)
};

} // namespace settings
