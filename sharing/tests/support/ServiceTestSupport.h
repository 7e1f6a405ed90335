#pragma once

// What the tests of the services share: a service's configuration on the recording server, the
// program's service manager made of it, and the fixture that runs a service against the server.

#include "sharing/RemoteSettings.h"
#include "sharing/ServiceManager.h"
#include "sharing/tests/support/RecordingServer.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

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

/** A service on the recording server, its tokens in a folder of the test that stand for every service's
    own while the test runs. TearDown ends the program's service manager and drops a login of the named
    service still pending. A fixture that adds to SetUp calls this one first and stops on a fatal
    failure; one that adds to TearDown calls this one first. Test thread. */
struct ServiceOnServerTest : testing::Test
{
    explicit ServiceOnServerTest (const char* serviceName) : pendingLoginName (serviceName) {}

    sharing_recording::RecordingServer server;
    testing_support::TempDirectory folder;
    remote_media::RemoteSettings tokens{
        nullptr, std::make_unique<remote_media::FileCredentialStore> (folder.file ("tokens"))};

    void SetUp() override
    {
        ASSERT_NE (0, server.port) << "needs python3";
        remote_media::Service::useTokenSettings (&tokens);
    }
    void TearDown() override
    {
        remote_media::ServiceManager::shutdown();
        remote_media::Service::useTokenSettings (nullptr);
        remote_media::Service::claimPendingLogin (pendingLoginName);
    }

private:
    const char* pendingLoginName;
};

} // namespace sharing_service_testing
