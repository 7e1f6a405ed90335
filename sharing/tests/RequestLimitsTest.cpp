#include "sharing/ServiceManager.h"
#include "sharing/WebRequests.h"
#include "sharing/tests/support/RecordingServer.h"
#include "sharing/tests/support/StallingServer.h"
#include "sharing/tests/support/TestServices.h"

#include "foundation/tests/support/LoopbackHttpServer.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <unistd.h>

namespace sharing_request_limits_test
{

using sharing_stalling::HangGuard;
using sharing_stalling::ScopedRequestLimits;
using sharing_stalling::StallingServer;
using testing_support::LoopbackHttpServer;
using testing_support::waitUntilWithoutMessageLoop;

// A server that answers its headers and then nothing: each reader gives up after the low-speed limit
// with no reply, and the server sees its connection closed while it still stalls.
TEST (RequestLimitsTest, AStallAfterTheHeadersEndsEveryReaderWithNothing)
{
    const ScopedRequestLimits limits ({1, 1});
    struct Case
    {
        const char* name;
        std::function<juce::String (const juce::URL&)> read;
    };
    const Case cases[]{
        {"requestText", [] (const juce::URL& url)
         { return remote_media::requestText (url, {}, nullptr, nullptr, {}, "GET", nullptr); }},
        {"readURLAsText", [] (const juce::URL& url) { return remote_media::readURLAsText (url, false); }},
        {"readURLAsText, posting",
         [] (const juce::URL& url) { return remote_media::readURLAsText (url, true); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        StallingServer server (StallingServer::Mode::stallAfterHeaders);
        ASSERT_TRUE (server.isRunning());
        {
            const HangGuard guard;
            EXPECT_EQ ("", c.read (server.url ("slow")));
        }
        EXPECT_TRUE (waitUntilWithoutMessageLoop ([&] { return server.sawCloseWhileStalling(); }));
    }
}

// A web stream whose server stalls after its headers gives up by the low-speed limit: no stream, or reads
// short of the announced length, and the server sees the connection closed while it still stalls.
TEST (RequestLimitsTest, AStallAfterTheHeadersEndsAWebStreamsReads)
{
    const ScopedRequestLimits limits ({1, 1});
    for (const int seekable : {0, 1})
    {
        SCOPED_TRACE (seekable);
        StallingServer server (StallingServer::Mode::stallAfterHeaders);
        ASSERT_TRUE (server.isRunning());
        {
            const HangGuard guard;
            std::unique_ptr<juce::InputStream> stream (
                remote_media::openWebStream (server.url ("slow"), seekable, 0, {}, nullptr, nullptr));
            char buffer[1000];
            EXPECT_TRUE (stream == nullptr ||
                         stream->read (buffer, (int)sizeof (buffer)) < (int)sizeof (buffer));
        }
        EXPECT_TRUE (waitUntilWithoutMessageLoop ([&] { return server.sawCloseWhileStalling(); }));
    }
}

// A reply that keeps coming, faster than the low-speed limit, still ends at the total limit of a request
// without a body: each reader gives up with nothing while the server is still sending.
TEST (RequestLimitsTest, ATrickleEndsEveryReaderAtTheTotalLimit)
{
    const ScopedRequestLimits limits ({30, 1});
    const std::pair<const char*, std::function<juce::String (const juce::URL&)>> cases[]{
        {"requestText", [] (const juce::URL& url)
         { return remote_media::requestText (url, {}, nullptr, nullptr, {}, "GET", nullptr); }},
        {"readURLAsText", [] (const juce::URL& url) { return remote_media::readURLAsText (url, false); }},
    };
    for (const auto& [name, read] : cases)
    {
        SCOPED_TRACE (name);
        StallingServer server (StallingServer::Mode::trickle);
        ASSERT_TRUE (server.isRunning());
        {
            const HangGuard guard;
            EXPECT_EQ ("", read (server.url ("trickle")));
        }
        EXPECT_TRUE (waitUntilWithoutMessageLoop ([&] { return server.sawCloseWhileStalling(); }));
    }
}

// An upload has no total limit: one that the server reads slowly but steadily, for longer than the total
// limit, comes through whole and gets its answer.
TEST (RequestLimitsTest, AnUploadReadSlowlyPastTheTotalLimitComesThrough)
{
    const ScopedRequestLimits limits ({30, 1});
    testing_support::TempDirectory folder;
    const auto file = folder.file ("take.bin");
    ASSERT_TRUE (file.replaceWithData (juce::MemoryBlock (128 << 10, true).getData(), 128 << 10));
    StallingServer server (StallingServer::Mode::readSlowly);
    ASSERT_TRUE (server.isRunning());
    remote_media::RequestOptions options;
    options.parametersInBody = false;
    options.files = {{"file", file, "application/octet-stream"}};
    {
        const HangGuard guard;
        EXPECT_EQ ("ok", remote_media::requestText (server.url ("up"), options, nullptr, nullptr, {}, "POST",
                                                    nullptr));
    }
    EXPECT_GT (server.getSlowReadMilliseconds(), 1000u) << "the body took longer than the total limit";
}

// The progress of a body past 2 GiB is told in 64-bit counts: a sparse 3 GiB file's upload tells its whole
// length (the file and its line end) and a count of bytes sent within it, and ends when told to stop.
TEST (RequestLimitsTest, TheProgressOfABodyPastTwoGibibytesIsToldWhole)
{
    testing_support::TempDirectory folder;
    const auto file = folder.file ("long take.bin");
    const juce::int64 size = (juce::int64)3 << 30;
    ASSERT_TRUE (file.create());
    ASSERT_EQ (0, ::truncate (file.getFullPathName().toRawUTF8(), (off_t)size)) << "a sparse file";
    StallingServer server (StallingServer::Mode::stallUpload);
    ASSERT_TRUE (server.isRunning());
    remote_media::RequestOptions options;
    options.parametersInBody = false;
    options.files = {{"file", file, "application/octet-stream"}};
    struct Told
    {
        juce::int64 done = -1, total = 0;
    } told;
    // Stops at the first report of the body, once the server has its head.
    const auto report = [] (void* context, juce::int64 done, juce::int64 total)
    {
        auto& state = *static_cast<Told*> (context);
        if (total == 0)
            return true;
        state = {done, total};
        return false;
    };
    {
        const HangGuard guard;
        EXPECT_EQ ("",
                   remote_media::requestText (server.url ("up"), options, report, &told, {}, "PUT", nullptr));
    }
    server.release();
    EXPECT_EQ (size + 2, told.total);
    EXPECT_GE (told.done, 0);
    EXPECT_LE (told.done, told.total);
}

// A reply whose Content-Length is a lie (more than comes, or 2^50 bytes) gives nothing rather than the
// part that came; the same body announced truly comes whole.
TEST (RequestLimitsTest, ARepliesLengthThatLiesGivesNothing)
{
    const juce::String body = juce::String::repeatedString ("a", 2000);
    struct Case
    {
        const char* name;
        LoopbackHttpServer::Mode mode;
        juce::String expected;
    };
    const Case cases[]{
        {"told truly", LoopbackHttpServer::Mode::normal, body},
        {"cut short", LoopbackHttpServer::Mode::cutBody, ""},
        {"2^50 announced", LoopbackHttpServer::Mode::hugeLength, ""},
    };
    for (const auto& [name, mode, expected] : cases)
    {
        SCOPED_TRACE (name);
        LoopbackHttpServer server;
        ASSERT_TRUE (server.isRunning());
        server.addFile ("reply", juce::MemoryBlock (body.toRawUTF8(), body.getNumBytesAsUTF8()));
        server.setMode (mode, 100);
        const HangGuard guard;
        EXPECT_EQ (expected, remote_media::requestText (juce::URL (server.url ("reply")), {}, nullptr,
                                                        nullptr, {}, "GET", nullptr));
        EXPECT_EQ (expected, remote_media::readURLAsText (juce::URL (server.url ("reply")), false));
    }
}

// A GET whose callback answers false is asked during the reply and ends with nothing while the server is
// still trickling its body; the total limit is long enough that only the stop can end it in time.
TEST (RequestLimitsTest, AStopAnsweredDuringAGetEndsItWhileTheServerStillSends)
{
    const ScopedRequestLimits limits ({1, 30});
    StallingServer server (StallingServer::Mode::trickle);
    ASSERT_TRUE (server.isRunning());
    // Asked through the request, it stops it once the server is sending.
    struct Asked
    {
        StallingServer& server;
        int times = 0;
    } asked{server};
    const auto stop = [] (void* context, juce::int64, juce::int64)
    {
        auto& state = *static_cast<Asked*> (context);
        ++state.times;
        return !state.server.isStalling();
    };
    {
        const HangGuard guard;
        EXPECT_EQ ("", remote_media::requestText (server.url ("long"), {}, stop, &asked, {}, "GET", nullptr));
    }
    EXPECT_GE (asked.times, 1);
    EXPECT_TRUE (waitUntilWithoutMessageLoop ([&] { return server.sawCloseWhileStalling(); }));
}

// A reply longer than the cap ends the request with nothing; one of the cap's length comes whole.
// A request on a JUCE thread ends once the thread is told to exit (an account reload stopped with its
// token, a worker pool going away): the stop returns while the server still stalls, long before the limits.
TEST (RequestLimitsTest, ARequestEndsWhenItsThreadIsToldToExit)
{
    StallingServer server (StallingServer::Mode::stallAfterHeaders);
    ASSERT_TRUE (server.isRunning());
    struct Requesting : juce::Thread
    {
        explicit Requesting (juce::URL address) : juce::Thread ("Requesting"), url (std::move (address)) {}
        void run() override
        {
            reply = remote_media::requestText (url, {}, nullptr, nullptr, {}, "GET", nullptr);
        }
        juce::URL url;
        juce::String reply = "not ended";
    } requesting (server.url ("stall"));
    requesting.startThread();
    ASSERT_TRUE (waitUntilWithoutMessageLoop ([&] { return server.isStalling(); }));
    {
        const HangGuard guard (30);
        requesting.stopThread (-1);
    }
    EXPECT_EQ (requesting.reply, "");
    EXPECT_TRUE (waitUntilWithoutMessageLoop ([&] { return server.sawCloseWhileStalling(); }))
        << "the request ended while the server stalled";
}

TEST (RequestLimitsTest, RepliesPastTheCapGiveNothing)
{
    const ScopedRequestLimits limits ({30, 60, 1000});
    testing_support::LoopbackHttpServer server;
    server.addFile ("cap.bin",
                    juce::MemoryBlock (juce::String::repeatedString ("a", 1000).toRawUTF8(), 1000));
    server.addFile ("over.bin",
                    juce::MemoryBlock (juce::String::repeatedString ("a", 1001).toRawUTF8(), 1001));
    for (const auto* name : {"cap.bin", "over.bin"})
    {
        SCOPED_TRACE (name);
        const auto url = juce::URL (server.url (name));
        const int expected = juce::String (name) == "cap.bin" ? 1000 : 0;
        EXPECT_EQ (expected,
                   remote_media::requestText (url, {}, nullptr, nullptr, {}, "GET", nullptr).length());
        EXPECT_EQ (expected, remote_media::readURLAsText (url, false).length());
    }
}

// No web reader reads a local file: not for a "file" address, nor for a redirect to one.
TEST (RequestLimitsTest, WebReadersRefuseLocalFiles)
{
    sharing_recording::RecordingServer server;
    ASSERT_NE (0, server.port) << "needs python3";
    testing_support::TempDirectory folder;
    const auto local = folder.file ("local.txt");
    ASSERT_TRUE (local.replaceWithText ("LOCAL"));
    const auto address = juce::URL (local);
    server.reply ("/to-file", "302 Found\nLocation: " + address.toString (false) + "\n\n");
    ASSERT_EQ ("file", address.getScheme());

    for (const auto& url : {address, server.url ("/to-file")})
    {
        SCOPED_TRACE (url.toString (false));
        EXPECT_EQ ("", remote_media::readURLAsText (url, false).removeCharacters ("\r\n"));
        EXPECT_EQ ("", remote_media::requestText (url, {}, nullptr, nullptr, {}, "GET", nullptr));
        for (const int seekable : {0, 1})
        {
            const std::unique_ptr<juce::InputStream> stream (
                remote_media::openWebStream (url, seekable, 0, {}, nullptr, nullptr));
            EXPECT_FALSE (stream != nullptr && stream->readEntireStreamAsString().contains ("LOCAL"))
                << seekable;
        }
    }
}

// Shutting the manager down while an upload's request stalls at the server returns, and the connection
// was closed while the server still stalled: an upload whose body the server stopped reading (its end then
// comes before the body's), and a step without a body whose reply stalls after its headers. The limits
// stay long: the stop, not the limits, ends the request here.
TEST (RequestLimitsTest, ShutDownDuringAStalledUploadReturnsAndClosesTheConnection)
{
    using namespace sharing_test_services;
    testing_support::TempDirectory folder;
    const auto file = folder.file ("take.bin");
    ASSERT_TRUE (file.replaceWithData (juce::MemoryBlock (32 << 20, true).getData(), 32 << 20));
    struct Case
    {
        const char* name;
        StallingServer::Mode mode;
        juce::File sent;
    };
    const Case cases[]{{"a body the server stopped reading", StallingServer::Mode::stallUpload, file},
                       {"a reply stalled after its headers", StallingServer::Mode::stallAfterHeaders, {}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        StallingServer server (c.mode);
        ASSERT_TRUE (server.isRunning());
        ScopedTestManager scopedManager{2};
        recipes().uploadTo = server.url ("upload");
        recipes().uploadFile = c.sent;
        const auto service = remote_media::ServiceManager::getInstance()->getService ("Youtube", true);
        ASSERT_FALSE (service->upload ({}).failed);
        ASSERT_TRUE (
            waitUntilWithoutMessageLoop ([&] { return server.isStalling(); }, std::chrono::seconds (20)));
        {
            const HangGuard guard;
            remote_media::ServiceManager::shutdown();
        }
        server.release();
        EXPECT_TRUE (waitUntilWithoutMessageLoop ([&] { return server.sawCloseWhileStalling(); }));
    }
}

} // namespace sharing_request_limits_test
