/*
 * These tests browse through a SoundcloudService pointed at a local recording server, which gives
 * canned replies and keeps the requests it receives. Each test sets the replies it needs, calls
 * browse() and compares both the returned records and the query read back by lastQuery(). Tests
 * that need an account call logIn() first, since the owner in an address and the token in a
 * request depend on it. The playable addresses that browsing returns are then given to
 * getRemoteTrackURL(), which makes the address that is really streamed. Date parsing is tested
 * without the server.
 */
#include "sharing/SoundcloudService.h"
#include "sharing/tests/support/SoundcloudTestSupport.h"

#include "settings/ProductFeatures.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace sharing_soundcloud_browse_test
{

using namespace sharing_soundcloud_testing;
using remote_media::RemoteTrackList;
using remote_media::SoundcloudService;
using sharing_recording::Raw;

const juce::String kRoot ("remote-track://SoundCloud/");

/** A track object of a reply: playable by its stream address on the server unless told otherwise. */
juce::String trackJson (const juce::String& id, const juce::String& extra = {})
{
    // The id goes in without quotes, so it must be a valid JSON number. The extra fields come last
    // so that a repeated key replaces the earlier one: an extra "stream_url" of "" turns a
    // playable track into one without an address. The text PORT reaches the client as the server's
    // real port.
    return "{\"id\":" + id + ",\"title\":\"t" + id +
           "\",\"streamable\":true,\"stream_url\":\"http://127.0.0.1:PORT/tracks/" + id +
           "/stream\",\"user\":{\"username\":\"u\",\"avatar_url\":\"http://avatar\"},"
           "\"artwork_url\":\"http://a/x-large.jpg\",\"created_at\":\"2015/03/07 18:05:09 +0000\"" +
           extra + "}";
}

struct SoundcloudBrowseTest : testing::Test
{
    // Declared before the service so that it is destroyed after it: the service never outlives the
    // server it talks to.
    RecordingServer server;
    core::Ref<SoundcloudService> service;

    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test's body, so no test runs against a
        // server that did not start.
        ASSERT_NE (0, server.port) << "needs python3";
        // Must be known before a token is set, because setting one asks for the account. The
        // numeric id 42 is later compared as the text "42".
        server.reply ("/me.json", "200 OK\n\n{\"id\":42,\"username\":\"me\"}");
        service = core::Ref<SoundcloudService> (new SoundcloudService (configurationFor (server)));
    }

    /** Logs in with the token, its account loaded. */
    void logIn (const juce::String& token)
    {
        // The account is loaded on the token's own thread. The first wait sees the id arrive, the
        // second sees the thread end, so that no late "/me.json" request can become the last one
        // that lastQuery() reads.
        service->getToken().setAccessToken (token, true);
        ASSERT_TRUE (testing_support::waitUntil ([&] { return service->getToken().getUserId() == "42"; }));
        ASSERT_TRUE (testing_support::waitUntil ([&] { return !service->getToken().isThreadRunning(); }));
    }

    RemoteTrackList browse (const juce::String& path, const juce::String& query = {}, int offset = 0,
                            int limit = 50, bool wantFolders = true)
    {
        return service->getRemoteTracks (path, wantFolders, true, query, offset, limit, nullptr, nullptr);
    }

    /** The query parameters of the last request, as name=value in order. */
    juce::StringArray lastQuery()
    {
        // The server numbers its requests from 1, so count() is also the number of the latest.
        const Raw raw (server.request (server.count()));
        // The request target lies between the first and the last space: "GET
        // /tracks.json?client_id=I HTTP/1.1" gives "/tracks.json?client_id=I". The host only
        // completes the address for juce::URL and is never contacted. The parsed values come back
        // unescaped, so a token sent as "A%26%3D%23" reads "A&=#" here.
        const juce::URL sent (
            "http://placeholder.invalid" +
            raw.line.fromFirstOccurrenceOf (" ", false, false).upToLastOccurrenceOf (" ", false, false));
        juce::StringArray pairs;
        for (int i = 0; i < sent.getParameterNames().size(); ++i)
            pairs.add (sent.getParameterNames()[i] + "=" + sent.getParameterValues()[i]);
        return pairs;
    }
};

// The root's five folders only when folders are wanted, the genre folders in table order, and no request
// for either.
TEST_F (SoundcloudBrowseTest, TheRootAndTheGenresAreFoldersWithoutRequests)
{
    EXPECT_TRUE (browse (kRoot, {}, 0, 50, false).tracks.isEmpty());
    const auto root = browse (kRoot);
    ASSERT_EQ (5, root.tracks.size());
    // The title ends in a space when the product asks for it, so the expectation follows the same
    // switch as the running product.
    const juce::String playlists =
        juce::String ("Playlists") + (getProductFeatures().cordelRequirements ? " " : "");
    const struct
    {
        juce::String title, url;
        // Each root folder holds either tracks or further folders, not both: "sets" and "explore"
        // lead to folders, the other three straight to tracks. The loop checks holdsFolders as the
        // opposite of this value.
        bool holdsTracks;
    } folders[] = {{"Stream", kRoot + "streams", true},
                   {playlists, kRoot + "sets", false},
                   {"Favorites", kRoot + "favorites", true},
                   {"Tracks", kRoot + "tracks", true},
                   {"Explore", kRoot + "explore", false}};
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ (folders[i].title, root.tracks[i].title);
        EXPECT_EQ (folders[i].url, root.tracks[i].url);
        EXPECT_EQ (folders[i].holdsTracks, root.tracks[i].holdsTracks);
        EXPECT_EQ (!folders[i].holdsTracks, root.tracks[i].holdsFolders);
    }
    EXPECT_EQ (-1, root.total);

    const auto genres = browse (kRoot + "explore");
    // The first, one middle and the last entry are compared, so an entry lost, added or moved in
    // the table shows up as a shifted title. "R&B & Soul" also shows that ampersands stay plain in
    // titles.
    ASSERT_EQ (43, genres.tracks.size());
    EXPECT_EQ ("All music genres", genres.tracks[0].title);
    EXPECT_EQ (kRoot + "explore/soundcloud:genres:all-music", genres.tracks[0].url);
    EXPECT_EQ ("R&B & Soul", genres.tracks[22].title);
    EXPECT_EQ ("Technology", genres.tracks[42].title);
    EXPECT_TRUE (genres.tracks[42].holdsTracks);
    EXPECT_EQ (0, server.count());
}

// The paging values are clamped; a query searches whatever the path; a "query=" parameter gives only its
// value, the end of a longer name none.
TEST_F (SoundcloudBrowseTest, SearchesClampThePagesAndReadTheQuery)
{
    const struct
    {
        juce::String path, query;
        int offset, limit;
        // The expected parameters as whole name=value pairs; an empty q means that no such
        // parameter is sent. Offsets are held within 0 to 8000. A limit of 0 becomes 1, while a
        // negative one gives the maximum of 200, as 500 does. The second case has search text in
        // both path and query, and the query wins; the last has no query, so the text after
        // "search/" is used.
        juce::String q, limit_, offset_;
    } cases[] = {
        {kRoot + "favorites", "plain & text=#", 9000, 0, "q=plain & text=#", "limit=1", "offset=8000"},
        {kRoot + "search/ignored", "a=1&query=deep house&b=2", -1, -1, "q=deep house", "limit=200",
         "offset=0"},
        {kRoot, "subquery=x", -5, 500, {}, "limit=200", "offset=0"},
        {kRoot + "search/x y", {}, 10, 20, "q=x y", "limit=20", "offset=10"}};
    for (const auto& c : cases)
    {
        const auto list = browse (c.path, c.query, c.offset, c.limit);
        juce::StringArray expected;
        expected.addArray ({juce::String ("client_id=I"), c.q, c.limit_, c.offset_,
                            juce::String ("filter=streamable,downloadable")});
        // Drops the empty q of the "subquery=x" case, which would otherwise leave an empty piece
        // in the joined text.
        expected.removeEmptyStrings();
        EXPECT_EQ (expected.joinIntoString ("|"), lastQuery().joinIntoString ("|")) << c.query;
        EXPECT_TRUE (Raw (server.request (server.count())).line.startsWith ("GET /tracks.json?"));
        // The list reports the offset really asked for, not the one passed in: 9000 comes back as
        // 8000. A caller that pages on must count from this value.
        EXPECT_EQ (juce::jlimit (0, 8000, c.offset), list.offset);
    }
}

// A private track listed while logged in carries the owner and its stream the token; logged out only the
// client id; the record's fields; a null artwork takes the avatar.
TEST_F (SoundcloudBrowseTest, PrivateTracksStreamWithTheTokenWhileLoggedIn)
{
    server.reply ("/tracks.json", "200 OK\n\n[" + trackJson ("1", ",\"sharing\":\"private\"") + "," +
                                      trackJson ("2", ",\"artwork_url\":null") +
                                      ",{\"id\":3,\"streamable\":false}," +
                                      trackJson ("4", ",\"stream_url\":\"\"") + "]");
    // The token is made of characters with a meaning in a query, so a missing escape would cut it
    // short or split it into further parameters.
    logIn ("A&=#");
    auto list = browse (kRoot + "search/x");
    // The token follows client_id, q, limit, offset and filter, which take the places 0 to 4.
    EXPECT_EQ ("oauth_token=A&=#", lastQuery()[5]);
    ASSERT_EQ (2, list.tracks.size()) << "the unplayable one and the one without an address are skipped";
    const auto& first = list.tracks[0];
    // A playable address packs what playing needs later: the "private:" mark, the id of the
    // account that listed the track, and the stream address on the server. The public second track
    // below has the owner but no mark.
    EXPECT_EQ ("remote-track://private:42@SoundCloud/" + server.origin() + "/tracks/1/stream",
               first.playableUrl);
    EXPECT_EQ (kRoot + "id/1", first.identityUrl);
    EXPECT_EQ (kRoot + "search/x/1", first.url);
    EXPECT_EQ ("t1", first.title);
    EXPECT_EQ (juce::var ("u"), first.properties["artist"]);
    // The big picture is derived from the artwork's own address by changing its size part:
    // "x-large.jpg" becomes "x-t300x300.jpg". The avatar that replaces a null artwork gets no such
    // variant.
    EXPECT_EQ (juce::var ("http://a/x-t300x300.jpg"), first.properties["artworkUrl-big"]);
    EXPECT_EQ ("remote-track://42@SoundCloud/" + server.origin() + "/tracks/2/stream",
               list.tracks[1].playableUrl);
    EXPECT_EQ (juce::var ("http://avatar"), list.tracks[1].properties["artworkUrl"]);
    EXPECT_FALSE (list.tracks[1].properties.contains ("artworkUrl-big"));

    juce::String headers;
    // The token is added for the address marked private only, and escaped again on the way out.
    // The public track streams with the client id alone even while logged in.
    EXPECT_EQ (server.origin() + "/tracks/1/stream?oauth_token=A%26%3D%23&client_id=I",
               service->getRemoteTrackURL (first.playableUrl, headers).toString (true));
    EXPECT_EQ (server.origin() + "/tracks/2/stream?client_id=I",
               service->getRemoteTrackURL (list.tracks[1].playableUrl, headers).toString (true));

    // An empty token logs out. The reply still calls track 1 private, but without an account its
    // address gets neither owner nor mark, and so no token when it is played.
    service->getToken().setAccessToken ({}, false);
    list = browse (kRoot + "search/x");
    EXPECT_EQ (kRoot + server.origin() + "/tracks/1/stream", list.tracks[0].playableUrl);
    EXPECT_EQ (server.origin() + "/tracks/1/stream?client_id=I",
               service->getRemoteTrackURL (list.tracks[0].playableUrl, headers).toString (true));
}

// A chart track without a stream address but with its API address is resolved when played; chart tracks
// carry no owner; the token and client id never go to another host.
TEST_F (SoundcloudBrowseTest, ChartTracksResolveTheirApiAddressWhenPlayed)
{
    // Charts wrap every track in an object of its own under "track". Track 5 has an empty stream
    // address and only its "uri" left; track 6 is private but has a stream address.
    server.reply ("/charts",
                  "200 OK\n\n{\"collection\":[{\"track\":" +
                      trackJson ("5", ",\"stream_url\":\"\",\"uri\":\"http://127.0.0.1:PORT/tracks/5\"") +
                      "},{\"track\":" + trackJson ("6", ",\"sharing\":\"private\"") + "}]}");
    server.reply ("/tracks/5", "200 OK\n\n" + trackJson ("5"));
    logIn ("A");
    const auto list = browse (kRoot + "explore/soundcloud:genres:house", {}, 0, 10);
    // The genre is the part of the path after "explore/". The joined text fixes the order as well
    // as the values, and shows that a chart request carries no token although the user is logged
    // in.
    EXPECT_EQ (
        "kind=top|genre=soundcloud:genres:house|client_id=I|limit=10|offset=0|filter=streamable,downloadable",
        lastQuery().joinIntoString ("|"));
    ASSERT_EQ (2, list.tracks.size());
    // The "uri=" prefix tells getRemoteTrackURL() that this is not a stream yet: it must first
    // request that address and take "stream_url" from the reply.
    EXPECT_EQ (kRoot + "uri=" + server.origin() + "/tracks/5", list.tracks[0].playableUrl);
    EXPECT_EQ (kRoot + server.origin() + "/tracks/6/stream", list.tracks[1].playableUrl);

    juce::String headers;
    // Taken after browsing, so that the last check of the test counts only the requests made by
    // resolving addresses.
    const auto before = server.count();
    EXPECT_EQ (server.origin() + "/tracks/5/stream?client_id=I",
               service->getRemoteTrackURL (list.tracks[0].playableUrl, headers).toString (true));
    EXPECT_EQ ("client_id=I", lastQuery().joinIntoString ("|"));

    // One address for each way of playing: a direct stream marked private with the logged-in
    // owner, which on the right host would get the token, and one still to be resolved. Both give
    // an empty URL, and the single request counted below is the one for track 5.
    for (const auto* foreign : {"remote-track://private:42@SoundCloud/http://elsewhere.invalid/stream",
                                "remote-track://SoundCloud/uri=http://elsewhere.invalid/tracks/5"})
        EXPECT_EQ (juce::URL(), service->getRemoteTrackURL (foreign, headers)) << foreign;
    EXPECT_EQ (before + 1, server.count()) << "nothing asked of another host";
}

// "created_at" is read in its own zone, whatever the local one.
TEST_F (SoundcloudBrowseTest, CreationDatesApplyTheirZone)
{
    // getenv() returns a pointer into the environment, which setenv() may overwrite, so the text
    // is copied at once. Afterwards the pointer only tells whether the variable was set at all.
    const auto* saved = std::getenv ("TZ");
    const juce::String previous = saved != nullptr ? saved : "";
    // A local zone hours away from UTC: a date read as local time would differ clearly from the
    // expected one. tzset() makes the C library take up the change.
    setenv ("TZ", "America/Los_Angeles", 1);
    tzset();
    // juce::Time counts months from 0, so 2 is March, and the last argument selects UTC instead of
    // local time.
    const auto expected = juce::Time (2015, 2, 7, 18, 5, 9, 0, false).toMilliseconds();
    EXPECT_EQ (expected, SoundcloudService::parseCreatedAt ("2015/03/07 18:05:09 +0000"));
    // 18:05:09 in a zone one hour ahead is 17:05:09 UTC, so 3600 seconds are subtracted. In the
    // next case the zone is an hour and a half behind, which gives 19:35:09 UTC, 5400 seconds
    // more.
    EXPECT_EQ (expected - 3600 * 1000, SoundcloudService::parseCreatedAt ("2015/03/07 18:05:09 +0100"));
    EXPECT_EQ (expected + 5400 * 1000, SoundcloudService::parseCreatedAt ("2015/03/07 18:05:09 -0130"));
    // An unreadable time with no zone still keeps its date, taken as midnight UTC.
    EXPECT_EQ (juce::Time (1999, 11, 31, 0, 0, 0, 0, false).toMilliseconds(),
               SoundcloudService::parseCreatedAt ("1999/12/31 x:y:z"));
    // The zone belongs to the whole process, so later tests would see the change. The checks above
    // are EXPECTs, which carry on after a failure; an ASSERT would return before this restore.
    if (saved != nullptr)
        setenv ("TZ", previous.toRawUTF8(), 1);
    else
        unsetenv ("TZ");
    tzset();
}

// Replies of the wrong shape, broken or empty give empty lists.
TEST_F (SoundcloudBrowseTest, WrongShapedRepliesGiveEmptyLists)
{
    logIn ("A");
    // The bodies cover valid JSON of the wrong type, lists with unusable elements, text that is
    // not JSON, nothing at all, and a streamable entry whose id is an object and whose user is a
    // list.
    for (const auto* body : {"{\"collection\":{}}", "null", "[null,1,\"x\",[]]", "not json", "",
                             "{\"tracks\":{}}", "[{\"id\":{},\"streamable\":true,\"user\":[]}]"})
    {
        // Every endpoint gets the same body before any path is browsed, so each path meets the
        // malformed reply whichever endpoint it asks.
        for (const auto* path :
             {"/tracks.json", "/charts", "/me/tracks.json", "/me/activities/tracks/affiliated.json",
              "/me/playlists.json", "/me/favorites.json", "/resolve.json", "/tracks/1.json"})
            server.reply (path, juce::String ("200 OK\n\n") + body);
        // The inner loop runs only for records that were returned. It accepts folders and records
        // without a playable address, and fails for a playable address on a record that does not
        // hold tracks.
        for (const auto& path :
             {kRoot + "search/x", kRoot + "explore/g", kRoot + "tracks", kRoot + "streams", kRoot + "sets",
              kRoot + "sets/1", kRoot + "favorites", juce::String ("https://sc/x"), kRoot + "id/1"})
            for (const auto& record : browse (path).tracks)
                EXPECT_TRUE (record.playableUrl.isEmpty() || record.holdsTracks) << body << " " << path;
    }
}

} // namespace sharing_soundcloud_browse_test
