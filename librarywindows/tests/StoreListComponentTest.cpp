/*
 * Drives the store list panel and its footer against a catalogue served on the loopback interface.
 * Most tests let the first load end and then call the panel's catalogue listener methods and timer
 * callbacks by hand, so that retries, countdowns and the error display can be stepped through
 * without waiting. Others leave the real timers and load threads running and change the server's
 * mode to bring about failures and stalls. Visibility follows the notices through the message
 * queue, which is why the queue is drained before most checks of what is shown.
 */
#include "librarywindows/ListFooter.h"
#include "librarywindows/StoreListComponent.h"

#include "foundation/tests/support/LoopbackHttpServer.h"
#include "foundation/tests/support/TestSupport.h"
#include "packs/Store.h"

#include <gtest/gtest.h>

namespace store_list_test
{

using torvane_engine::Inapplist;
using torvane_engine::ListFooter;
using torvane_engine::Store;
using torvane_engine::StoreListComponent;
using Mode = testing_support::LoopbackHttpServer::Mode;

// The byte count leaves out the terminating zero, so the served body is exactly the text.
juce::MemoryBlock textBytes (const juce::String& text)
{
    return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

// The date text is shown by the footer, and the three packs become the panel's three rows.
const char* const kThreePacks = R"({"last date updated": "19/12/2026 10:00", "inapp": [
    {"type": "pack", "title": "A"}, {"type": "pack", "title": "B"}, {"type": "pack", "title": "C"}]})";

/** A loopback catalogue server and a store on it whose first load has ended. */
struct ServedStore
{
    explicit ServedStore (const juce::String& catalogue = kThreePacks, Mode mode = Mode::normal)
    {
        // The catalogue and the mode are set before the store is made, because the store starts
        // its first load by itself and would otherwise meet a server that is not ready.
        server.addFile ("quellon/inapp/inapplist_desktop.json", textBytes (catalogue));
        server.setMode (mode);
        Store::Environment e;
        e.serverAddress = server.url ({}).trimCharactersAtEnd ("/");
        e.downloadFolder = temporary.file ("_downloads");
        store = std::make_unique<Store> (std::move (e));
    }

    // Waits for the end of a load, not for its success: the tests that serve errors use it too and
    // go on with an empty catalogue.
    bool waitForLoad()
    {
        return testing_support::waitUntil ([this] { return store->getInapplist().isLoaded(); },
                                           std::chrono::seconds (10));
    }

    // Members are destroyed in reverse order, so the store goes first, while its server and its
    // download folder still exist.
    testing_support::TempDirectory temporary;
    testing_support::LoopbackHttpServer server;
    std::unique_ptr<Store> store;
};

/** A list of the catalogue's packs that counts its refresh requests instead of sending them on. */
class PackList : public StoreListComponent
{
public:
    // With countRefreshes false the panel sends real requests, which the tests with real timers
    // and threads need.
    explicit PackList (Store& theStore, bool countRefreshes = true)
        : StoreListComponent (nullptr, &theStore), counting (countRefreshes)
    {
        // This runs in the derived constructor because virtual calls made during the base
        // constructor would not reach the overrides below. The footer is in place before the list
        // is initialised, so it follows the catalogue ahead of the panel.
        setTitles ("SAMPLE PACKS", "Play with more music");
        auto dateFooter = std::make_unique<ListFooter> (&theStore);
        dateFooter->setSize (40, 40);
        setFooter (std::move (dateFooter));
        initialiseList();
    }

    // Has to happen here: once this body has ended, the overrides of this class are gone, and a
    // notice from a running load would meet a half destroyed panel.
    ~PackList() override { stopFollowingCatalogue(); }

    // The panel calls this at the end of a countdown and for the Retry button, so the counter
    // shows both.
    void requestCatalogue() override
    {
        if (counting)
            ++refreshes;
        else
            StoreListComponent::requestCatalogue();
    }

    bool counting;
    int refreshes = 0;

    // Asks the catalogue on each call and keeps no count of its own, so a reload is seen at once.
    int getNumRows() override { return static_cast<int> (getStore()->getInapplist().getPacks().size()); }
    void paintListBoxItem (int, juce::Graphics&, int, int, bool) override {}
};

/** A drawing of the header images' size. */
std::unique_ptr<juce::Drawable> headerOf (float width, float height)
{
    auto drawing = std::make_unique<juce::DrawableRectangle>();
    // The rectangle starts at the origin, so the drawing's proportions are width to height, which
    // the header layout depends on.
    drawing->setRectangle (juce::Parallelogram<float> (juce::Rectangle<float> (0.0f, 0.0f, width, height)));
    drawing->setFill (juce::Colours::darkblue);
    return drawing;
}

// The listener methods and countdown ticks are called directly, so the whole sequence of failures
// runs without a real load or a real second passing.
TEST (StoreListComponent, FollowsTheCataloguesLoadsThroughTheRetriesToTheErrorAndBack)
{
    ServedStore served;
    ASSERT_TRUE (served.waitForLoad());
    PackList list (*served.store);
    // The bounds checked for the error display further down are worked out from this size.
    list.setBounds (0, 0, 600, 640);
    testing_support::drainMessages();
    auto& catalogue = served.store->getInapplist();

    // The list and its footer are expected to appear and disappear together, as are the error text
    // and its button.
    const auto showsList = [&] { return list.getListBox().isVisible() && list.getFooter()->isVisible(); };
    const auto showsError = [&]
    { return list.getErrorLabel().isVisible() && list.getRetryButton().isVisible(); };
    ASSERT_TRUE (showsList());

    // Four failures, each counted down from 5 and followed by a new load.
    for (int failure = 1; failure <= StoreListComponent::kAutomaticRetries; ++failure)
    {
        SCOPED_TRACE (failure);
        // A start sets the animation timer going; the failure that follows adds the countdown
        // timer.
        list.inapplistLoadStarted (catalogue);
        EXPECT_TRUE (list.isTimerRunning (StoreListComponent::kAnimationTimer));
        list.inapplistLoadFailed (catalogue);
        EXPECT_EQ (list.getRetryCount(), failure);
        EXPECT_TRUE (list.isTimerRunning (StoreListComponent::kCountdownTimer));
        testing_support::drainMessages();
        // During a retry the panel shows neither its rows nor the error: the error waits until the
        // automatic retries are used up.
        EXPECT_FALSE (showsList()) << "hidden while the timers run";
        EXPECT_FALSE (showsError());

        // The countdown begins at 5, so the first tick leaves 4 and the fifth leaves 0. Reaching 0
        // stops the timer and asks for the catalogue once.
        for (int left = 4; left >= 0; --left)
        {
            list.timerCallback (StoreListComponent::kCountdownTimer);
            EXPECT_EQ (list.getRetryCountdown(), left);
        }
        EXPECT_FALSE (list.isTimerRunning (StoreListComponent::kCountdownTimer));
        EXPECT_EQ (list.refreshes, failure) << "a new load at the end of each countdown";
    }

    // The fifth failure in a row stops both timers and shows the error with a centred Retry button.
    list.inapplistLoadFailed (catalogue);
    EXPECT_FALSE (list.isTimerRunning (StoreListComponent::kAnimationTimer));
    EXPECT_FALSE (list.isTimerRunning (StoreListComponent::kCountdownTimer));
    testing_support::drainMessages();
    EXPECT_TRUE (showsError());
    EXPECT_FALSE (list.getListBox().isVisible());
    EXPECT_FALSE (list.getFooter()->isVisible());
    // The text takes the full width at the top. The button is centred in 600 by 640: (600 - 100) /
    // 2 = 250 and (640 - 100) / 2 = 270.
    EXPECT_EQ (list.getErrorLabel().getBounds(), juce::Rectangle<int> (0, 0, 600, 200));
    EXPECT_EQ (list.getRetryButton().getBounds(), juce::Rectangle<int> (250, 270, 100, 100));
    EXPECT_EQ (list.getErrorLabel().getText(), "Oops, something went wrong");

    // Retry starts the count again; the error goes at the first tick after the next start.
    list.getRetryButton().triggerClick();
    testing_support::drainMessages();
    EXPECT_EQ (list.getRetryCount(), 0);
    // Four automatic requests and the one from the click make five.
    EXPECT_EQ (list.refreshes, StoreListComponent::kAutomaticRetries + 1);
    EXPECT_TRUE (showsError()) << "not at the click";
    list.inapplistLoadStarted (catalogue);
    // The error is taken down by the animation tick and not by the start notice itself, so the
    // tick is called by hand here.
    list.timerCallback (StoreListComponent::kAnimationTimer);
    EXPECT_FALSE (showsError());

    list.inapplistLoaded (catalogue);
    testing_support::drainMessages();
    EXPECT_TRUE (showsList());
    EXPECT_EQ (list.getListBox().getModel()->getNumRows(), 3);

    // A success resets the count: three failures, a success, then four automatic retries again.
    for (int i = 0; i < 3; ++i)
        list.inapplistLoadFailed (catalogue);
    // Without the reset the count would stand at three, and the second of the next four failures
    // would already show the error.
    list.inapplistLoaded (catalogue);
    for (int i = 0; i < StoreListComponent::kAutomaticRetries; ++i)
        list.inapplistLoadFailed (catalogue);
    // After four failures since the success the countdown is still running, so the earlier three
    // no longer count.
    EXPECT_TRUE (list.isTimerRunning (StoreListComponent::kCountdownTimer));
    list.inapplistLoadFailed (catalogue);
    EXPECT_FALSE (list.isTimerRunning (StoreListComponent::kCountdownTimer));
    list.inapplistLoaded (catalogue);
}

// Paints the overlay alone, without the list beneath it, once while idle and once during a load.
TEST (StoreListComponent, PaintsTheSpinnerInTheMiddleThirdWhileCounting)
{
    ServedStore served;
    ASSERT_TRUE (served.waitForLoad());
    PackList list (*served.store);
    list.setBounds (0, 0, 300, 300);
    testing_support::drainMessages();

    // Returns the number of spinner grey pixels inside the given area and outside it, so a spinner
    // in the wrong place shows up in the second number.
    const auto greyPixelsOutside = [&] (const juce::Image& image, juce::Rectangle<int> inside)
    {
        int inner = 0, outer = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto c = image.getPixelAt (x, y);
                // Red may differ from 0x55, which is 85, by up to 11: 74 to 96 count, 97 does not.
                // The tolerance takes in softened edges, and equal red and blue rule out tinted
                // pixels.
                if (std::abs (c.getRed() - 0x55) < 12 && c.getRed() == c.getBlue() && c.getRed() > 40)
                    (inside.contains (x, y) ? inner : outer) += 1;
            }
        return std::make_pair (inner, outer);
    };

    const auto paintOver = [&]
    {
        // The image starts out transparent, so whatever is found in it was painted by the overlay.
        juce::Image image (juce::Image::ARGB, 300, 300, true);
        juce::Graphics g (image);
        list.paintOverChildren (g);
        return image;
    };

    const auto idle = greyPixelsOutside (paintOver(), {100, 100, 100, 100});
    EXPECT_EQ (idle.first + idle.second, 0) << "nothing over the list while idle";

    list.inapplistLoadStarted (served.store->getInapplist());
    // The middle third of 300 pixels runs from 100 to 199 in both directions.
    const auto loading = greyPixelsOutside (paintOver(), {100, 100, 100, 100});
    EXPECT_GT (loading.first, 20);
    EXPECT_EQ (loading.second, 0);
    list.inapplistLoaded (served.store->getInapplist());
}

TEST (StoreListComponent, LaysOutTheHeaderTitlesListAndFooter)
{
    ServedStore served;
    ASSERT_TRUE (served.waitForLoad());
    PackList list (*served.store);
    // The header is set before the size, so the one resize below lays out all the parts together.
    list.setHeader (headerOf (1136.0f, 176.0f));
    list.setBounds (0, 0, 600, 640);

    // The header keeps its proportions at the full width: 600 * 176 / 1136 is 92.96, rounded to
    // 93. Each title gets half of that, cut to 46.
    EXPECT_EQ (list.getHeader()->getBounds(), juce::Rectangle<int> (0, 0, 600, 93));
    EXPECT_EQ (list.getTitleLabel().getBounds(), juce::Rectangle<int> (0, 0, 600, 46));
    EXPECT_EQ (list.getSubtitleLabel().getBounds(), juce::Rectangle<int> (0, 46, 600, 46));
    // The footer keeps its height of 40 at the bottom, so it starts at 640 - 40 = 600. The list
    // fills the 507 pixels between the header and the footer.
    EXPECT_EQ (list.getFooter()->getBounds(), juce::Rectangle<int> (0, 600, 600, 40));
    EXPECT_EQ (list.getListBox().getBounds(), juce::Rectangle<int> (0, 93, 600, 640 - 133));
    EXPECT_EQ (list.getListBox().getRowHeight(), 80);

    // A SafePointer turns null when its component is deleted, so it can be tested after the header
    // has been replaced.
    juce::Component::SafePointer<juce::Component> old (list.getHeader());
    list.setHeader (headerOf (1136.0f, 176.0f));
    EXPECT_EQ (old.getComponent(), nullptr) << "the replaced header is deleted";
    // JUCE paints children in index order, so the titles need higher indexes than the header. A
    // replacement header added at the end would cover them.
    EXPECT_GT (list.getIndexOfChildComponent (&list.getTitleLabel()),
               list.getIndexOfChildComponent (list.getHeader()));
    EXPECT_GT (list.getIndexOfChildComponent (&list.getSubtitleLabel()),
               list.getIndexOfChildComponent (&list.getTitleLabel()));
}

TEST (StoreListComponent, APanelMadeAfterALoadShowsItsRowsAtOnceAndOneMadeDuringALoadGetsNoStart)
{
    {
        ServedStore served;
        ASSERT_TRUE (served.waitForLoad());
        PackList list (*served.store);
        list.setBounds (0, 0, 600, 640);
        // Checked before messages are handled: a load that ended earlier must not start the
        // spinner.
        EXPECT_FALSE (list.isTimerRunning (StoreListComponent::kAnimationTimer));
        testing_support::drainMessages();
        EXPECT_TRUE (list.getListBox().isVisible());
        EXPECT_EQ (list.getListBox().getModel()->getNumRows(), 3);
        auto* footer = dynamic_cast<ListFooter*> (list.getFooter());
        ASSERT_NE (footer, nullptr);
        EXPECT_TRUE (footer->getDateLabel().isVisible());
        // The footer puts the catalogue's date text behind its own words unchanged, without
        // parsing it.
        EXPECT_EQ (footer->getDateLabel().getText(), "Last store update: 19/12/2026 10:00");
    }
    {
        ServedStore served (kThreePacks, Mode::stallBody);
        // The panel has to be made while the load is under way, and the stalled response holds it
        // there for as long as needed.
        ASSERT_TRUE (testing_support::waitUntil ([&] { return served.server.isStalling(); }));
        PackList list (*served.store);
        EXPECT_FALSE (list.isTimerRunning (StoreListComponent::kAnimationTimer)) << "no start for that load";
        // Registering during a load asks for one more, which the server now answers.
        served.server.setMode (Mode::normal);
        served.server.releaseStall();
        // Both conditions are needed: the list can become visible before the rows of the follow-up
        // load are in.
        ASSERT_TRUE (testing_support::waitUntil (
            [&] { return list.getListBox().isVisible() && list.getListBox().getModel()->getNumRows() == 3; },
            std::chrono::seconds (20)));
    }
}

TEST (ListFooter, ShowsTheCataloguesDateTextFromTheFirstSuccessAndKeepsIt)
{
    // The first load ends with an error, so the catalogue has no date text when the footer is
    // made.
    ServedStore served (R"({"inapp": []})", Mode::serverError);
    ASSERT_TRUE (served.waitForLoad());
    ListFooter footer (served.store.get());
    testing_support::drainMessages();
    EXPECT_FALSE (footer.getDateLabel().isVisible()) << "hidden until a success";

    // Called by hand without a real load behind it, which gives a success with an empty date.
    footer.inapplistLoaded (served.store->getInapplist());
    testing_support::drainMessages();
    EXPECT_TRUE (footer.getDateLabel().isVisible());
    EXPECT_EQ (footer.getDateLabel().getText(), "Last store update: ") << "an empty text stands alone";

    footer.inapplistLoadFailed (served.store->getInapplist());
    testing_support::drainMessages();
    // A later failure does not hide the date again; the last successful update remains worth
    // showing.
    EXPECT_TRUE (footer.getDateLabel().isVisible());
}

TEST (StoreListComponent, RetriesForRealUntilTheServerAnswers)
{
    // Five refused loads (500), the error, Retry, then a served catalogue: the real timers and threads.
    ServedStore served (kThreePacks, Mode::serverError);
    ASSERT_TRUE (served.waitForLoad());
    // False lets the requests through to the server, so the retries here are real loads.
    PackList list (*served.store, false);
    list.setBounds (0, 0, 600, 640);

    // Four countdowns from 5 run in real time before the error appears, hence the long limit.
    ASSERT_TRUE (testing_support::waitUntil ([&] { return list.getErrorLabel().isVisible(); },
                                             std::chrono::seconds (60)));
    // The panel starts hearing the catalogue after its footer, so the first failure is replayed to it once:
    // the first load and four automatic retries.
    EXPECT_EQ (served.server.getRequestCount(), 5);

    // The server has to recover before the click, or the new load would fail as well and start
    // another round of retries.
    served.server.setMode (Mode::normal);
    list.getRetryButton().triggerClick();
    ASSERT_TRUE (testing_support::waitUntil (
        [&] { return list.getListBox().isVisible() && !list.getErrorLabel().isVisible(); },
        std::chrono::seconds (20)));
    EXPECT_EQ (list.getListBox().getModel()->getNumRows(), 3);
}

// Looks for trouble between a panel's life and the load threads: each panel is made just after a
// refresh has started and is destroyed at the end of its turn, whether or not that load has ended.
TEST (StoreListComponent, PanelsComeAndGoWhileTheCatalogueLoads)
{
    ServedStore served;
    ASSERT_TRUE (served.waitForLoad());

    for (int i = 0; i < 50; ++i)
    {
        served.store->refreshCatalogue();
        auto list = std::make_unique<PackList> (*served.store, false);
        // Lets some notices arrive while the panel exists; others may still be on their way when
        // it is destroyed.
        testing_support::drainMessages();
    }

    // After fifty short-lived panels the store must still be able to bring a load to its end.
    ASSERT_TRUE (served.waitForLoad());
}

} // namespace store_list_test
