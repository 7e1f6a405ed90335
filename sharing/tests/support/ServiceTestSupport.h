#pragma once

// What the tests of the services share: a service's configuration on the recording server and the
// program's service manager made of it.

#include "sharing/ServiceManager.h"
#include "sharing/tests/support/RecordingServer.h"

#include <initializer_list>

namespace sharing_service_testing
{

/** The configuration enabling the service of the prefix ("MIXCLOUD") with the client id "I", the secret
    "S" and each of the origin keys on the server. */
inline juce::StringPairArray enabledOnServer (const sharing_recording::RecordingServer& server,
                                              const juce::String& prefix,
                                              std::initializer_list<const char*> originKeys)
{
    juce::StringPairArray values;
    values.set (prefix + "_ENABLED", "true");
    values.set (prefix + "_CLIENTID", "I");
    values.set (prefix + "_CLIENTSECRET", "S");
    for (const auto* key : originKeys)
        values.set (prefix + "_" + key, server.origin());
    return values;
}

/** The program's service manager made of the configuration, and its instance of the named service. */
inline core::Ref<remote_media::Service> startService (const juce::StringPairArray& configuration,
                                                      const juce::String& name)
{
    remote_media::ServiceManager::create (configuration);
    return remote_media::ServiceManager::getInstance()->getService (name, true);
}

} // namespace sharing_service_testing
