#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace settings
{

/** One page of the preferences window, and the keeper of state that is not a setting (the audio device,
    key and MIDI mappings), which it stores into and restores from the settings file's property set. The
    settings manager owns its groups. Message thread. */
class SettingsGroup
{
public:
    /** A group with the name its page and the file's loading stages know it by. */
    explicit SettingsGroup (const juce::String& name);

    virtual ~SettingsGroup() = default;

    SettingsGroup (const SettingsGroup&) = delete;
    SettingsGroup& operator= (const SettingsGroup&) = delete;

    /** The group's name. */
    const juce::String& getName() const noexcept { return groupName; }

    /** A new component showing the group's page, owned by the caller; null when it has no page. */
    virtual std::unique_ptr<juce::Component> createComponent() = 0;

    /** Writes the group's own state into the set. Nothing here. */
    virtual void storeState (juce::PropertySet& set);

    /** Writes the group's default state into the set. Nothing here. */
    virtual void clearState (juce::PropertySet& set);

    /** Restores the group's own state from the set. Nothing here. */
    virtual void loadState (juce::PropertySet& set);

    /** True when the page can be shown. True here. */
    virtual bool isAvailable() const { return true; }

private:
    juce::String groupName;

    JUCE_LEAK_DETECTOR (SettingsGroup)
};

} // namespace settings
