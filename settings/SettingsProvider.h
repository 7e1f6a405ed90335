#pragma once

#include <juce_core/juce_core.h>

namespace settings
{

class PropertyValue;
class Setting;
class SettingsManager;

/** A subsystem's contribution to the settings: one block of ids, each of which it declares. The manager
    needs the provider only while it adds or removes it. Message thread. */
class SettingsProvider
{
public:
    virtual ~SettingsProvider() = default;

    /** Remembers the manager the provider was added to. */
    virtual void setManager (SettingsManager* newManager) { manager = newManager; }

    /** The number of ids of the block. */
    virtual int getNumSettings() const = 0;

    /** Appends the block's ids. */
    virtual void getSettingIds (juce::Array<int>& ids) const = 0;

    /** Fills the record of one id of the block (its name, default, page and editor). */
    virtual void declareSetting (int id, Setting& setting) const = 0;

    /** The manager the provider was added to, or null. */
    SettingsManager* getManager() const noexcept { return manager; }

    /** The manager's live value of the id; the provider must have been added. Message thread only. */
    PropertyValue& getValue (int id) const;

    /** A copy of the manager's current value of the id, taken under the manager's lock; undefined when the
        provider was not added or the id is unknown. The read for workers and the engine. Any thread. */
    PropertyValue getValueCopy (int id) const;

private:
    SettingsManager* manager = nullptr;
};

} // namespace settings
