#pragma once

#include "settings/PropertyValue.h"
#include "settings/PropertyValueListener.h"
#include "settings/LocalisationListener.h"
#include "settings/Setting.h"
#include "settings/SettingsGroup.h"
#include "settings/SettingsListener.h"

#include "foundation/core/Notifier.h"

#include <juce_events/juce_events.h>

#include <map>
#include <memory>
#include <vector>

namespace settings
{

class PropertyPage;
class SearchablePropertyPage;
class SettingButton;

class RecentlyOpenedSessionsSettings;
class SettingsProvider;

/** Owns every setting of the system, the preference page groups and a queue of deferred changes, and
    tells its listeners which setting changed.

    Settings are walked in ascending signed id order, so the engine's block (0xff020000 upward, negative)
    comes before the program's ids 0 to 7. The set of settings and groups is built on the message thread
    at start-up. A setting may be changed from any thread: the change is made at once under the manager
    lock, and settingChanged reaches the listeners on the message thread (inside setValue when called
    there, later otherwise). The message thread reads the live values (getValue); every other thread
    reads a copy taken under the lock (getValueCopy). An id or name that no setting has is logged: reads
    give an undefined value and changes are ignored. */
class SettingsManager : public juce::AsyncUpdater,
                        public core::Notifier<SettingsManager, SettingsListener>,
                        public PropertyValueListener,
                        public babylon::LocalisationListener
{
public:
    /** An empty manager. Message thread. */
    SettingsManager();

    /** Deletes the groups (last first), drops the queued changes and destroys every setting. Message
        thread. */
    ~SettingsManager() override;

    SettingsManager (const SettingsManager&) = delete;
    SettingsManager& operator= (const SettingsManager&) = delete;

    /** Declares every id of the provider's block; an id already present keeps its first declaration.
        The provider is needed only during the call. Message thread. */
    void addProvider (SettingsProvider& provider);

    /** Removes every id of the provider's block. Message thread. */
    void removeProvider (SettingsProvider& provider);

    /** Inserts a copy of the record unless its id is present. Message thread. */
    void addSetting (const Setting& setting);

    /** Removes the setting with the id. Message thread. */
    void removeSetting (int id);

    /** True when a setting has the id. Any thread. */
    bool hasSetting (int id) const;

    /** A copy of the record, taken under the lock; an undeclared record for an unknown id. Any thread. */
    Setting getSetting (int id) const;

    /** The declared default; undefined for an unknown id. Any thread. */
    const PropertyValue& getDefaultValue (int id) const;

    /** The live current value, valid while the setting exists; editors bind to it. For an unknown id an
        undefined, non-editable value that belongs to no setting. Message thread only: other threads use
        getValueCopy. */
    PropertyValue& getValue (int id);

    /** A copy of the current value taken under the manager lock; undefined for an unknown id. Any thread. */
    PropertyValue getValueCopy (int id) const;

    /** The id of the first setting, in id order, whose name equals the text exactly; -1 when none.
        Any thread. */
    int getSettingId (const juce::String& name) const;

    /** A copy of the current value of the named setting; undefined for an unknown name. Any thread. */
    PropertyValue getValueByName (const juce::String& name) const;

    /** setValue of the named setting; an unknown name is logged and ignored. Any thread. */
    void setValueByName (const juce::String& name, const PropertyValue& value, bool queued = false);

    /** Writes the value into the setting, converted to the setting's kind (see Setting::assign). The
        immediate form first applies the queued changes, then assigns; an equal value changes nothing and
        tells nobody. The queued form only queues the change, which the message thread applies later, or
        the next immediate setValue first. Any thread. */
    void setValue (int id, const PropertyValue& value, bool queued = false);

    /** setValue of the setting's default, immediate. Any thread. */
    void resetToDefault (int id);

    /** Changes the edition permission of the setting's current value. Message thread. */
    void setEditable (int id, bool editable);

    /** True when the setting's current value may not be edited. Any thread. */
    bool isReadOnly (int id) const;

    /** Adds a page group and takes it over. Message thread. */
    void addGroup (std::unique_ptr<SettingsGroup> group);

    /** True when a group has the name. Message thread. */
    bool hasGroup (const juce::String& name) const;

    /** The first group of that name's isAvailable; false when none. Message thread. */
    bool isGroupAvailable (const juce::String& name) const;

    /** The first group of that name's page, owned by the caller; null when none. Message thread. */
    std::unique_ptr<juce::Component> createGroupComponent (const juce::String& name) const;

    /** A page (the given one, or a new one) with a translated row for every visible setting of the group
        and section, in id order, placed "50%c 0 540 590". Message thread. */
    std::unique_ptr<PropertyPage> createPropertyPage (const juce::String& group,
                                                      std::unique_ptr<PropertyPage> page,
                                                      const juce::String& section);

    /** A page with a row for every hidden setting, untranslated. Message thread. */
    std::unique_ptr<PropertyPage> createHiddenSettingsPage();

    /** A searchable page with a row for every visible setting, untranslated. Message thread. */
    std::unique_ptr<SearchablePropertyPage> createSearchablePage();

    /** The editor component of one setting; null for an unknown id. Message thread. */
    std::unique_ptr<juce::Component> createEditorComponent (int id);

    /** A button bound to one value of an int setting. Message thread. */
    std::unique_ptr<SettingButton> createSettingButton (int id, int value, const juce::String& text);

    /** Appends the group text of every visible setting, in id order, skipping texts already in the array
        (case-sensitive). Message thread. */
    void getGroupNames (juce::StringArray& names) const;

    /** The first group of that name, or null. Message thread. */
    SettingsGroup* getGroup (const juce::String& name) const;

    /** Makes the int setting with the id follow the interface language; 0 for none. Message thread. */
    void setLanguageSettingId (int id) noexcept { languageSettingId = id; }

    /** The id of the setting that follows the interface language; 0 for none. Message thread. */
    int getLanguageSettingId() const noexcept { return languageSettingId; }

    /** The recent-sessions list, created on the first call and kept for the manager's life. Message
        thread. */
    RecentlyOpenedSessionsSettings& createRecentSessions();

    /** The recent-sessions list, or null when none was created. Message thread. */
    RecentlyOpenedSessionsSettings* getRecentSessions() const noexcept { return recentSessions.get(); }

    /** Sets the language setting, when there is one, to the index of the new language (-1 for the
        undefined language). Message thread. */
    void localisationChanged (const babylon::Localisation* localisation) override;

    /** Called after each change of a setting and of a group's state. Nothing here; the settings file
        schedules its store. Message thread. */
    virtual void settingsModified();

    /** Calls the listener's settingChanged once per setting, in id order. The listener's thread. */
    virtual void sendAllSettingsTo (SettingsListener* listener);

    /** Tells every listener of every setting, in id order. Message thread. */
    virtual void sendAllSettingChanged();

    /** Tells every listener that the setting with the id changed. Message thread. */
    void sendSettingChanged (int id);

    /** The lock held while values change or are copied. A message-thread writer that changes a live value
        directly (an editor component) holds it around the write, so that copies taken on other threads
        never see a half-written value. Any thread. */
    const juce::CriticalSection& getManagerLock() const noexcept { return managerLock; }

protected:
    /** Applies the queued changes. Message thread. */
    void handleAsyncUpdate() override;

    /** Finds the setting owning the value, tells the listeners and calls settingsModified. Message thread. */
    void propertyValueChangedAsync (const PropertyValue* value, int reason) override;

    /** The settings in ascending id order. Message thread, or under the manager lock. */
    std::map<int, Setting>& getSettings() noexcept { return settings; }

    /** The groups in order of addition. Message thread. */
    const std::vector<std::unique_ptr<SettingsGroup>>& getGroups() const noexcept { return groups; }

private:
    struct PendingChange
    {
        int id;
        PropertyValue value;
    };

    void applyPendingValues();
    bool assignValue (int id, const PropertyValue& value);
    const Setting* findSetting (int id, const char* operation) const;
    Setting* findSetting (int id, const char* operation);
    const Setting* findSettingByName (const juce::String& name, const char* operation) const;

    std::vector<std::unique_ptr<SettingsGroup>> groups;
    std::unique_ptr<RecentlyOpenedSessionsSettings> recentSessions;
    int languageSettingId = 0;
    std::map<int, Setting> settings;
    juce::CriticalSection queueLock;
    std::vector<PendingChange> pending;
    juce::CriticalSection managerLock;

    // Handed out for unknown ids: undefined, read-only and owned by no setting. Reset on every miss.
    mutable PropertyValue missingValue;

    JUCE_LEAK_DETECTOR (SettingsManager)
};

} // namespace settings
