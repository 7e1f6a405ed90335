/*
 * Keeps the settings in a map by id and carries value changes to the listeners. setValue either
 * queues a change or, after applying the queue, assigns at once; the async update applies the
 * queue on the message thread. A changed value comes back through propertyValueChangedAsync, which
 * finds the owning setting, notifies the listeners and calls settingsModified. managerLock guards
 * the values and, where both locks are held, is taken before queueLock, which guards only the
 * pending list. Groups and recent sessions stand beside the map without a lock, for the message
 * thread.
 */
#include "settings/SettingsManager.h"

#include "settings/Localisation.h"
#include "settings/RecentlyOpenedSessionsSettings.h"
#include "settings/SettingsProvider.h"

#include "foundation/core/UnaryNotification.h"

#include <utility>

namespace settings
{

SettingsManager::SettingsManager()
{
    missingDefault.setEditable (false);
    missingValue.setEditable (false);
}

SettingsManager::~SettingsManager()
{
    // Comes first, so that no queued update can call handleAsyncUpdate on a manager that is being
    // taken apart.
    cancelPendingUpdate();

    // The map itself is destroyed after this body, as a member; by then its values no longer refer
    // to the manager as their listener.
    for (auto& entry : settings)
        entry.second.getValue().removeListener (this);

    // Groups may refer to the manager and to one another: the last added goes first.
    while (!groups.empty())
        groups.pop_back();

    // The list was built with a reference to this manager, so it goes while the manager's members
    // still exist.
    recentSessions.reset();

    const juce::ScopedLock sl (queueLock);
    pending.clear();
}

// Each record is filled in a local Setting and then copied into the map. The provider learns its
// manager last, when all its ids can already be looked up.
void SettingsManager::addProvider (SettingsProvider& provider)
{
    juce::Array<int> ids;
    ids.ensureStorageAllocated (provider.getNumSettings());
    provider.getSettingIds (ids);

    for (const int id : ids)
    {
        Setting declared (id);
        provider.declareSetting (id, declared);
        addSetting (declared);
    }

    provider.setManager (this);
}

void SettingsManager::removeProvider (SettingsProvider& provider)
{
    juce::Array<int> ids;
    provider.getSettingIds (ids);

    for (const int id : ids)
    {
        Setting scratch (id);
        provider.declareSetting (id, scratch);
        removeSetting (id);
    }
}

void SettingsManager::addSetting (const Setting& setting)
{
    const juce::ScopedLock sl (managerLock);

    // The first declaration of an id stays; a later one is dropped.
    auto [position, inserted] = settings.try_emplace (setting.getId(), setting);
    juce::ignoreUnused (inserted);
    position->second.getValue().addListener (this, false);
}

void SettingsManager::removeSetting (int id)
{
    const juce::ScopedLock sl (managerLock);

    if (auto position = settings.find (id); position != settings.end())
    {
        position->second.getValue().removeListener (this);
        settings.erase (position);
    }
}

bool SettingsManager::hasSetting (int id) const
{
    const juce::ScopedLock sl (managerLock);
    return settings.find (id) != settings.end();
}

// Callers on other threads hold managerLock. The pointer stays good until the setting is removed,
// since a std::map does not move its entries. A miss is logged in both notations because block ids
// are negative as ints: 0xff020000 reads "-16646144 (0xff020000)".
const Setting* SettingsManager::findSetting (int id, const char* operation) const
{
    if (auto position = settings.find (id); position != settings.end())
        return &position->second;

    juce::Logger::writeToLog (juce::String ("Settings: ") + operation + " of an unknown setting id " +
                              juce::String (id) + " (0x" + juce::String::toHexString (id) + ") is ignored");

    return nullptr;
}

// Casting const away is sound here: this overload runs on a non-const manager, whose map entries
// are not const.
Setting* SettingsManager::findSetting (int id, const char* operation)
{
    return const_cast<Setting*> (std::as_const (*this).findSetting (id, operation));
}

Setting SettingsManager::getSetting (int id) const
{
    const juce::ScopedLock sl (managerLock);

    if (const auto* setting = findSetting (id, "getSetting"))
        return *setting;

    return Setting (id);
}

const PropertyValue& SettingsManager::getDefaultValue (int id) const
{
    const juce::ScopedLock sl (managerLock);

    if (const auto* setting = findSetting (id, "getDefaultValue"))
        return setting->getDefaultValue();

    return missingDefault;
}

PropertyValue& SettingsManager::getValue (int id)
{
    const juce::ScopedLock sl (managerLock);

    if (auto* setting = findSetting (id, "getValue"))
        return setting->getValue();

    // Whatever a caller wrote into the stand-in through an earlier miss is forgotten.
    if (missingValue.isDefined())
        missingValue.clear();
    return missingValue;
}

PropertyValue SettingsManager::getValueCopy (int id) const
{
    const juce::ScopedLock sl (managerLock);

    if (const auto* setting = findSetting (id, "getValueCopy"))
        return setting->getValue();

    return {};
}

int SettingsManager::getSettingId (const juce::String& name) const
{
    const juce::ScopedLock sl (managerLock);

    for (const auto& [id, setting] : settings)
        if (setting.getName() == name)
            return id;

    return -1;
}

// Walks the whole map, so the lowest id wins when names repeat. Logs a miss, where getSettingId
// just returns -1. The caller holds managerLock.
const Setting* SettingsManager::findSettingByName (const juce::String& name, const char* operation) const
{
    for (const auto& entry : settings)
        if (entry.second.getName() == name)
            return &entry.second;

    juce::Logger::writeToLog (juce::String ("Settings: ") + operation + " of an unknown setting name " +
                              name.quoted() + " is ignored");
    return nullptr;
}

PropertyValue SettingsManager::getValueByName (const juce::String& name) const
{
    const juce::ScopedLock sl (managerLock);

    if (const auto* setting = findSettingByName (name, "getValueByName"))
        return setting->getValue();

    return {};
}

void SettingsManager::setValueByName (const juce::String& name, const PropertyValue& value, bool queued)
{
    // setValue takes the same lock again below; juce::CriticalSection lets one thread re-enter it.
    const juce::ScopedLock sl (managerLock);

    if (const auto* setting = findSettingByName (name, "setValueByName"))
        setValue (setting->getId(), value, queued);
}

void SettingsManager::setValue (int id, const PropertyValue& value, bool queued)
{
    const juce::ScopedLock sl (managerLock);

    if (queued)
    {
        const juce::ScopedLock ql (queueLock);
        pending.push_back ({id, value});
        triggerAsyncUpdate();
        return;
    }

    // Keeps changes in the order they were made. With 5 queued for a setting and 7 now set
    // directly, 5 is assigned first and 7 stays; without this step the later async update would
    // put 5 back.
    applyPendingValues();
    assignValue (id, value);
}

bool SettingsManager::assignValue (int id, const PropertyValue& value)
{
    if (auto* setting = findSetting (id, "setValue"))
        return setting->assign (value);

    return false;
}

// The caller holds managerLock. Swapping the list out keeps queueLock brief and lets a change
// queued during the assignments land in the emptied list, where it waits for the next round. With
// nothing queued this does nothing, so an async update that arrives after an immediate setValue is
// harmless.
void SettingsManager::applyPendingValues()
{
    std::vector<PendingChange> taken;

    {
        const juce::ScopedLock ql (queueLock);
        taken.swap (pending);
    }

    // Oldest first, so that of two queued values for one setting the newest decides.
    for (const auto& change : taken)
        assignValue (change.id, change.value);
}

void SettingsManager::handleAsyncUpdate()
{
    const juce::ScopedLock sl (managerLock);
    applyPendingValues();
}

void SettingsManager::resetToDefault (int id)
{
    const juce::ScopedLock sl (managerLock);

    // Goes through the immediate setValue, so changes queued earlier are applied before the
    // default and cannot undo the reset.
    if (const auto* setting = findSetting (id, "resetToDefault"))
        setValue (id, PropertyValue (setting->getDefaultValue()));
}

void SettingsManager::setEditable (int id, bool editable)
{
    const juce::ScopedLock sl (managerLock);

    if (auto* setting = findSetting (id, "setEditable"))
        setting->getValue().setEditable (editable);
}

bool SettingsManager::isReadOnly (int id) const
{
    const juce::ScopedLock sl (managerLock);

    if (const auto* setting = findSetting (id, "isReadOnly"))
        return !setting->getValue().isEditable();

    return true;
}

void SettingsManager::addGroup (std::unique_ptr<SettingsGroup> group)
{
    // Null is dropped here, which lets getGroup and the other walks use each entry without a
    // check.
    if (group != nullptr)
        groups.push_back (std::move (group));
}

SettingsGroup* SettingsManager::getGroup (const juce::String& name) const
{
    for (const auto& group : groups)
        if (group->getName() == name)
            return group.get();

    return nullptr;
}

bool SettingsManager::hasGroup (const juce::String& name) const
{
    return getGroup (name) != nullptr;
}

bool SettingsManager::isGroupAvailable (const juce::String& name) const
{
    const auto* group = getGroup (name);
    return group != nullptr && group->isAvailable();
}

std::unique_ptr<juce::Component> SettingsManager::createGroupComponent (const juce::String& name) const
{
    auto* group = getGroup (name);
    return group != nullptr ? group->createComponent() : nullptr;
}

// The names come from the setting records, not from the groups vector, so a name listed here may
// have no SettingsGroup and getGroup may return null for it.
void SettingsManager::getGroupNames (juce::StringArray& names) const
{
    for (const auto& entry : settings)
        if (!entry.second.isHidden())
            names.addIfNotAlreadyThere (entry.second.getGroup(), false);
}

RecentlyOpenedSessionsSettings& SettingsManager::createRecentSessions()
{
    if (recentSessions == nullptr)
        recentSessions = std::make_unique<RecentlyOpenedSessionsSettings> (*this);

    return *recentSessions;
}

void SettingsManager::localisationChanged (const babylon::Localisation* localisation)
{
    // Zero means that no setting follows the language, so a setting with id 0 cannot take that
    // role.
    if (languageSettingId == 0 || localisation == nullptr)
        return;

    setValue (languageSettingId, PropertyValue (localisation->getCurrentLanguage().getIndex()));
}

void SettingsManager::settingsModified() {}

void SettingsManager::sendAllSettingsTo (SettingsListener* listener)
{
    if (listener == nullptr)
        return;

    // Calls this one listener directly, without notify, so the others hear nothing. The listener
    // must not add or remove settings meanwhile, as the map is being walked.
    for (const auto& entry : settings)
        listener->settingChanged (this, entry.first);
}

void SettingsManager::sendAllSettingChanged()
{
    for (const auto& entry : settings)
        sendSettingChanged (entry.first);
}

void SettingsManager::sendSettingChanged (int id)
{
    const core::UnaryNotification<SettingsManager, SettingsListener, int, &SettingsListener::settingChanged>
        notification (id);
    notify (this, notification);
}

// The value carries no id, so its owner is found by asking each setting in turn. Listeners are
// told before settingsModified runs, and a value that no setting owns is ignored.
void SettingsManager::propertyValueChangedAsync (const PropertyValue* value, int)
{
    for (const auto& entry : settings)
    {
        if (entry.second.ownsValue (value))
        {
            sendSettingChanged (entry.first);
            settingsModified();
            return;
        }
    }
}

} // namespace settings
