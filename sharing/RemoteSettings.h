#pragma once

#include "sharing/CredentialStore.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace settings
{
class SettingsManager;
}

namespace remote_media
{

/** The sharing services' token documents, addressed by the twelve token setting ids and kept in the
    credential store under the setting's key; a document a settings file still carries is moved into the
    store on its first read and the setting emptied. Texts are never logged. Message thread. */
class RemoteSettings
{
public:
    /** Declares the token settings in the manager (when there is one) and keeps documents in the store. */
    RemoteSettings (settings::SettingsManager* manager, std::unique_ptr<CredentialStore> store);
    virtual ~RemoteSettings();

    /** The process's instance over the program's settings file and the desktop store, made on first use;
        null when asked from inside its own construction. Any thread. */
    static RemoteSettings* getInstance();
    /** Deletes the process's instance; a later getInstance makes a new one. Program shut-down. */
    static void shutdown();

    /** The document stored for a token id, empty when there is none; an id outside the block gives empty. */
    juce::String getText (int settingId);
    /** Stores the document for a token id, before returning; the empty text deletes it. */
    void setText (int settingId, const juce::String& text);

private:
    /** Empties the setting at once when it still carries a document. */
    void clearSetting (int settingId);

    settings::SettingsManager* manager = nullptr;
    std::unique_ptr<CredentialStore> store;

    JUCE_DECLARE_NON_COPYABLE (RemoteSettings)
};

} // namespace remote_media
