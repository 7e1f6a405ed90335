/*
 * Drives a catalogue object through loading a JSON list from a server and checks the lists,
 * addresses and listener calls that come out. Tests that load attach a TaggedListener, call
 * refresh() and block in EventLog::waitFor() until the expected line is logged, since the load
 * ends on its own time. One EventLog can serve several listeners, so it also records the order
 * between them. The log must exist before its listeners and outlive them, because they hold a
 * reference to it.
 */
#include "packs/Inapplist.h"

#include "foundation/tests/support/LoopbackHttpServer.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>

namespace inapplist_test
{

using torvane_engine::Inapplist;
using Mode = testing_support::LoopbackHttpServer::Mode;

/** Records the events a listener is told, in order, with its own tag. */
class EventLog
{
public:
    void add (const juce::String& event)
    {
        // The lock covers the append because callbacks may come from another thread than the one
        // reading the log.
        const std::lock_guard<std::mutex> guard (mutex);
        events.add (event);
        // The event resets itself and remembers a signal nobody was waiting for. An event added
        // between the check in waitFor() and its wait therefore ends that wait at once.
        changed.signal();
    }

    // Returns a copy made under the lock, so a test can compare it while further events are still
    // being added.
    juce::StringArray get() const
    {
        const std::lock_guard<std::mutex> guard (mutex);
        return events;
    }

    // Lets a test compare the events of its next step alone. A signal left over from before only
    // makes waitFor() look at the log once more.
    void clear()
    {
        const std::lock_guard<std::mutex> guard (mutex);
        events.clear();
    }

    /** Waits until the log holds `count` events ending with `last` (60 s at most, scaled). */
    bool waitFor (const juce::String& last, int count = -1)
    {
        // The end is fixed once, on a clock that never jumps, so events that wake the loop without
        // matching do not prolong the wait.
        const auto deadline =
            std::chrono::steady_clock::now() + testing_support::scaledDeadline (std::chrono::seconds (60));

        for (;;)
        {
            {
                // This scope ends before the wait below. Holding the mutex while waiting would
                // block add(), and the awaited event could not get in.
                const std::lock_guard<std::mutex> guard (mutex);
                // With a count the match is exact: waitFor ("1 failed", 4) passes only while the
                // log holds four events and the fourth is "1 failed". One event too many keeps it
                // waiting until the deadline. The default of -1 accepts a log of whatever length.
                if (!events.isEmpty() && events[events.size() - 1] == last &&
                    (count < 0 || events.size() == count))
                    return true;
            }

            if (std::chrono::steady_clock::now() > deadline)
                return false;

            // The wait is cut at 100 ms so that the deadline is looked at even when no event ever
            // comes.
            changed.wait (100);
        }
    }

private:
    mutable std::mutex mutex;
    juce::StringArray events;
    juce::WaitableEvent changed;
};

// Puts its tag before each event, giving lines such as "a loaded", so that listeners sharing one
// log can be told apart.
class TaggedListener : public Inapplist::Listener
{
public:
    TaggedListener (EventLog& eventLog, const juce::String& listenerTag) : log (eventLog), tag (listenerTag)
    {
    }

    void inapplistLoadStarted (Inapplist&) override { log.add (tag + " started"); }
    void inapplistLoaded (Inapplist&) override { log.add (tag + " loaded"); }
    void inapplistLoadFailed (Inapplist&) override { log.add (tag + " failed"); }

private:
    EventLog& log;
    juce::String tag;
};

// The size leaves out the terminating zero, so the server sends exactly the text. An empty string
// gives an empty block.
juce::MemoryBlock bytesOf (const juce::String& text)
{
    return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

// The trailing slash goes because paths are joined on with a leading one; keeping it would put two
// slashes into the expected addresses.
juce::String serverOf (const testing_support::LoopbackHttpServer& server)
{
    return server.url ({}).trimCharactersAtEnd ("/");
}

// Each entry probes a rule of the reader: a tempo given as text and one as a number, a link that
// is a number, blanks in addresses, an entry that is no object, an unknown key and types that
// belong to no list.
const char* const kCatalogue = R"({
    "Version": 7, "date created": "2026-01-02", "last date updated": "2026-12-01", "type": "desktop",
    "unknown": [1, 2, 3],
    "inapp": [
        {"type": "pack", "title": "Deep House", "author": "Ann", "bpm": "120", "key": "Am",
         "inapplink": "com.halvorn.quellon.deephouse", "artwork_272": "http://a/b c.png",
         "artwork_652": "http://a/big art.png", "picto": "p q", "preview": "x y.mp3",
         "preview_video": "v w.mp4", "short description": "Short  one", "date creation": "2020"},
        {"type": "bundle", "title": "Bundle", "inapplink": "b"},
        {"type": "_test", "title": "Test", "inapplink": "t"},
        "not an object",
        {"type": "pack_video", "title": "Neon Lights", "resolution": "1080p", "inapplink": "v1",
         "bpm": 95.5},
        {"type": "pack", "title": "Linked", "inapplink": "l1", "resourcelink": "https://cdn/x y/L.zip"},
        {"type": "fx", "title": "Echo", "inapplink": 42},
        {"type": "feature", "title": "Feature"}
    ]
})";

// Loads the catalogue once and reads everything from that load, so a failed wait stops the test
// before the lists are looked at.
TEST (Inapplist, ReadsTheCatalogueIntoItsListsWithTheirFieldsAndAddresses)
{
    testing_support::LoopbackHttpServer server;
    ASSERT_TRUE (server.isRunning());
    server.addFile ("quellon/inapp/inapplist_desktop.json", bytesOf (kCatalogue));

    EventLog log;
    TaggedListener listener (log, "a");
    Inapplist catalogue (serverOf (server), false);
    catalogue.addListener (&listener);
    catalogue.refresh();
    ASSERT_TRUE (log.waitFor ("a loaded"));

    EXPECT_EQ (log.get(), juce::StringArray ({"a started", "a loaded"}));
    EXPECT_EQ (server.getRequests().front().path, "/quellon/inapp/inapplist_desktop.json");
    EXPECT_EQ (catalogue.getVersion(), "7");
    EXPECT_EQ (catalogue.getDateCreated(), "2026-01-02");
    EXPECT_EQ (catalogue.getLastDateUpdated(), "2026-12-01");
    EXPECT_EQ (catalogue.getCatalogueType(), "desktop");

    const auto packs = catalogue.getPacks();
    // Of the eight entries two are of type "pack". The video, effect and feature entries go to
    // their own lists, while the bundle, the "_test" entry and the plain string are dropped
    // without failing the load.
    ASSERT_EQ (packs.size(), 2u);
    const auto& deep = packs[0];
    EXPECT_EQ (deep.title, "Deep House");
    EXPECT_EQ (deep.author, "Ann");
    EXPECT_EQ (deep.bpm, 120.0);
    EXPECT_EQ (deep.key, "Am");
    EXPECT_EQ (deep.dateCreation, "2020");
    // The link's "quellon" part is turned into "torvane" on reading. Only the changed id finds the
    // pack later, as the getPackUrl() checks below show.
    EXPECT_EQ (deep.productId, "com.halvorn.torvane.deephouse");
    // Blanks in the artwork, picto and preview fields become %20, whereas a resource link is kept
    // as written.
    EXPECT_EQ (deep.artwork272, "http://a/b%20c.png");
    EXPECT_EQ (deep.artwork652, "http://a/big%20art.png");
    EXPECT_EQ (deep.picto, "p%20q");
    EXPECT_EQ (deep.preview, "x%20y.mp3");
    EXPECT_EQ (deep.previewVideo, "v%20w.mp4");
    EXPECT_EQ (deep.shortDescription, "Short  one") << "other texts keep their blanks";
    EXPECT_EQ (deep.longDescription, "");
    EXPECT_EQ (deep.resolution, "");
    EXPECT_EQ (packs[1].resourceLink, "https://cdn/x y/L.zip");
    EXPECT_EQ (packs[1].bpm, 0.0);

    const auto videos = catalogue.getVideoPacks();
    ASSERT_EQ (videos.size(), 1u);
    EXPECT_EQ (videos[0].resolution, "1080p");
    EXPECT_EQ (videos[0].bpm, 95.5);
    ASSERT_EQ (catalogue.getEffects().size(), 1u);
    // A link that is the number 42 is taken as the text "42" and does not make the entry invalid.
    EXPECT_EQ (catalogue.getEffects()[0].productId, "42");
    ASSERT_EQ (catalogue.getFeatures().size(), 1u);

    const auto base = serverOf (server);
    // The address is made of the server, the entry's type and its title twice, so "Deep House" of
    // type "pack" ends in pack/Deep%20House/Deep%20House.zip.
    EXPECT_EQ (catalogue.getPackUrl ("com.halvorn.torvane.deephouse").toString (false),
               base + "/quellon/inapp/pack/Deep%20House/Deep%20House.zip");
    EXPECT_EQ (catalogue.getPackUrl ("v1").toString (false),
               base + "/quellon/inapp/pack_video/Neon%20Lights/Neon%20Lights.zip");
    // An entry with its own resource link returns that link instead of an address built from its
    // title.
    EXPECT_EQ (catalogue.getPackUrl ("l1").toString (false), "https://cdn/x y/L.zip");
    EXPECT_TRUE (catalogue.getPackUrl ("com.halvorn.quellon.deephouse").isEmpty());
    EXPECT_TRUE (catalogue.getPackUrl ("b").isEmpty()) << "a bundle is in no list";
    EXPECT_TRUE (catalogue.getPackUrl ("42").isEmpty()) << "effects have no archive";

    catalogue.removeListener (&listener);
}

// Each case has a server and catalogue of its own, so no state of an earlier load can decide the
// result.
TEST (Inapplist, LoadsSucceedOrFailByWhatTheServerAnswers)
{
    // The brackets balance, which makes this well-formed JSON. Only its depth of 300 can make the
    // load fail.
    juce::String deep;
    for (int i = 0; i < 300; ++i)
        deep << "[";
    for (int i = 0; i < 300; ++i)
        deep << "]";

    // Also valid JSON with a proper list. The padding alone is as long as the limit, so the text
    // around it takes the reply past it.
    juce::String huge ("{\"inapp\": [], \"pad\": \"");
    huge << juce::String::repeatedString ("x", Inapplist::kMaxReplyBytes) << "\"}";

    struct Case
    {
        const char* name;
        juce::String body;
        Mode mode;
        bool succeeds;
        size_t packs;
    };

    // The "server error" and "not found" cases serve a body that would load in normal mode, so the
    // answer's status has to be what fails them.
    const Case cases[] = {
        {"an empty list", R"({"Version": 1, "inapp": []})", Mode::normal, true, 0},
        {"one pack", R"({"inapp": [{"type": "pack", "title": "P"}]})", Mode::normal, true, 1},
        {"a list that is no array", R"({"inapp": {"type": "pack"}})", Mode::normal, false, 0},
        {"no list", R"({"Version": 1})", Mode::normal, false, 0},
        {"an array document", R"([{"inapp": []}])", Mode::normal, false, 0},
        {"no JSON", "<html>hello</html>", Mode::normal, false, 0},
        {"an empty body", "", Mode::normal, false, 0},
        {"a server error", R"({"inapp": []})", Mode::serverError, false, 0},
        {"not found", R"({"inapp": []})", Mode::notFound, false, 0},
        {"nesting too deep", "{\"inapp\": [], \"x\": " + deep + "}", Mode::normal, false, 0},
        {"a reply too large", huge, Mode::normal, false, 0},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        testing_support::LoopbackHttpServer server;
        server.addFile ("quellon/inapp/inapplist_desktop.json", bytesOf (c.body));
        server.setMode (c.mode);

        EventLog log;
        TaggedListener listener (log, "l");
        Inapplist catalogue (serverOf (server), false);
        catalogue.addListener (&listener);
        catalogue.refresh();
        ASSERT_TRUE (log.waitFor (c.succeeds ? "l loaded" : "l failed"));
        // isLoaded() says that a load has come to its end, even a failed one; didLastLoadSucceed()
        // tells which.
        EXPECT_TRUE (catalogue.isLoaded());
        EXPECT_EQ (catalogue.didLastLoadSucceed(), c.succeeds);
        EXPECT_EQ (catalogue.getPacks().size(), c.packs);
        catalogue.removeListener (&listener);
    }
}

TEST (Inapplist, ARefusedConnectionOrAnAddressOfAnotherSchemeFails)
{
    // Kept alive for the whole test because its port has to go on refusing connections.
    const testing_support::RefusedPort refused;
    ASSERT_GT (refused.getPort(), 0);

    // The first address may be fetched but finds no listener on its port; the other two are of
    // kinds isFetchable() turns down. All three must end in the same "failed" event.
    for (const auto& address : {"http://127.0.0.1:" + juce::String (refused.getPort()),
                                juce::String ("ftp://127.0.0.1"), juce::String ("http://example.invalid")})
    {
        SCOPED_TRACE (address);
        EventLog log;
        TaggedListener listener (log, "l");
        Inapplist catalogue (address, false);
        catalogue.addListener (&listener);
        catalogue.refresh();
        EXPECT_TRUE (log.waitFor ("l failed"));
        catalogue.removeListener (&listener);
    }
}

TEST (Inapplist, OnlyHttpsOrThisMachinesHttpIsFetched)
{
    const std::pair<const char*, bool> cases[] = {
        {"https://packs.example.com/a.json", true}, {"http://127.0.0.1:8080/a.json", true},
        {"http://localhost/a.json", true},          {"http://packs.example.com/a.json", false},
        {"ftp://127.0.0.1/a.json", false},          {"file:///etc/passwd", false},
        {"HTTPS://Packs.Example.com/a", true},      {"http://127.0.0.1.evil.com/a", false},
    };

    for (const auto& [address, fetchable] : cases)
        EXPECT_EQ (Inapplist::isFetchable (juce::URL (address)), fetchable) << address;
}

TEST (Inapplist, ListenersAreToldLastFirstAndALateOneSeesTheLastLoadAtOnce)
{
    testing_support::LoopbackHttpServer server;
    // The file is there, but this mode makes the first load fail until the mode is changed further
    // down.
    server.setMode (Mode::serverError);
    server.addFile ("quellon/inapp/inapplist_desktop_beta.json", bytesOf (R"({"inapp": []})"));

    EventLog log;
    TaggedListener first (log, "1"), second (log, "2"), late (log, "3");
    // The true picks the beta catalogue, which is requested under a file name of its own.
    Inapplist catalogue (serverOf (server), true);
    catalogue.addListener (&first);
    catalogue.addListener (&second);
    // Adding the same listener twice must not make it hear events twice; the exact count of four
    // below would catch it.
    catalogue.addListener (&second);
    catalogue.refresh();
    ASSERT_TRUE (log.waitFor ("1 failed", 4));
    EXPECT_EQ (log.get(), juce::StringArray ({"2 started", "1 started", "2 failed", "1 failed"}));
    EXPECT_EQ (server.getRequests().front().path, "/quellon/inapp/inapplist_desktop_beta.json");

    // A listener added after a failed load hears it at once, and so does every other.
    log.clear();
    catalogue.addListener (&late);
    // Read without waiting, because addListener() makes these calls before it returns.
    EXPECT_EQ (log.get(), juce::StringArray ({"3 failed", "2 failed", "1 failed"}));

    // A refresh while the thread waits loads again.
    log.clear();
    server.setMode (Mode::normal);
    catalogue.removeListener (&first);
    catalogue.refresh();
    ASSERT_TRUE (log.waitFor ("2 loaded", 4));
    EXPECT_EQ (log.get(), juce::StringArray ({"3 started", "2 started", "3 loaded", "2 loaded"}));
    // Two requests for two refreshes: adding the late listener repeated the last result without
    // asking the server again.
    EXPECT_EQ (server.getRequestCount(), 2);

    catalogue.removeListener (&second);
    catalogue.removeListener (&late);
}

TEST (Inapplist, EndsARequestUnderWayWhenDestroyed)
{
    testing_support::LoopbackHttpServer server;
    server.addFile ("quellon/inapp/inapplist_desktop.json",
                    bytesOf (juce::String::repeatedString ("x", 100000)));
    server.setMode (Mode::stallBody, 10);

    auto catalogue = std::make_unique<Inapplist> (serverOf (server), false);
    catalogue->refresh();
    // Destroying the catalogue means something only once its thread is in the middle of a reply,
    // hence the wait for the stall.
    ASSERT_TRUE (testing_support::waitUntilWithoutMessageLoop ([&] { return server.isStalling(); },
                                                               std::chrono::seconds (10)));

    // Only the destruction is timed: its stop gives the thread 10 s before killing it.
    const auto started = juce::Time::getMillisecondCounter();
    catalogue.reset();
    // A thread that had to be killed would take the full 10 s, so anything under 9 s shows it
    // ended by itself.
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, 9000u)
        << "the thread was not left to be killed";
    // Released only after the measurement, so the thread cannot have ended because the server
    // finished its reply.
    server.releaseStall();
}

} // namespace inapplist_test
