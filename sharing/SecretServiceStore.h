#pragma once

#include "sharing/CredentialStore.h"

namespace remote_media
{

/** The desktop's Secret Service (the keyring of the user's session, reached over D-Bus): one item per
    account, with the attributes "service" (the store's service name) and "account", so that the desktop's
    own tools find it ("secret-tool lookup service <name> account <key>"). Stored in the default
    collection; a locked keyring, or none, makes reads and writes fail. Any thread; calls block while the
    service answers. */
class SecretServiceStore : public CredentialStore
{
public:
    /** The service attribute of the program's items. */
    static constexpr const char* kServiceName = "com.halvorn.selkirt.sharing";

    /** A store whose items carry the service name. */
    explicit SecretServiceStore (const juce::String& serviceName = kServiceName);

    /** Whether a Secret Service answers on the session bus. */
    static bool isAvailable();

    std::optional<juce::String> read (const juce::String& account) override;
    bool write (const juce::String& account, const juce::String& secret) override;
    bool remove (const juce::String& account) override;

private:
    juce::String serviceName;
};

} // namespace remote_media
