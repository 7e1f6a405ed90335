#include "sharing/WebRequests.h"
#include "sharing/tests/support/RecordingServer.h"

#include "foundation/tests/support/LoopbackHttpServer.h"
#include "foundation/tests/support/RunTool.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace sharing_http_request_test
{

using sharing_recording::Raw;
using sharing_recording::RecordingServer;

/** The parts of a raw multipart request as Python's email parser reads them: "name=filename:bytes" for
    each, joined by ";". */
juce::String partsOf (const juce::File& raw)
{
    const juce::String script =
        "import sys, email\n"
        "raw = open(sys.argv[1], 'rb').read()\n"
        "head, _, body = raw.partition(b'\\r\\n\\r\\n')\n"
        "kind = [l for l in head.split(b'\\r\\n') if l.lower().startswith(b'content-type:')][0]\n"
        "message = email.message_from_bytes(kind + b'\\r\\n\\r\\n' + body)\n"
        "print(';'.join('%s=%s:%d' % (p.get_param('name', header='content-disposition'), p.get_filename(),\n"
        "    len(p.get_payload(decode=True))) for p in message.get_payload()), end='')\n";
    const auto python = testing_support::runToolForOutput ({"python3", "-c", script, raw.getFullPathName()},
                                                           {.withErrors = true});
    return python.started ? python.output : juce::String ("(no python3)");
}

// Each form of a request as it goes out, byte for byte: where the parameters go, the body and its headers,
// for GET, POST and PUT, with no file, one file on its own or in a multipart form, and two files.
TEST (HttpRequestTest, RequestsAreFormedAsTheirOptionsSay)
{
    RecordingServer server;
    ASSERT_NE (0, server.port) << "needs python3";
    testing_support::TempDirectory files;
    const auto video = files.file ("take \"1\".mp4");
    video.replaceWithText ("VIDEO");
    const auto picture = files.file ("art.png");
    picture.replaceWithText ("PNG");
    const auto base = server.url ("/form").withParameter ("a", "1").withParameter ("b", "x y");

    struct Case
    {
        const char* name;
        const char* method;
        juce::URL url;
        remote_media::RequestOptions options;
        juce::String line, contentType, body, parts;
    };
    const auto withFiles = [&] (bool inBody, bool force, std::vector<remote_media::FileToUpload> uploads)
    {
        remote_media::RequestOptions o;
        o.parametersInBody = inBody;
        o.forceMultipart = force;
        o.files = std::move (uploads);
        return o;
    };
    const remote_media::FileToUpload videoFile{"video", video, "video/*"};
    const remote_media::FileToUpload pictureFile{"picture", picture, ""};
    const Case cases[]{
        {"GET", "GET", base, {}, "GET /form?a=1&b=x%20y HTTP/1.1", "", ""},
        {"POST, parameters in the body",
         "POST",
         base.withPOSTData ("&raw"),
         {},
         "POST /form HTTP/1.1",
         "Content-Type: application/x-www-form-urlencoded",
         "a=1&b=x%20y&raw"},
        {"POST, parameters in the query", "POST", base.withPOSTData ("raw"), withFiles (false, false, {}),
         "POST /form?a=1&b=x%20y HTTP/1.1", "Content-Type: application/x-www-form-urlencoded", "raw"},
        {"POST, one file alone", "POST", base, withFiles (false, false, {videoFile}),
         "POST /form?a=1&b=x%20y HTTP/1.1", "Content-Type: video/*", "VIDEO\r\n"},
        {"PUT, one file alone", "PUT", base, withFiles (false, false, {videoFile}),
         "PUT /form?a=1&b=x%20y HTTP/1.1", "Content-Type: video/*", "VIDEO\r\n"},
        {"POST, one file forced into a form", "POST", base, withFiles (false, true, {videoFile}),
         "POST /form?a=1&b=x%20y HTTP/1.1", "multipart",
         "--B\r\nContent-Disposition: form-data; name=\"video\"; filename=\"take 1.mp4\"\r\n"
         "Content-Type: video/*\r\nContent-Transfer-Encoding: binary\r\n\r\nVIDEO\r\n--B--\r\n",
         "video=take 1.mp4:5"},
        {"POST, parameters and a file in a form", "POST", base, withFiles (true, false, {pictureFile}),
         "POST /form HTTP/1.1", "multipart",
         "--B\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n1\r\n--B"
         "\r\nContent-Disposition: form-data; name=\"b\"\r\n\r\nx y\r\n--B"
         "\r\nContent-Disposition: form-data; name=\"picture\"; filename=\"art.png\"\r\n"
         "Content-Transfer-Encoding: binary\r\n\r\nPNG\r\n--B--\r\n",
         "a=None:1;b=None:3;picture=art.png:3"},
        {"POST, two files in a form", "POST", base, withFiles (false, false, {videoFile, pictureFile}),
         "POST /form?a=1&b=x%20y HTTP/1.1", "multipart",
         "--B\r\nContent-Disposition: form-data; name=\"video\"; filename=\"take 1.mp4\"\r\n"
         "Content-Type: video/*\r\nContent-Transfer-Encoding: binary\r\n\r\nVIDEO\r\n--B"
         "\r\nContent-Disposition: form-data; name=\"picture\"; filename=\"art.png\"\r\n"
         "Content-Transfer-Encoding: binary\r\n\r\nPNG\r\n--B--\r\n",
         "video=take 1.mp4:5;picture=art.png:3"},
    };
    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ ("ok", remote_media::requestText (c.url, c.options, nullptr, nullptr, "X-A: b", c.method,
                                                    nullptr));
        const Raw raw (server.request (++n));
        EXPECT_EQ (c.line, raw.line);
        EXPECT_EQ ("X-A: b", raw.header ("X-A"));
        auto body = c.body;
        if (c.contentType == "multipart")
        {
            const auto type = raw.header ("Content-Type");
            const auto boundary = type.fromFirstOccurrenceOf ("multipart/form-data; boundary=", false, false);
            EXPECT_TRUE (boundary.isNotEmpty() && boundary.containsOnly ("0123456789abcdef")) << type;
            body = body.replace ("--B", "--" + boundary);
            EXPECT_EQ (c.parts, partsOf (server.folder.file (juce::String (n) + ".raw")));
        }
        else
        {
            EXPECT_EQ (c.contentType, raw.header ("Content-Type"));
        }
        EXPECT_EQ (body, raw.body);
        EXPECT_EQ (body.isEmpty() ? juce::String()
                                  : "Content-length: " + juce::String (body.getNumBytesAsUTF8()),
                   raw.header ("Content-length"));
    }
}

// A credential goes only to an origin it is meant for: elsewhere the request leaves out the
// "Authorization" header and the token parameters, and keeps the rest.
TEST (HttpRequestTest, CredentialsGoOnlyToTheirOrigins)
{
    RecordingServer server;
    ASSERT_NE (0, server.port) << "needs python3";
    const auto url = server.url ("/me").withParameter ("access_token", "t0k").withParameter ("fields", "id");
    const juce::String headers = "Authorization: Bearer t0k\r\nX-A: b";
    remote_media::RequestOptions options;
    options.parametersInBody = false;

    options.credentialOrigins = {"http://127.0.0.1:" + juce::String (server.port)};
    EXPECT_EQ ("ok", remote_media::requestText (url, options, nullptr, nullptr, headers, "GET", nullptr));
    const Raw meant (server.request (1));
    EXPECT_EQ ("GET /me?access_token=t0k&fields=id HTTP/1.1", meant.line);
    EXPECT_EQ ("Authorization: Bearer t0k", meant.header ("Authorization"));

    options.credentialOrigins = {"https://127.0.0.1:" + juce::String (server.port), "http://localhost"};
    EXPECT_EQ ("ok", remote_media::requestText (url, options, nullptr, nullptr, headers, "GET", nullptr));
    const Raw elsewhere (server.request (2));
    EXPECT_EQ ("GET /me?fields=id HTTP/1.1", elsewhere.line);
    EXPECT_EQ ("", elsewhere.header ("Authorization"));
    EXPECT_EQ ("X-A: b", elsewhere.header ("X-A"));
}

// A progress callback that answers false ends the request without a reply; a header with a line break in
// its value is refused before anything is sent; an unreachable address gives empty texts and a void value.
TEST (HttpRequestTest, StoppedRefusedAndFailedRequestsAnswerNothing)
{
    RecordingServer server;
    ASSERT_NE (0, server.port) << "needs python3";
    testing_support::TempDirectory files;
    const auto big = files.file ("big.bin");
    big.replaceWithData (juce::MemoryBlock (4 << 20, true).getData(), 4 << 20);
    remote_media::RequestOptions options;
    options.parametersInBody = false;
    options.files = {{"file", big, "application/octet-stream"}};
    int calls = 0;
    const auto stop = [] (void* context, juce::int64, juce::int64)
    { return ++*static_cast<int*> (context) < 2; };
    EXPECT_EQ ("",
               remote_media::requestText (server.url ("/up"), options, stop, &calls, {}, "POST", nullptr));
    EXPECT_EQ (2, calls);

    EXPECT_EQ ("", remote_media::requestText (server.url ("/h"), {}, nullptr, nullptr, "X-A: b\nX-B: c",
                                              "POST", nullptr));
    options.contentType = "text/plain\r\nX-C: d";
    options.files.clear();
    EXPECT_EQ ("",
               remote_media::requestText (server.url ("/h"), options, nullptr, nullptr, {}, "POST", nullptr));
    EXPECT_EQ ("ok", remote_media::requestFormText (server.url ("/json"), {}, {}, true, true));

    juce::StreamingSocket closed;
    ASSERT_TRUE (closed.createListener (0, "127.0.0.1"));
    const juce::URL nowhere ("http://127.0.0.1:" + juce::String (closed.getBoundPort()) + "/x");
    closed.close();
    EXPECT_EQ ("", remote_media::requestFormText (nowhere, {}, {}, true, true));
    EXPECT_TRUE (remote_media::requestJSON (nowhere, {}, {}, false, true).isVoid());
    EXPECT_TRUE (remote_media::requestJSON (server.url ("/json"), {}, {}, false, true).isVoid())
        << "not JSON";
    EXPECT_EQ ("", remote_media::requestText (juce::URL ("file:///etc/passwd"), {}, nullptr, nullptr, {},
                                              "GET", nullptr));
}

// Five redirects are followed, a sixth is not; a body cut short gives no reply rather than part of one.
TEST (HttpRequestTest, RedirectsAreBoundedAndCutRepliesGiveNothing)
{
    testing_support::LoopbackHttpServer server;
    server.addFile ("a.txt", juce::MemoryBlock ("abc", 3));
    const auto get = [] (const juce::String& address)
    { return remote_media::requestText (juce::URL (address), {}, nullptr, nullptr, {}, "GET", nullptr); };
    EXPECT_EQ ("abc", get (server.url ("redirect/5/a.txt")));
    EXPECT_EQ ("", get (server.url ("redirect/6/a.txt")));
    EXPECT_EQ ("abc", remote_media::readURLAsText (juce::URL (server.url ("redirect/5/a.txt")), false));

    server.addFile ("long.bin", juce::MemoryBlock (100000, true));
    server.setMode (testing_support::LoopbackHttpServer::Mode::cutBody, 1000);
    EXPECT_EQ ("", get (server.url ("long.bin")));
}

// A request that carries a credential (an "Authorization" header, a token or secret parameter, or a token
// written into the address's own query) follows no redirect to another origin: the other host is never
// asked, and the redirect's answer is no reply. A request without one still follows to the other host.
TEST (HttpRequestTest, ARequestCarryingACredentialFollowsNoRedirectAndGivesNothing)
{
    RecordingServer origin, elsewhere;
    ASSERT_NE (0, origin.port) << "needs python3";
    ASSERT_NE (0, elsewhere.port) << "needs python3";
    // "localhost" is another host name than the origin's "127.0.0.1", as curl compares them.
    const auto target = "http://localhost:" + juce::String (elsewhere.port) + "/got";
    for (const auto* status : {"302 Found", "307 Temporary Redirect"})
        origin.reply ("/r" + juce::String (status).substring (0, 3),
                      juce::String (status) + "\nLocation: " + target + "\n\nmoved");
    struct Case
    {
        const char* name;
        juce::String method, query, headers;
        // The address made without parsing (as an upload that writes its token into its query): its
        // query is then not among its parameters.
        bool unparsed;
        bool credential;
    };
    const Case cases[]{
        {"a bearer header", "GET", "?fields=id", "Authorization: Bearer t0k", false, true},
        {"a token parameter", "GET", "?access_token=t0k", {}, false, true},
        {"a secret in a posted form", "POST", "?code=c0de&client_secret=s3cret", {}, false, true},
        {"a token in the address's own query", "POST", "?access_token=t0k", {}, true, true},
        {"no credential", "GET", "?name=take", {}, false, false},
    };
    int asked = 0;
    for (const auto& c : cases)
        for (const auto* path : {"/r302", "/r307"})
        {
            SCOPED_TRACE (juce::String (c.name) + " " + path);
            const auto address = origin.origin() + path + c.query;
            const auto url = c.unparsed
                                 ? juce::URL::createWithoutParsing (address).withParameter ("name", "take")
                                 : juce::URL (address);
            const auto reply =
                remote_media::requestText (url, {}, nullptr, nullptr, c.headers, c.method, nullptr);
            if (c.credential)
            {
                EXPECT_EQ ("", reply);
            }
            else
            {
                EXPECT_EQ ("ok", reply);
                ++asked;
            }
            EXPECT_EQ (asked, elsewhere.count());
        }

    // On its own origin a credential's GET follows (an API that answers a lookup with the address of what
    // it found), its credential with it; a request with a body does not.
    origin.reply ("/here", "302 Found\nLocation: /there\n\nmoved");
    const juce::URL here (origin.origin() + "/here?fields=id");
    const juce::String bearer ("Authorization: Bearer t0k");
    EXPECT_EQ ("ok", remote_media::requestText (here, {}, nullptr, nullptr, bearer, "GET", nullptr));
    const Raw followed (origin.request (origin.count()));
    EXPECT_EQ ("GET /there HTTP/1.1", followed.line);
    EXPECT_EQ (bearer, followed.header ("Authorization"));
    EXPECT_EQ ("", remote_media::requestText (here, {}, nullptr, nullptr, bearer, "POST", nullptr));
    EXPECT_EQ (asked, elsewhere.count());
}

// A played track's stream, whose address carries the token in its query, follows its redirect to the
// media host (as the services' stream addresses do) without the token: the other host is asked for the
// redirect's address alone.
TEST (HttpRequestTest, AWebStreamFollowsItsRedirectWithoutItsAddressesToken)
{
    RecordingServer origin, elsewhere;
    ASSERT_NE (0, origin.port) << "needs python3";
    ASSERT_NE (0, elsewhere.port) << "needs python3";
    origin.reply ("/stream", "302 Found\nLocation: http://localhost:" + juce::String (elsewhere.port) +
                                 "/media\n\nmoved");
    const auto url =
        juce::URL::createWithoutParsing (origin.origin() + "/stream?oauth_token=t0k&client_id=c");
    for (const int seekable : {0, 1})
    {
        SCOPED_TRACE (seekable);
        const std::unique_ptr<juce::InputStream> stream (
            remote_media::openWebStream (url, seekable, 0, {}, nullptr, nullptr));
        ASSERT_NE (nullptr, stream);
        EXPECT_EQ ("ok", stream->readEntireStreamAsString());
    }
    ASSERT_GE (elsewhere.count(), 2);
    for (int n = 1; n <= elsewhere.count(); ++n)
        EXPECT_FALSE (elsewhere.request (n).contains ("t0k")) << elsewhere.request (n);
}

} // namespace sharing_http_request_test
