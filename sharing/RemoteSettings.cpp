#include "sharing/RemoteSettings.h"

#include "sharing/RemoteMediaSettingsProvider.h"

#include "program/ProgramAccessors.h"
#include "settings/PropertyValue.h"
#include "settings/SettingsFile.h"

#include <atomic>
#include <mutex>

namespace remote_media
{

namespace
{
    std::atomic<RemoteSettings*> instance{nullptr};
    // Recursive: a call from inside the construction finds the flag set and answers null.
    std::recursive_mutex creationLock;
    bool creating = false;

    /** The text of the setting, empty when there is no manager or the value holds no text. */
    juce::String settingText (settings::SettingsManager* manager, int settingId)
    {
        if (manager == nullptr)
            return {};
        const auto value = manager->getValueCopy (settingId);
        return value.isString() ? value.toString() : juce::String();
    }
} // namespace

RemoteSettings::RemoteSettings (settings::SettingsManager* managerToUse,
                                std::unique_ptr<CredentialStore> storeToUse)
    : manager (managerToUse), store (std::move (storeToUse))
{
    if (manager != nullptr)
    {
        RemoteMediaSettingsProvider provider;
        manager->addProvider (provider);
    }
}

RemoteSettings::~RemoteSettings() = default;

RemoteSettings* RemoteSettings::getInstance()
{
    if (auto* made = instance.load (std::memory_order_acquire))
        return made;
    const std::lock_guard<std::recursive_mutex> lock (creationLock);
    if (auto* made = instance.load (std::memory_order_acquire))
        return made;
    if (creating)
        return nullptr;
    creating = true;
    auto* made =
        new RemoteSettings (torvane_program::getSettingsFile(), CredentialStore::createDesktopStore());
    creating = false;
    instance.store (made, std::memory_order_release);
    return made;
}

void RemoteSettings::shutdown()
{
    const std::lock_guard<std::recursive_mutex> lock (creationLock);
    delete instance.exchange (nullptr);
}

juce::String RemoteSettings::getText (int settingId)
{
    const auto key = RemoteMediaSettingsProvider::getKey (settingId);
    if (key.isEmpty())
        return {};
    if (auto stored = store->read (key))
        return *stored;

    // A document from a settings file of an earlier run moves into the store; the setting keeps it
    // only when the store cannot take it.
    const auto carried = settingText (manager, settingId);
    if (carried.isNotEmpty() && store->write (key, carried))
        clearSetting (settingId);
    return carried;
}

void RemoteSettings::setText (int settingId, const juce::String& text)
{
    const auto key = RemoteMediaSettingsProvider::getKey (settingId);
    if (key.isEmpty())
        return;
    const bool stored = text.isEmpty() ? store->remove (key) : store->write (key, text);
    if (stored)
        clearSetting (settingId);
}

void RemoteSettings::clearSetting (int settingId)
{
    if (settingText (manager, settingId).isNotEmpty())
        manager->setValue (settingId, settings::PropertyValue (juce::String()));
}

} // namespace remote_media
