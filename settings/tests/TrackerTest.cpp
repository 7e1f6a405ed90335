/*
 * Sends hits through a Tracker to a local HTTP server and checks which requests arrive, with which
 * fields and in which order. Hits wait in a queue until a dispatch, a timer or a notice starts a
 * run that posts them one by one; the tests then wait for the server's count before they read its
 * requests. A failed post or an opt-out empties the queue, and a new session or an opt-in lets
 * hits flow again. The last tests cover the process-wide tracker with its power hooks, the
 * language and user agent strings, and HitQueue, which takes hits from many threads and gives them
 * to one consumer.
 */
#include "settings/Analytics.h"
#include "settings/AnalyticsEnvironment.h"
#include "settings/LinuxPowerMonitor.h"
#include "settings/Tracker.h"

#include "settings/tests/support/LoopbackHttpServer.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace tracker_test
{
using google_analytics::Tracker;
using http_test_support::LoopbackHttpServer;
using testing_support::waitUntil;

// Atomic, so that a test can move the clock on while another thread reads it.
std::atomic<int64_t> fakeNow{1'000'000};
int64_t fakeClock()
{
    return fakeNow.load();
}

// A period of 0 sets no periodic timer, so by default a test decides itself when hits leave. The
// true argument starts the tracker opted in.
std::unique_ptr<Tracker> makeTracker (const LoopbackHttpServer& server, int period = 0)
{
    return std::make_unique<Tracker> ("UA-12345678-01", "c1d", period, "", true, server.address());
}

// Keeps the order in which the fields were posted, so that one comparison covers both presence and
// order.
juce::StringArray names (const http_test_support::Request& request)
{
    juce::StringArray result;
    for (const auto& [name, value] : request.form())
        result.add (name);
    return result;
}
} // namespace tracker_test

TEST (Tracker, EachHitIsOnePostWithTheParametersInOrder)
{
    tracker_test::LoopbackHttpServer server;
    auto tracker = tracker_test::makeTracker (server);
    tracker->setAppId ("app");
    tracker->setAppName ("Selkirt");
    tracker->setUserLanguage ("de-at");
    tracker->setUserAgent ("Agent 1");
    tracker->setCustomDimension (1, "a");
    tracker->setCustomMetric (2, "7");
    // Setting dimension 1 again replaces "a" and adds no second field. Metric 2 was set between
    // the dimensions, yet the request lists cd1 and cd3 before cm2.
    tracker->setCustomDimension (1, "b");
    tracker->setCustomDimension (3, "c");
    tracker->setScreenResolution ("1920x1080");
    // The label contains "&", "=" and a non-ASCII letter, which would break the form body if they
    // were not encoded; the server must decode the same text.
    tracker->sendEvent ("SESSION", "Record", juce::String::fromUTF8 ("Rec & Stop = caf\xc3\xa9"), 3, false);
    tracker->dispatch();

    ASSERT_TRUE (testing_support::waitUntil ([&] { return server.count() == 1; }));
    const auto request = server.requests()[0];
    EXPECT_EQ (request.method, "POST");
    EXPECT_EQ (request.path, "/collect");
    EXPECT_EQ (request.headers["User-Agent"], "Agent 1");
    EXPECT_EQ (tracker_test::names (request),
               (juce::StringArray{"v", "tid", "cid", "t", "aid", "an", "sr", "ul", "ua", "cd1", "cd3", "cm2",
                                  "ec", "ea", "el", "ev", "ni", "z", "qt"}));
    EXPECT_EQ (request.field ("v"), "1");
    EXPECT_EQ (request.field ("tid"), "UA-12345678-01");
    EXPECT_EQ (request.field ("t"), "event");
    EXPECT_EQ (request.field ("cd1"), "b");
    EXPECT_EQ (request.field ("el"), juce::String::fromUTF8 ("Rec & Stop = caf\xc3\xa9"));
    EXPECT_EQ (request.field ("ev"), "3");
    // The event was sent with false as its last argument, and that is what adds "ni" with the
    // value 1.
    EXPECT_EQ (request.field ("ni"), "1");
}

TEST (Tracker, HitKindsCarryTheirOwnParameters)
{
    tracker_test::LoopbackHttpServer server;
    auto tracker = tracker_test::makeTracker (server);
    // An empty label, a value of 0 and true as the last argument each leave their field out of the
    // request.
    tracker->sendEvent ("PROGRAM", "Type", "", 0, true);
    tracker->sendException ("boom", true);
    tracker->sendException ("", false);
    tracker->sendTiming ("", "", "", 0);
    tracker->sendPageView ("", "", "");
    tracker->sendScreenView ("MIDI://pad", "", "");
    tracker->dispatch();

    ASSERT_TRUE (testing_support::waitUntil ([&] { return server.count() == 6; }));
    const auto r = server.requests();
    EXPECT_FALSE (r[0].has ("ev") || r[0].has ("ni") || r[0].has ("el"));
    // The fatal flag is sent only as "0" for an exception that is not fatal. For a fatal one the
    // field is missing, and an empty description is left out as well.
    EXPECT_FALSE (r[1].has ("exf"));
    EXPECT_EQ (r[2].field ("exf"), "0");
    EXPECT_FALSE (r[2].has ("exd"));
    // Unlike an event's value, a timing of 0 is sent; a page view likewise keeps its three fields
    // when they are empty.
    EXPECT_EQ (r[3].field ("utt"), "0");
    EXPECT_TRUE (r[4].has ("dh") && r[4].has ("dp") && r[4].has ("dt"));
    EXPECT_EQ (r[5].field ("t"), "screenview");
    EXPECT_EQ (r[5].field ("cd"), "MIDI://pad");
}

TEST (Tracker, AFailedPostDropsEverythingUntilTheNextSession)
{
    // The two values are replies for the first request: an HTTP error status, and 0, which is no
    // valid status. Both must count as a failed post.
    for (const int failure : {500, 0})
    {
        SCOPED_TRACE (failure);
        tracker_test::LoopbackHttpServer server (
            [failure] (int index, const http_test_support::Request&)
            { return std::pair<int, juce::String> (index == 0 ? failure : 200, ""); });
        auto tracker = tracker_test::makeTracker (server);

        for (int i = 0; i < 3; ++i)
            tracker->sendEvent ("E", juce::String (i), "", 0, true);

        tracker->dispatch();
        ASSERT_TRUE (testing_support::waitUntil ([&] { return tracker->hasFailed(); }));
        // The failure can be visible before the run has finished, so the count is read only after
        // the run has ended.
        tracker->waitForDispatch (5000);
        EXPECT_EQ (server.count(), 1u); // the rest of the queue left without traffic

        tracker->sendEvent ("E", "dropped", "", 0, true);
        // A new session clears the failure and queues its own hit. The second request carries
        // sc=start, so the event sent just before it was dropped and did not wait for better
        // times.
        tracker->startSession();
        EXPECT_FALSE (tracker->hasFailed());
        tracker->dispatch();
        ASSERT_TRUE (testing_support::waitUntil ([&] { return server.count() == 2; }));
        EXPECT_EQ (server.requests()[1].field ("sc"), "start");
    }
}

TEST (Tracker, ARefusedConnectionFails)
{
    std::unique_ptr<tracker_test::LoopbackHttpServer> server =
        std::make_unique<tracker_test::LoopbackHttpServer>();
    const auto address = server->address();
    // The address is kept while the server goes away, so nothing listens on that port any more.
    server.reset();
    google_analytics::Tracker tracker ("UA-12345678-01", "c", 0, "", true, address);
    tracker.sendEvent ("E", "a", "", 0, true);
    tracker.dispatch();
    EXPECT_TRUE (testing_support::waitUntil ([&] { return tracker.hasFailed(); }));
}

TEST (Tracker, QueueTimeIsTheAgeOfTheHitOnTheClock)
{
    // The clock is set before the tracker exists, so the event below already gets its time from
    // it.
    google_analytics::Tracker::setClock (tracker_test::fakeClock);
    tracker_test::LoopbackHttpServer server;
    auto tracker = tracker_test::makeTracker (server);
    tracker->sendEvent ("E", "a", "", 0, true);
    // The event was made at 1000000 and is sent at 1005000, which gives a queue time of 5000.
    tracker_test::fakeNow += 5000;
    tracker->dispatch();
    ASSERT_TRUE (testing_support::waitUntil ([&] { return server.count() == 1; }));
    EXPECT_EQ (server.requests()[0].field ("qt"), "5000");
    // The clock is static and shared by all trackers, so it must not stay in place for later
    // tests.
    google_analytics::Tracker::setClock (nullptr);
}

TEST (Tracker, DispatchTimers)
{
    tracker_test::LoopbackHttpServer server;
    auto tracker = tracker_test::makeTracker (server);
    tracker->sendEvent ("E", "a", "", 0, true);

    // Period 0: nothing leaves without a dispatch.
    testing_support::drainMessages (std::chrono::milliseconds (50));
    EXPECT_EQ (server.count(), 0u);

    const auto firstCall = juce::Time::getMillisecondCounter();
    tracker->dispatchAfter (150);
    testing_support::drainMessages (std::chrono::milliseconds (50));
    // The second call starts the 150 ms again; it does not keep the earlier deadline.
    tracker->dispatchAfter (150);
    const auto secondCall = juce::Time::getMillisecondCounter();
    ASSERT_TRUE (testing_support::waitUntil ([&] { return server.count() == 1; }));
    // The hit must come at least 130 ms after the second call: 150 less 20 for timer tolerance.
    // With 50 ms between the calls the limit is 180 ms after the first one, which a timer left
    // running from the first call would miss by arriving at about 150.
    EXPECT_GE (juce::Time::getMillisecondCounter() - firstCall, secondCall - firstCall + 150 - 20);

    // With a period, a run restarts the period timer.
    tracker_test::LoopbackHttpServer periodic;
    auto ticking = tracker_test::makeTracker (periodic, 100);
    ticking->sendEvent ("E", "1", "", 0, true);
    ASSERT_TRUE (testing_support::waitUntil ([&] { return periodic.count() == 1; }));
    // No dispatch is called for either event, so the second one proves that the timer runs again
    // after its first run.
    ticking->sendEvent ("E", "2", "", 0, true);
    EXPECT_TRUE (testing_support::waitUntil ([&] { return periodic.count() == 2; }));
}

TEST (Tracker, OptingOutSendsOneNoticeAndNothingAfterIt)
{
    tracker_test::LoopbackHttpServer server;
    auto tracker = tracker_test::makeTracker (server);
    tracker->sendEvent ("E", "before", "", 0, true);
    tracker->optOut();
    // Opting out twice must not produce a second notice.
    tracker->optOut();
    tracker->sendEvent ("E", "after", "", 0, true);
    tracker->waitForDispatch (5000);
    tracker->dispatch();
    tracker->waitForDispatch (5000);

    ASSERT_TRUE (testing_support::waitUntil ([&] { return server.count() >= 1; }));
    // A hit that should not exist cannot be waited for, so the test allows 50 ms for a stray one
    // to turn up. One request in total means that "before" was discarded together with "after".
    testing_support::drainMessages (std::chrono::milliseconds (50));
    ASSERT_EQ (server.count(), 1u);
    const auto notice = server.requests()[0];
    EXPECT_EQ (notice.field ("ec"), "Preferences");
    EXPECT_EQ (notice.field ("ea"), "Opt-out");
    EXPECT_EQ (notice.field ("el"), "1");
    EXPECT_EQ (notice.field ("ev"), "1");
    EXPECT_EQ (notice.field ("ni"), "1");

    // Opting in sends a notice of its own, with the label "0", and needs no dispatch for it.
    tracker->optIn();
    ASSERT_TRUE (testing_support::waitUntil ([&] { return server.count() == 2; }));
    EXPECT_EQ (server.requests()[1].field ("el"), "0");
    tracker->sendEvent ("E", "again", "", 0, true);
    // Lets the run that carried the notice finish before the next dispatch is asked for.
    tracker->waitForDispatch (5000);
    tracker->dispatch();
    EXPECT_TRUE (testing_support::waitUntil ([&] { return server.count() == 3; }));
}

TEST (Tracker, AProgramStartedOptedOutSendsNothing)
{
    tracker_test::LoopbackHttpServer server;
    google_analytics::Tracker tracker ("UA-12345678-01", "c", 0, "", false, server.address());
    // The session start is a hit too, and has to be held back like the event when the tracker
    // begins opted out.
    tracker.startSession();
    tracker.sendEvent ("E", "a", "", 0, true);
    tracker.dispatch();
    tracker.waitForDispatch (5000);
    testing_support::drainMessages (std::chrono::milliseconds (50));
    EXPECT_EQ (server.count(), 0u);
}

TEST (Tracker, PlainHttpOnlyGoesToThisMachine)
{
    // The .invalid domain is reserved and does not resolve, so the test reaches no foreign machine
    // even if a request were tried.
    google_analytics::Tracker tracker ("UA-12345678-01", "c", 0, "", true, "http://example.invalid");
    tracker.sendEvent ("E", "a", "", 0, true);
    tracker.dispatch();
    EXPECT_TRUE (testing_support::waitUntil ([&] { return tracker.hasFailed(); }));
}

TEST (Tracker, EightProducersEachArriveOnceInOrder)
{
    tracker_test::LoopbackHttpServer server;
    auto tracker = tracker_test::makeTracker (server, 0);
    constexpr int producers = 8, hitsEach = 40;
    std::vector<std::thread> threads;

    for (int p = 0; p < producers; ++p)
        threads.emplace_back (
            [&, p]
            {
                for (int i = 0; i < hitsEach; ++i)
                    tracker->sendEvent ("P" + juce::String (p), juce::String (i), "", 0, true);
            });

    // Dispatching while the producers are still adding makes sending and queueing overlap.
    tracker->dispatch();
    for (auto& t : threads)
        t.join();

    tracker->waitForDispatch (
        static_cast<int> (testing_support::scaledDeadline (std::chrono::seconds (20)).count()));
    // The first run may have ended before the last hits were queued. By now the producers are
    // joined, so this run takes what is left of the 320.
    tracker->dispatch();
    ASSERT_TRUE (testing_support::waitUntil ([&] { return server.count() == producers * hitsEach; },
                                             std::chrono::seconds (60)))
        << server.count() << " arrived" << (tracker->hasFailed() ? ", after a failed post" : "");

    std::vector<int> next (producers, 0);
    for (const auto& request : server.requests())
    {
        // "P3" without its first letter gives producer 3.
        const auto p = request.field ("ec").substring (1).getIntValue();
        // Each producer has its own counter, because the order is fixed within one producer but
        // not between them. A lost or doubled hit would shift the numbers as well.
        EXPECT_EQ (request.field ("ea").getIntValue(), next[static_cast<size_t> (p)]++);
    }
}

TEST (Analytics, TheDummyTrackerSendsNothingAndThePowerHooksDriveSessions)
{
    // An empty property id yields a tracker object that can be used without checks but sends
    // nothing; it does not even keep the client id.
    google_analytics::initialise ("", "client", 0, "");
    auto* dummy = google_analytics::getTracker();
    ASSERT_NE (dummy, nullptr);
    EXPECT_EQ (dummy->getClientId(), "");
    dummy->sendEvent ("E", "a", "", 0, true);
    dummy->dispatch();
    google_analytics::shutdown();
    EXPECT_EQ (google_analytics::getTracker(), nullptr);

    tracker_test::LoopbackHttpServer server;
    google_analytics::initialise ("UA-12345678-01", "client", 0, "", true, server.address());
    EXPECT_EQ (google_analytics::getTracker()->getClientId(), "client");

    ASSERT_TRUE (LinuxPowerMonitor::simulateWillSleep());
    // There is no waiting here on purpose: the sleep hook must not return before the hit is out,
    // since the machine stops afterwards.
    EXPECT_EQ (server.count(), 1u); // ended, dispatched and waited for
    EXPECT_EQ (server.requests()[0].field ("sc"), "end");

    // Waking queues two more hits, an end and then a start, which brings the total to 3 after the
    // dispatch.
    ASSERT_TRUE (LinuxPowerMonitor::simulateWokeUp());
    google_analytics::getTracker()->dispatch();
    ASSERT_TRUE (testing_support::waitUntil ([&] { return server.count() == 3; }));
    EXPECT_EQ (server.requests()[1].field ("sc"), "end");
    EXPECT_EQ (server.requests()[2].field ("sc"), "start");
    google_analytics::shutdown();
}

TEST (AnalyticsEnvironment, LanguageAndUserAgent)
{
    using google_analytics::userLanguageFromLocale;
    // The first argument that is neither null nor empty decides. Encoding and modifier are cut
    // off, the underscore becomes a hyphen and the letters become small: "de_AT.UTF-8" gives
    // "de-at".
    EXPECT_EQ (userLanguageFromLocale ("", nullptr, "de_AT.UTF-8"), "de-at");
    EXPECT_EQ (userLanguageFromLocale ("en_US@euro", "fr_FR", nullptr), "en-us");
    // "C" is a decision too. It names no language, and the search does not go on to "de_DE".
    EXPECT_EQ (userLanguageFromLocale (nullptr, "C", "de_DE"), "");
    EXPECT_EQ (userLanguageFromLocale (nullptr, nullptr, "POSIX"), "");
    EXPECT_EQ (userLanguageFromLocale (nullptr, nullptr, nullptr), "");

    const auto agent = google_analytics::userAgentFor ("", "en-us");
    EXPECT_TRUE (agent.startsWith ("Mozilla/5.0 (X11; Linux "));
    EXPECT_TRUE (agent.endsWith ("; en-us) GAnalytics/1.0"));
    // A name given first is placed before "Linux"; an empty one leaves no gap.
    EXPECT_TRUE (google_analytics::userAgentFor ("Pro", "").startsWith ("Mozilla/5.0 (X11; Pro Linux "));
}

TEST (HitQueue, EightProducersOfTenThousandEachArriveOnceInTheirOrder)
{
    struct Item
    {
        int producer, index;
    };

    google_analytics::HitQueue<Item> queue;
    constexpr int producers = 8, each = 10000;
    std::atomic<int> finished{0};
    std::vector<std::thread> threads;

    for (int p = 0; p < producers; ++p)
        threads.emplace_back (
            [&, p]
            {
                for (int i = 0; i < each; ++i)
                    queue.push (std::make_unique<Item> (Item{p, i}));
                // Counted after the producer's last push, so once the count reaches 8 no more
                // items are being added.
                ++finished;
            });

    std::vector<int> next (producers, 0);
    int received = 0;

    // The consumer takes items while the producers are still adding them.
    while (received < producers * each)
    {
        // Taking from the queue does not block: null means that nothing was available at this
        // moment, not that the producers are done.
        if (auto item = queue.pop())
        {
            // The counters are touched by this thread alone. For each producer the indices must
            // rise from 0 without gaps or repeats.
            EXPECT_EQ (item->index, next[static_cast<size_t> (item->producer)]++);
            ++received;
        }
        else if (finished.load() == producers && received < producers * each)
        {
            std::this_thread::yield();
        }
    }

    for (auto& t : threads)
        t.join();

    // After 80000 items the queue must be empty; a leftover would be a duplicate.
    EXPECT_EQ (queue.pop(), nullptr);
}
