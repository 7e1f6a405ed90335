/*
 * Checks how an address is matched to a service, how the manager forwards track requests to that
 * service, and how web streams are retried. Replies come from servers on the loopback interface:
 * one serves files, the other hangs up on each client. The expected pause lists and the connection
 * counts belong together, since a policy makes as many attempts as its list has entries. The
 * manager is a process-wide instance, so the test that creates it also shuts it down.
 */
#include "sharing/ServiceManager.h"
#include "sharing/WebRequests.h"
#include "sharing/tests/support/TestServices.h"

#include "foundation/tests/support/LoopbackHttpServer.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace sharing_remote_track_test
{

using namespace sharing_test_services;
using remote_media::ServiceManager;

/** A port on 127.0.0.1 that accepts each connection and closes it unanswered, counting them. */
class HangingUpServer : private juce::Thread
{
public:
    HangingUpServer() : juce::Thread ("HangingUpServer")
    {
        // Port 0 lets the system choose a free port, which url() then reads back from the bound
        // listener. If binding fails, the thread never starts and the count stays 0.
        if (listener.createListener (0, "127.0.0.1"))
            startThread();
    }
    ~HangingUpServer() override
    {
        // The exit flag is set before the listener closes, so run() finds it at its next check.
        // The thread has to end here, while the listener and the counter it uses still exist.
        signalThreadShouldExit();
        listener.close();
        stopThread (5000);
    }

    juce::URL url() const
    {
        return juce::URL ("http://127.0.0.1:" + juce::String (listener.getBoundPort()) + "/x");
    }
    int getConnectionCount() const { return connections.load(); }

private:
    void run() override
    {
        while (!threadShouldExit())
        {
            // The 50 ms timeout brings the loop back to its exit check even when nobody connects.
            // A timeout (0) and an error (-1) both just go round again.
            if (listener.waitUntilReady (true, 50) != 1)
                continue;
            if (std::unique_ptr<juce::StreamingSocket> client{listener.waitForNextConnection()})
            {
                // Counted before the close, so a client that has noticed the hang-up finds its
                // connection already in the count.
                ++connections;
                client->close();
            }
        }
    }

    juce::StreamingSocket listener;
    // Atomic because the server's thread increments it while the test's thread reads it.
    std::atomic<int> connections{0};
};

TEST (RemoteTrackTest, TheServiceOfAnAddressComesFromItsServicePartOrItsWebDomain)
{
    // The service part follows the last "@" and ends at the next slash, so "a@b@Youtube/id/x"
    // gives "Youtube" while "?x=1" stays in the name. The scheme is matched case-sensitively. For
    // a web address the domain decides, not a domain named in its query.
    const std::pair<const char*, const char*> cases[]{
        {"remote-track://someone@SoundCloud/tracks", "SoundCloud"},
        {"remote-track://a@b@Youtube/id/x", "Youtube"},
        {"remote-track://Youtube/id/x", "Youtube"},
        {"remote-track://Youtube", "Youtube"},
        {"remote-track://Youtube?x=1", "Youtube?x=1"},
        {"remote-track:/x", ""},
        {"https://soundcloud.com/someone/a-track", "SoundCloud"},
        {"https://www.youtube.com/watch?v=x", "Youtube"},
        {"https://soundcloud.com/?link=youtube.com", "SoundCloud"},
        {"Remote-Track://Youtube/x", ""},
        {"", ""},
    };
    for (const auto& [text, expected] : cases)
    {
        SCOPED_TRACE (text);
        EXPECT_EQ (expected, ServiceManager::getServiceNameForURL (text));
    }
}

// The manager hands each remote-track operation to an instance of the named service made for the call;
// a name no service has gives an empty list, an empty address and no stream.
TEST (RemoteTrackTest, TheManagerForwardsToTheNamedService)
{
    testing_support::LoopbackHttpServer server;
    juce::MemoryBlock body ("0123456789", 10);
    server.addFile ("clip.wav", body);
    auto configuration = enabling ({0, 2});
    configuration.set ("YOUTUBE_TRACKS", server.url ("").trimCharactersAtEnd ("/"));
    ServiceManager::create (configuration, testServiceClasses());
    auto& manager = *ServiceManager::getInstance();

    const auto list =
        manager.getRemoteTracks ("remote-track://Youtube/id/x", true, true, {}, 5, 10, nullptr, nullptr);
    ASSERT_EQ (1, list.tracks.size());
    EXPECT_EQ ("track of remote-track://Youtube/id/x", list.tracks[0].title);
    EXPECT_EQ ("Youtube", list.tracks[0].service->getName());
    EXPECT_EQ (5, list.offset);
    EXPECT_TRUE (manager.getKeptServices().empty()) << "the instance lives for the call only";

    juce::String headers;
    EXPECT_EQ (server.url ("clip.wav"),
               manager.getRemoteTrackURL ("remote-track://Youtube/clip.wav", headers).toString (true));
    int status = -1;
    // The caller owns the returned stream. The status starts at -1, so 200 can only come from the
    // call.
    std::unique_ptr<juce::InputStream> stream (
        manager.createRemoteTrackStream ("remote-track://Youtube/clip.wav", 0, &status));
    ASSERT_NE (nullptr, stream);
    EXPECT_EQ (200, status);
    EXPECT_EQ ("0123456789", stream->readEntireStreamAsString());

    // "SoundCloud" is a name the address lookup knows, yet it has no service under this
    // configuration, so it ends like the unknown "Vimeo" and the text without a scheme.
    for (const char* unknown : {"remote-track://Vimeo/x", "remote-track://SoundCloud/x", "nothing"})
    {
        SCOPED_TRACE (unknown);
        const auto none = manager.getRemoteTracks (unknown, true, true, {}, 0, 10, nullptr, nullptr);
        EXPECT_TRUE (none.tracks.isEmpty());
        EXPECT_EQ (0, none.total);
        EXPECT_TRUE (manager.getRemoteTrackURL (unknown, headers).isEmpty());
        EXPECT_EQ (nullptr, manager.createRemoteTrackStream (unknown, 0, nullptr));
    }
    ServiceManager::shutdown();
}

// An unknown policy such as 7 falls back to that of 0, a single attempt. Policy 2 doubles its
// pause each time, while policy 3 adds 400.
TEST (RemoteTrackTest, RetryPoliciesPauseAsTheirScheduleSays)
{
    EXPECT_EQ (std::vector<int> ({0}), remote_media::getRetryPauses (0));
    EXPECT_EQ (std::vector<int> ({0}), remote_media::getRetryPauses (7));
    EXPECT_EQ (std::vector<int> ({1, 1}), remote_media::getRetryPauses (1));
    EXPECT_EQ (std::vector<int> ({200, 400, 800, 1600, 3200}), remote_media::getRetryPauses (2));
    EXPECT_EQ (std::vector<int> ({400, 800, 1200, 1600, 2000}), remote_media::getRetryPauses (3));
}

// A web stream is asked for until one comes back or the policy's pauses are used up; an unknown kind of
// stream asks nothing.
TEST (RemoteTrackTest, WebStreamsAreAskedForUnderTheRetryPolicy)
{
    testing_support::LoopbackHttpServer server;
    server.addFile ("a.txt", juce::MemoryBlock ("abc", 3));

    EXPECT_EQ (nullptr,
               remote_media::openWebStream (juce::URL (server.url ("a.txt")), 2, 0, {}, nullptr, nullptr));
    EXPECT_EQ (0, server.getRequestCount());

    juce::StringPairArray headers;
    // Seeded beforehand to show that the reply's headers replace the old contents rather than
    // being added to them.
    headers.set ("stale", "x");
    int status = 0;
    std::unique_ptr<juce::InputStream> once (
        remote_media::openWebStream (juce::URL (server.url ("a.txt")), 0, 1, "X-A: b", &status, &headers));
    ASSERT_NE (nullptr, once);
    EXPECT_EQ (1, server.getRequestCount());
    EXPECT_EQ (200, status);
    EXPECT_FALSE (headers.containsKey ("stale"));
    EXPECT_EQ ("3", headers.getValue ("Content-Length", {}));
    EXPECT_EQ ("b", server.getRequests().front().headers.getValue ("X-A", {}));
    EXPECT_EQ ("abc", remote_media::readURLAsText (juce::URL (server.url ("a.txt")), false));

    HangingUpServer hangingUp;
    // Reset from the earlier 200, so a write by the failing call would show.
    status = -1;
    EXPECT_EQ (nullptr, remote_media::openWebStream (hangingUp.url(), 0, 2, {}, &status, nullptr));
    EXPECT_EQ (5, hangingUp.getConnectionCount());
    EXPECT_EQ (-1, status) << "untouched without a stream";
    EXPECT_EQ ("", remote_media::readURLAsText (hangingUp.url(), true));
    // Taken afresh because the posting read above has also added connections; policy 1, with its
    // two entries, must then add exactly two.
    const int before = hangingUp.getConnectionCount();
    EXPECT_EQ (nullptr, remote_media::openWebStream (hangingUp.url(), 1, 1, {}, nullptr, nullptr));
    EXPECT_EQ (before + 2, hangingUp.getConnectionCount())
        << "a seekable stream's first request is retried too";
}

} // namespace sharing_remote_track_test
