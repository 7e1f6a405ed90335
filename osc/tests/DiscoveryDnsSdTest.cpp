/*
 * Runs the server against a real Avahi daemon and checks both directions of service discovery. The
 * avahi-publish tool plays a remote client coming and going, while avahi-browse shows what the
 * server itself registers. Since discovery answers arrive at times of their own, the tests poll
 * with waitUntil and don't assume a fixed delay. Both tests are skipped unless the environment
 * says that a private daemon is running, because they publish and count services by type.
 */
#include "osc/tests/support/RemoteFixture.h"

#include "osc/Discovery.h"
#include "osc/Server.h"

#include "foundation/tests/support/RunTool.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
using osc_testing::RemoteFixture;
using testing_support::waitUntil;

/** The resolved lines of a browse for the type:
 * "=;interface;protocol;name;type;domain;host;address;port;txt". */
juce::StringArray browseResolved (const juce::String& type)
{
    const auto browse = testing_support::runToolForOutput ({"avahi-browse", "-rtp", type});
    juce::StringArray lines;
    // With -p the tool also prints lines for services merely seen; those starting with "=;" carry
    // the resolved host, port and TXT text.
    for (const auto& line : juce::StringArray::fromLines (browse.output))
        if (line.startsWith ("=;"))
            lines.add (line);
    return lines;
}

/** The browse line of the server's own registration of the type, or empty. */
juce::String ownRegistration (const juce::String& type)
{
    // The server's registration is told from others of the same type by the computer's name, which
    // it must use as its service name.
    const auto name = juce::SystemStats::getComputerName();
    for (const auto& line : browseResolved (type))
    {
        juce::StringArray fields;
        fields.addTokens (line, ";", "");
        // Ten fields are needed because the caller reads the port at index 8 and the TXT text at
        // index 9.
        if (fields.size() >= 10 && fields[3] == name && fields[4] == type)
            return line;
    }
    return {};
}

TEST (DiscoveryDnsSd, APublishedClientIsAddedAndTheServerTypeRegisteredWhileItIsThere)
{
    // An unset variable gives a null pointer, which juce::String turns into empty text, so the
    // test is skipped then too.
    if (juce::String (std::getenv ("SELKIRT_AVAHI_NAMESPACE")) != "1")
        GTEST_SKIP() << "needs the private Avahi daemon of scripts/with-avahi";

    struct Case
    {
        const char* clientType;
        const char* serverType;
        int serverPort;
    };
    for (const auto& c : {Case{"_HalvornTandemRemoteClient._udp", "_HalvornTandemRemoteServer._udp", 9002},
                          Case{"_HalvornTandemRemoteClient._tcp", "_HalvornTandemRemoteServer._tcp", 9004}})
    {
        SCOPED_TRACE (c.clientType);
        RemoteFixture r;
        r.server->setProgramIdentity ("Selkirt Pro", ProgramVersion (1, 4, 10, "Beta"));
        r.server->setAliasRegistry (&r.aliases);
        ASSERT_TRUE (r.server->start());

        const auto seconds = std::chrono::seconds (15);
        // The second round shows that losing a client leaves the server able to find the next one
        // and to register its own type again.
        for (int round = 0; round < 2; ++round)
        {
            SCOPED_TRACE (round);
            testing_support::StartedTool publisher;
            ASSERT_TRUE (publisher.start ({"avahi-publish", "-s", "probe", c.clientType, "9100"}));
            // A TCP client is served only once it connects: the client count shows it was added.
            ASSERT_TRUE (waitUntil ([&] { return r.server->getClientCount() == 1; }, seconds));
            EXPECT_FALSE (
                r.server->addClient ("127.0.0.1", 9100, "again", juce::String (c.clientType) + "."));

            juce::String line;
            // The lambda assigns as it tests, so the line that ended the wait is the one taken
            // apart below.
            ASSERT_TRUE (
                waitUntil ([&] { return (line = ownRegistration (c.serverType)).isNotEmpty(); }, seconds));
            juce::StringArray fields;
            fields.addTokens (line, ";", "");
            EXPECT_EQ (fields[8], juce::String (c.serverPort));
            // The opening quote ties each key to the start of a TXT entry. Entries whose value
            // depends on the machine are checked by key alone.
            for (const auto* key : {"\"name=Selkirt Pro\"", "\"version=1.4.10 (64bits)\"",
                                    "\"fullVersion=1.4.10 Beta (64bits)\"",
                                    "\"computerName=", "\"fullUserName=", "\"operatingSystemName="})
            {
                SCOPED_TRACE (key);
                EXPECT_GE (fields[9].indexOf (key), 0) << fields[9];
            }

            // Gone: the client is removed and the server type withdrawn.
            publisher.stop();
            ASSERT_TRUE (waitUntil ([&] { return r.server->getClientCount() == 0; }, seconds));
            ASSERT_TRUE (waitUntil ([&] { return ownRegistration (c.serverType).isEmpty(); }, seconds));
        }
        r.server->stop();
    }
}

TEST (DiscoveryDnsSd, AClientWhoseHostCannotBeResolvedIsNotAdded)
{
    if (juce::String (std::getenv ("SELKIRT_AVAHI_NAMESPACE")) != "1")
        GTEST_SKIP() << "needs the private Avahi daemon of scripts/with-avahi";

    // One second lets the failed look-up end well within the 15-second wait below. The exchange
    // returns the old value, which is put back at the end of the test.
    const auto timeout = osc::Discovery::resolveTimeoutMilliseconds.exchange (1000);
    RemoteFixture r;
    r.server->setAliasRegistry (&r.aliases);
    ASSERT_TRUE (r.server->start());

    // The first names a host that has no address; the second, published after it, is found after it.
    testing_support::StartedTool nowhere, probe;
    ASSERT_TRUE (nowhere.start (
        {"avahi-publish", "-s", "-H", "nowhere.local", "lost", "_HalvornTandemRemoteClient._udp", "9200"}));
    ASSERT_TRUE (probe.start ({"avahi-publish", "-s", "probe", "_HalvornTandemRemoteClient._udp", "9100"}));
    ASSERT_TRUE (waitUntil ([&] { return r.server->isClientConnected ("127.0.0.1", 9100); },
                            std::chrono::seconds (15)));
    // The reachable client was published second and is now served, so a count of one means the
    // unresolvable one was passed over.
    EXPECT_EQ (r.server->getClientCount(), 1);
    // A failed look-up must not leave an entry with an empty host and port 0 either.
    EXPECT_FALSE (r.server->removeClient ("", 0));

    probe.stop();
    nowhere.stop();
    r.server->stop();
    osc::Discovery::resolveTimeoutMilliseconds = timeout;
}

} // namespace
