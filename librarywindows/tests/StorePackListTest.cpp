/*
 * Covers the store's sample pack and video pack lists, their row cells, the label wrapping and the
 * built-in pictures. A fixture serves a small catalogue with its artwork and previews from a
 * loopback server and supplies a preview pad double that records its calls. Items go from the
 * catalogue into cells through setItem; clicks go from a cell to the pad or to its movie view, and
 * notices come back to the cell. Many of those notices take effect on the message thread, so the
 * tests drain the queue before they look at the result. Cells register with the pad and have to be
 * destroyed before the fixture.
 */
#include "librarywindows/MultiLineLabelLookAndFeel.h"
#include "librarywindows/StoreImages.h"
#include "librarywindows/StorePackList.h"
#include "librarywindows/StorePackListCell.h"
#include "librarywindows/StorePackVideoList.h"
#include "librarywindows/StorePackVideoListCell.h"

#include "librarywindows/tests/support/StoreTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace store_pack_list_test
{

using store_testing::FakePreviewPad;
using store_testing::ServedStore;
using torvane_engine::Inapplist;
using torvane_engine::StorePackList;
using torvane_engine::StorePackListCell;
using torvane_engine_video::StorePackVideoList;
using torvane_engine_video::StorePackVideoListCell;

// Items are numbered separately for each kind: packs 0 to 3 are Alpha, Beta, Installed and Silent,
// and video packs 0 and 1 are Neon and Dust. The cases differ on purpose: Beta's preview already
// has a query, Installed has addresses that are not web addresses, and Silent has no preview. The
// server's own address takes the place of {{server}}.
const char* const kCatalogue = R"({"last date updated": "19/12/2026 10:00", "inapp": [
    {"type": "pack", "title": "Alpha", "inapplink": "com.halvorn.torvane.alpha", "bpm": 120, "key": "Am",
     "short description": "Warm chords", "artwork_272": "{{server}}/art/alpha.png",
     "preview": "{{server}}/previews/alpha.wav"},
    {"type": "pack", "title": "Beta", "inapplink": "com.halvorn.torvane.beta", "bpm": 127.5, "key": "C",
     "artwork_272": "{{server}}/art/beta.png", "preview": "{{server}}/previews/beta.wav?v=2"},
    {"type": "pack", "title": "Installed", "inapplink": "com.halvorn.torvane.installed",
     "preview": "ftp://example.com/installed.wav", "artwork_272": "file:///etc/passwd"},
    {"type": "pack", "title": "Silent", "inapplink": "com.halvorn.torvane.silent"},
    {"type": "pack_video", "title": "Neon", "inapplink": "com.halvorn.torvane.neon", "resolution": "1920x1080",
     "artwork_272": "{{server}}/art/wide.png", "preview": "{{server}}/previews/neon.wav",
     "preview_video": "{{server}}/videos/neon.mp4"},
    {"type": "pack_video", "title": "Dust", "inapplink": "com.halvorn.torvane.dust",
     "preview": "{{server}}/previews/dust.wav"}]})";

/** The catalogue's server with its pictures and previews, a preview pad double and the store. */
struct PackListFixture
{
    PackListFixture()
    {
        // The files can be added after the store has been made, since they are requested by cells
        // and not by the catalogue load. Beta's picture is left out, so it counts as missing
        // unless a test adds it.
        served.server.addFile ("art/alpha.png", store_testing::pngOf (50, 50));
        served.server.addFile ("art/wide.png", store_testing::pngOf (160, 90));
        served.server.addFile ("previews/alpha.wav", store_testing::wavOf (4410));
    }

    // Returns a copy, which a test may alter without touching the catalogue.
    Inapplist::Item pack (int index) const { return served.store->getInapplist().getPack (index); }
    Inapplist::Item videoPack (int index) const { return served.store->getInapplist().getVideoPack (index); }
    torvane_engine::StoreServices services() { return served.services (&pad); }

    ServedStore served{kCatalogue};
    // The services carry a pointer to this pad, so lists and cells must not outlive the fixture.
    // The tests declare the fixture first for that reason.
    FakePreviewPad pad;
};

/** Clicks the row's Play button and lets the click arrive. */
void clickPlay (torvane_engine::StorePackCell& cell)
{
    // A triggered click is posted as a message, so without the drain the cell would not have
    // reacted yet.
    cell.getPlayButton().triggerClick();
    testing_support::drainMessages();
}

juce::Image snapshotOf (juce::Component& component)
{
    // Starts out transparent, so an alpha of 0 means that neither the component nor its children
    // painted there.
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g (image);
    component.paintEntireComponent (g, false);
    return image;
}

// Also fixes the ownership rules of refreshComponentForRow: the list takes over the component it
// is offered and hands back one that the caller owns.
TEST (StorePackList, ShowsTheTitlesHeaderFooterAndOneRowPerItemOfItsKind)
{
    PackListFixture f;
    StorePackList list (nullptr, f.services());
    StorePackVideoList videoList (nullptr, f.services());

    EXPECT_EQ (list.getTitleLabel().getText(), "SAMPLE PACKS");
    EXPECT_EQ (list.getSubtitleLabel().getText(), "Play with more music");
    EXPECT_EQ (videoList.getTitleLabel().getText(), "VIDEO PACKS");
    EXPECT_EQ (videoList.getSubtitleLabel().getText(), "Play with more video");

    for (auto* header : {list.getHeader(), videoList.getHeader()})
    {
        ASSERT_NE (header, nullptr);
        // Both headers have the same size, so the two lists get the same layout at the same width.
        EXPECT_EQ (header->getDrawableBounds(), juce::Rectangle<float> (0.0f, 0.0f, 1136.0f, 176.0f));
    }

    ASSERT_NE (list.getFooter(), nullptr);
    EXPECT_EQ (list.getFooter()->getWidth(), 40);
    EXPECT_EQ (list.getFooter()->getHeight(), 40);
    // Of the six catalogue items, each list counts only those of its own kind.
    EXPECT_EQ (list.getNumRows(), 4);
    EXPECT_EQ (videoList.getNumRows(), 2);

    // Rows of each kind, filled from the catalogue.
    std::unique_ptr<juce::Component> row (list.refreshComponentForRow (1, false, nullptr));
    auto* cell = dynamic_cast<StorePackListCell*> (row.get());
    ASSERT_NE (cell, nullptr);
    EXPECT_EQ (cell->getTitleLabel().getText(), "Beta");
    std::unique_ptr<juce::Component> videoRow (videoList.refreshComponentForRow (0, false, nullptr));
    ASSERT_NE (dynamic_cast<StorePackVideoListCell*> (videoRow.get()), nullptr);

    // An offered row is reused when it is of the list's kind.
    auto* reused = list.refreshComponentForRow (0, false, row.release());
    EXPECT_EQ (reused, cell);
    EXPECT_EQ (cell->getTitleLabel().getText(), "Alpha");
    row.reset (reused);

    // Past the count: none, the offered one deleted; a row of the other kind: deleted, none.
    EXPECT_EQ (list.refreshComponentForRow (4, false, nullptr), nullptr);
    // Watches the row without owning it, since the unique_ptr gives it up in the next call.
    juce::Component::SafePointer<juce::Component> watched (row.get());
    EXPECT_EQ (list.refreshComponentForRow (4, false, row.release()), nullptr);
    EXPECT_EQ (watched.getComponent(), nullptr);
    watched = videoRow.get();
    // Row 0 exists, yet the result is null: a row of the other kind is deleted and no new one is
    // made in its place.
    EXPECT_EQ (list.refreshComponentForRow (0, false, videoRow.release()), nullptr);
    EXPECT_EQ (watched.getComponent(), nullptr);
    EXPECT_EQ (videoList.refreshComponentForRow (-1, false, nullptr), nullptr);
}

TEST (StorePackList, ACatalogueReloadedSinceTheCountGivesAClearedItem)
{
    PackListFixture f;
    // An index outside the list gives an item with empty fields, not an error. A row may ask for
    // an index that was valid before a reload made the list shorter.
    EXPECT_EQ (f.served.store->getInapplist().getPack (99).productId, "");
    EXPECT_EQ (f.served.store->getInapplist().getVideoPack (-1).title, "");

    StorePackListCell cell (f.services());
    // The cell shows Alpha first, so the empty texts below prove that old contents are removed and
    // not merely absent.
    cell.setItem (f.pack (0));
    cell.setItem (f.served.store->getInapplist().getPack (99));
    EXPECT_EQ (cell.getProductId(), "");
    EXPECT_EQ (cell.getTitleLabel().getText(), "");
}

TEST (StorePackListCell, SetItemBuildsThePreviewLinkAndShowsTheItemsTexts)
{
    struct Case
    {
        const char* name;
        const char* preview;
        const char* link;
    };

    // The product id is joined with "?" or, when the address already has a query, with "&". An
    // empty address still gives a link, which is why a cell must check that a link is a web
    // address before playing it.
    for (const auto& c : {Case{"without a query", "http://h/a.wav", "http://h/a.wav?productID=id"},
                          Case{"with a query", "http://h/a.wav?v=2", "http://h/a.wav?v=2&productID=id"},
                          Case{"without a preview", "", "?productID=id"}})
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (StorePackListCell::makePreviewLink (c.preview, "id"), c.link);
    }

    // Whole tempos lose their decimals, 127.5 keeps its one, and 99.123456 is rounded to 99.1235.
    for (const auto& [bpm, text] : {std::pair{120.0, "120"}, std::pair{127.5, "127.5"}, std::pair{0.0, "0"},
                                    std::pair{99.123456, "99.1235"}})
    {
        EXPECT_EQ (StorePackListCell::formatTempo (bpm), text);
    }

    PackListFixture f;
    StorePackListCell cell (f.services());
    cell.setItem (f.pack (0));
    // The link is built from the item's own preview address and product id, so it differs for each
    // pack and can identify the row that owns the pad's preview.
    EXPECT_EQ (cell.getPreviewLink(),
               f.served.address() + "/previews/alpha.wav?productID=com.halvorn.torvane.alpha");
    EXPECT_EQ (cell.getTitleLabel().getText(), "Alpha");
    EXPECT_EQ (cell.getDescriptionLabel().getText(), "Warm chords");
    EXPECT_EQ (cell.getTempoLabel().getText(), "120");
    EXPECT_EQ (cell.getKeyLabel().getText(), "Am");
    EXPECT_EQ (cell.getActionButton().getDisplayText(), "DOWNLOAD");
    EXPECT_TRUE (cell.getActionButton().isEnabled());
    EXPECT_EQ (cell.getDescriptionLabel().findColour (juce::Label::textColourId), juce::Colour (0xffd3d3d3));
    EXPECT_EQ (cell.getTitleLabel().findColour (juce::Label::textColourId), juce::Colours::white);

    // The same cell takes another product, as a list does when it scrolls, and its link and texts
    // must follow.
    cell.setItem (f.pack (1));
    EXPECT_EQ (cell.getPreviewLink(),
               f.served.address() + "/previews/beta.wav?v=2&productID=com.halvorn.torvane.beta");
    EXPECT_EQ (cell.getTempoLabel().getText(), "127.5");
}

// A cell reads the store's state when it gets its item, so it is right from the start without
// waiting for a notice.
TEST (StorePackListCell, AnInstalledPackShowsOpenAtOnceAndAQueuedOneAnEmptyRing)
{
    PackListFixture f;
    auto& server = f.served.server;
    // The contents do not matter, as the downloads stall and are then cancelled.
    const auto archive = store_testing::wavOf (200000);
    // The title is used both as folder and as file name, as in Alpha/Alpha.zip.
    for (const auto* name : {"Alpha", "Beta", "Silent"})
        server.addFile (juce::String ("quellon/inapp/pack/") + name + "/" + name + ".zip", archive);

    StorePackListCell installed (f.services());
    installed.setItem (f.pack (2));
    // A state of 1.0 stands for a finished pack, which the button shows as OPEN.
    EXPECT_EQ (installed.getActionButton().getState(), 1.0);
    EXPECT_EQ (installed.getActionButton().getDisplayText(), "OPEN");

    // Two downloads stall on the pool's two threads: the third waits in the queue.
    server.setMode (testing_support::LoopbackHttpServer::Mode::stallBody, 1000);
    auto& store = *f.served.store;
    // Order matters: Alpha and Beta take the two threads, and Silent comes last and has to wait.
    for (const auto* id :
         {"com.halvorn.torvane.alpha", "com.halvorn.torvane.beta", "com.halvorn.torvane.silent"})
        store.startDownload (id, store.getInapplist().getPackUrl (id));
    // A state of 0 or more shows that a download is running. With both under way no thread is left
    // for the third.
    ASSERT_TRUE (testing_support::waitUntil (
        [&]
        {
            return store.getPackState ("com.halvorn.torvane.beta") >= 0.0 &&
                   store.getPackState ("com.halvorn.torvane.alpha") >= 0.0;
        }));

    StorePackListCell queued (f.services());
    queued.setItem (f.pack (3));
    // The waiting state is -3.0, and the cell is made after the queueing, so it must have read
    // that from the store.
    EXPECT_EQ (queued.getActionButton().getState(), -3.0);

    // The waiting download is cancelled first; otherwise the thread freed by another would start
    // it.
    store.cancelDownload ("com.halvorn.torvane.silent");
    store.cancelDownload ("com.halvorn.torvane.alpha");
    store.cancelDownload ("com.halvorn.torvane.beta");
}

// A list refresh hands visible rows their item again, and that must not reload the picture or
// reset a button in the middle of a download.
TEST (StorePackListCell, TheSameProductAgainChangesNothing)
{
    PackListFixture f;
    StorePackListCell cell (f.services());
    cell.setItem (f.pack (0));
    // Waiting for the picture makes sure its request has been counted before the number is kept.
    ASSERT_TRUE (testing_support::waitUntil ([&] { return cell.getArtwork().getCurrentImage().isValid(); }));
    const auto artworkRequests = f.served.requestsTo ("/art/");
    EXPECT_EQ (artworkRequests, 1);

    // Two different states give the button progress samples, which its pending tooltip depends on
    // and which a reset would lose.
    cell.getActionButton().setState (0.25);
    cell.getActionButton().setState (0.5);
    const auto tooltip = cell.getActionButton().getPendingTooltip();
    auto again = f.pack (0);
    // The product id stays the same and the title changes, which shows that the cell compares ids:
    // the new title is not taken over.
    again.title = "Changed";
    cell.setItem (again);
    testing_support::drainMessages();

    EXPECT_EQ (f.served.requestsTo ("/art/"), artworkRequests) << "no new artwork request";
    EXPECT_EQ (cell.getTitleLabel().getText(), "Alpha");
    EXPECT_EQ (cell.getActionButton().getState(), 0.5) << "the button keeps its state and samples";
    EXPECT_EQ (cell.getActionButton().getPendingTooltip(), tooltip);
}

TEST (StorePackListCell, OnlyWebAddressesAreFetchedOrPlayed)
{
    PackListFixture f;
    StorePackListCell cell (f.services());
    cell.setItem (f.pack (2)); // ftp preview, file artwork
    testing_support::drainMessages();
    // No fetch was even begun for the file address, so nothing is waiting and no picture can
    // arrive later.
    EXPECT_FALSE (cell.getArtwork().isWaiting());
    EXPECT_FALSE (cell.getArtwork().getCurrentImage().isValid());
    clickPlay (cell);
    testing_support::drainMessages();
    // Not even an unload is recorded, so a preview from another row would go on playing.
    EXPECT_TRUE (f.pad.getCalls().isEmpty()) << "nothing handed to the pad";

    cell.setItem (f.pack (3)); // no preview at all: "?productID=..." is not played either
    EXPECT_TRUE (cell.getPreviewLink().startsWith ("?productID="));
    clickPlay (cell);
    testing_support::drainMessages();
    EXPECT_TRUE (f.pad.getCalls().isEmpty());
}

// Covers two ways to fail: a path the server does not have, and a file that arrives but cannot be
// decoded.
TEST (StorePackListCell, AnArtworkThatIsMissingOrNoImageKeepsThePlaceholder)
{
    PackListFixture f;
    f.served.server.addFile ("art/beta.png", store_testing::textBlock ("this is no picture"));
    StorePackListCell missing (f.services()), broken (f.services());
    // A copy of Alpha with another product id and a picture path that is not served.
    auto item = f.pack (0);
    item.productId = "other";
    item.artwork272 = f.served.address() + "/art/none.png";
    missing.setItem (item);
    broken.setItem (f.pack (1));
    // Waiting has to end after a failure too, or the placeholder would look like a picture still
    // loading.
    ASSERT_TRUE (testing_support::waitUntil (
        [&] { return !missing.getArtwork().isWaiting() && !broken.getArtwork().isWaiting(); }));
    EXPECT_FALSE (missing.getArtwork().getCurrentImage().isValid());
    EXPECT_FALSE (broken.getArtwork().getCurrentImage().isValid());
}

TEST (StorePackListCell, LaysItselfOutAtTheRowHeight)
{
    PackListFixture f;
    StorePackListCell cell (f.services());
    cell.setItem (f.pack (0));
    cell.setSize (600, 80);

    // The row has a margin of 15 on all sides, which leaves 50 of its 80 pixels for the contents.
    // The artwork is a square of that height.
    EXPECT_EQ (cell.getPlayButton().getBounds(), juce::Rectangle<int> (15, 15, 25, 50));
    EXPECT_EQ (cell.getArtwork().getBounds(), juce::Rectangle<int> (50, 15, 50, 50));
    // The title is 300 wide, from 110 to 410 where the tempo icon starts. The description below it
    // runs on under the tempo and key, 410 wide, and takes the 33 pixels left after the title's
    // 17.
    EXPECT_EQ (cell.getTitleLabel().getBounds(),
               juce::Rectangle<int> (110, 15, 600 - 30 - 110 - 50 - 110, 17));
    EXPECT_EQ (cell.getDescriptionLabel().getBounds(), juce::Rectangle<int> (110, 32, 410, 33));
    // This is 410. From there follow the tempo icon, its label at 430, the key icon at 465 and its
    // label from 485 to 520.
    const auto ix = 600 - 30 - 50 - 110;
    EXPECT_EQ (cell.getTempoIconArea(), juce::Rectangle<float> (float (ix), 15.0f, 20.0f, 15.0f));
    EXPECT_EQ (cell.getTempoLabel().getBounds(), juce::Rectangle<int> (ix + 20, 15, 35, 17));
    EXPECT_EQ (cell.getKeyIconArea(), juce::Rectangle<float> (float (ix + 55), 15.0f, 20.0f, 15.0f));
    EXPECT_EQ (cell.getKeyLabel().getBounds(), juce::Rectangle<int> (ix + 75, 15, 35, 17));

    const auto& button = cell.getActionButton();
    // The button grows with its text but is at least 50 wide. Its right edge stays at 580, so a
    // longer text extends it to the left.
    const auto width = juce::jmax (50, button.getPreferredWidth());
    EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (600 - 20 - width, 30, width, 20));
    EXPECT_EQ (button.getRight(), 580);
}

TEST (StorePackListCell, PaintsTheProgressLineAndTheSeparator)
{
    PackListFixture f;
    StorePackListCell cell (f.services());
    cell.setItem (f.pack (0));
    cell.setSize (400, 80);

    auto image = snapshotOf (cell);
    // The progress line has pixel row 78 to itself, directly above the separator in row 79.
    EXPECT_EQ (image.getPixelAt (300, 78).getAlpha(), 0) << "no line without progress";
    const auto separator = image.getPixelAt (300, 79);
    // An alpha of 77 is about 0.3 of 255. The small tolerances allow for rounding when the half
    // transparent colour is stored and read back.
    EXPECT_NEAR (separator.getAlpha(), 77, 1);
    EXPECT_NEAR (separator.getRed(), 0x55, 2);

    // The pad holds this row's preview and shows 0.5 of it.
    f.pad.loadMedia (cell.getPreviewLink());
    f.pad.showProgress (0.5);
    EXPECT_DOUBLE_EQ (cell.getPreviewProgress(), 0.5);
    image = snapshotOf (cell);
    // Half of 400 is 200, so the line covers 10 and 199 but not 201. The edge pixel itself is not
    // tested.
    EXPECT_EQ (image.getPixelAt (10, 78), juce::Colours::white);
    EXPECT_EQ (image.getPixelAt (199, 78), juce::Colours::white);
    EXPECT_EQ (image.getPixelAt (201, 78).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (100, 77).getAlpha(), 0) << "one pixel high";

    // Another preview on the pad: back to no line.
    f.pad.loadMedia ("http://elsewhere/x.wav");
    f.pad.showProgress (0.7);
    // The pad reports 0.7, but for another address, so this row goes back to 0.
    EXPECT_DOUBLE_EQ (cell.getPreviewProgress(), 0.0);
}

TEST (MultiLineLabelLookAndFeel, WrapsLabelTextFromTheLeftEdge)
{
    // The label keeps no ownership of its look and feel. Declared first, it is destroyed after the
    // label.
    torvane_engine::MultiLineLabelLookAndFeel lookAndFeel;
    juce::Label label;
    label.setLookAndFeel (&lookAndFeel);
    label.setColour (juce::Label::textColourId, juce::Colours::white);
    // Set to the right on purpose: the wrapped text must start at the left edge all the same.
    label.setJustificationType (juce::Justification::centredRight);
    label.setFont (juce::Font (14.0f));
    label.setText ("one two three four five six seven eight", juce::dontSendNotification);
    // Too narrow for the whole text, so it has to break, and high enough for several lines.
    label.setSize (60, 80);

    const auto image = snapshotOf (label);
    // Tells whether a rectangle holds clearly visible text. The threshold of 100 skips the faint
    // edges of letters.
    const auto inkIn = [&] (int x0, int y0, int x1, int y1)
    {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (image.getPixelAt (x, y).getAlpha() > 100)
                    return true;
        return false;
    };

    // The three areas follow a line height of about 17 pixels: ink at the very left, then in the
    // second and the third line.
    EXPECT_TRUE (inkIn (0, 0, 4, 17)) << "starts at the left edge";
    EXPECT_TRUE (inkIn (0, 18, 60, 34)) << "a second line";
    EXPECT_TRUE (inkIn (0, 35, 60, 51)) << "a third line";
    label.setLookAndFeel (nullptr);
}

TEST (StoreImages, AllSixPicturesAreCompiledInAtTheirSizes)
{
    struct Case
    {
        const char* name;
        float width, height;
        juce::uint32 colour;
    };

    // A colour of 0 means that no main colour is checked, as for the last picture, which then only
    // has to leave some ink.
    for (const auto& c : {Case{"store_soundpack_header", 1136, 176, 0xfffe3824},
                          Case{"store_videopack_header", 1136, 176, 0xffff8d00},
                          Case{"store_play", 28, 32, 0xffffffff}, Case{"store_stop", 28, 28, 0xff0076ff},
                          Case{"bpm_grey", 26, 34, 0xff8c8c8c}, Case{"samplename_treblekey_off", 11, 28, 0}})
    {
        SCOPED_TRACE (c.name);
        auto drawable = torvane_engine::StoreImages::createDrawable (c.name);
        ASSERT_NE (drawable, nullptr);
        // The size is an upper limit with half a pixel to spare, so a drawing may be smaller than
        // its nominal size but not be cut off.
        EXPECT_LE (drawable->getDrawableBounds().getRight(), c.width + 0.5f);
        EXPECT_LE (drawable->getDrawableBounds().getBottom(), c.height + 0.5f);

        juce::Image image (juce::Image::ARGB, static_cast<int> (c.width), static_cast<int> (c.height), true);
        {
            juce::Graphics g (image);
            drawable->draw (g, 1.0f);
        }

        int inked = 0, ofColour = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto pixel = image.getPixelAt (x, y);
                inked += pixel.getAlpha() > 0 ? 1 : 0;
                // The colour must match exactly, so softened edge pixels count as ink but not as
                // the main colour. Hence a quarter of the ink is enough below.
                ofColour += pixel == juce::Colour (c.colour) ? 1 : 0;
            }

        EXPECT_GT (inked, 0);
        if (c.colour != 0)
        {
            EXPECT_GT (ofColour, inked / 4) << "mostly its main colour";
        }
    }

    int size = 0;
    // An unknown name gives null and a size of 0, so callers have to check the pointer.
    EXPECT_EQ (torvane_engine::StoreImages::getNamedImage ("store_other", size), nullptr);
    EXPECT_EQ (size, 0);
}

TEST (StorePackListCell, PlayInOneRowThenAnotherMovesThePreviewAndTheStopImage)
{
    PackListFixture f;
    StorePackListCell a (f.services()), b (f.services());
    a.setItem (f.pack (0));
    b.setItem (f.pack (1));

    clickPlay (a);
    testing_support::drainMessages();
    // The pad's media path equals the row's link, and that match decides which row shows the stop
    // image.
    EXPECT_EQ (f.pad.getMediaPath(), a.getPreviewLink());
    EXPECT_TRUE (f.pad.isFreePlaying());
    EXPECT_TRUE (a.isShowingStopImage());
    EXPECT_FALSE (b.isShowingStopImage());

    clickPlay (b);
    testing_support::drainMessages();
    EXPECT_EQ (f.pad.getMediaPath(), b.getPreviewLink());
    EXPECT_FALSE (a.isShowingStopImage());
    EXPECT_TRUE (b.isShowingStopImage());
    // Each switch to another preview unloads first, even for the very first one, then loads and
    // plays. The first row never gets a click to stop; it learns of the change from the pad.
    EXPECT_EQ (f.pad.getCalls(), juce::StringArray ("unload", "load " + a.getPreviewLink(), "play", "unload",
                                                    "load " + b.getPreviewLink(), "play"));

    clickPlay (b);
    testing_support::drainMessages();
    EXPECT_FALSE (f.pad.isFreePlaying());
    EXPECT_FALSE (b.isShowingStopImage());
    // The first two clicks recorded six calls, 0 to 5, so this click's call has index 6. The
    // preview stays loaded, and nothing is loaded again.
    EXPECT_EQ (f.pad.getCalls()[6], "stop") << "the same preview again only toggles free play";
}

TEST (StorePackListCell, APreviewStartedElsewhereUpdatesEveryRowOnTheMessageThread)
{
    PackListFixture f;
    StorePackListCell a (f.services()), b (f.services());
    a.setItem (f.pack (0));
    b.setItem (f.pack (1));
    // Free play alone does not say whose preview is running. Both rows hear the notice, and the
    // loaded path picks out the first.
    f.pad.loadMedia (a.getPreviewLink());

    // A control command on another thread: the rows only record it.
    std::thread control ([&] { f.pad.setFreePlay (true); });
    // Joining handles no messages, so the row has had the notice by now but not the chance to
    // change its picture.
    control.join();
    EXPECT_FALSE (a.isShowingStopImage()) << "not changed off the message thread";
    testing_support::drainMessages();
    EXPECT_TRUE (a.isShowingStopImage());
    EXPECT_FALSE (b.isShowingStopImage());

    // The stop takes the same way as the start: noted on the other thread, shown after the drain.
    std::thread stop ([&] { f.pad.setFreePlay (false); });
    stop.join();
    testing_support::drainMessages();
    EXPECT_FALSE (a.isShowingStopImage());
}

TEST (StorePackListCell, StoreNoticesFromPoolThreadsReachTheButtonOnTheMessageThread)
{
    PackListFixture f;
    StorePackListCell cell (f.services());
    cell.setItem (f.pack (0));
    const auto id = cell.getProductId();

    std::thread worker (
        [&]
        {
            // Sent first and for another product. If it were accepted, the cell would briefly take
            // on a state of 0.9 that belongs to Beta.
            cell.storeItemChanged (*f.served.store, "com.halvorn.torvane.beta", 0.9);
            cell.storeItemChanged (*f.served.store, id, -2.0);
        });
    worker.join();
    // The state can be read straight after the notice, before any message is handled, while
    // changes to the component itself wait for the message thread.
    EXPECT_EQ (cell.getActionButton().getState(), -2.0) << "only its own product";
    EXPECT_TRUE (cell.getActionButton().isEnabled()) << "the enabled flag follows on the message thread";
    testing_support::drainMessages();
    EXPECT_FALSE (cell.getActionButton().isEnabled());

    // A click on the disabled button does nothing.
    cell.buttonClicked (&cell.getActionButton());
    EXPECT_EQ (f.served.store->getNumJobs(), 0);
}

TEST (StorePackListCell, ClosingTheStoreStopsThePreviewAndUnregisters)
{
    PackListFixture f;
    {
        StorePackList list (nullptr, f.services());
        list.setBounds (0, 0, 600, 640);
        // Makes the ListBox create its row components now, so that row 0 exists when it is asked
        // for.
        list.getListBox().updateContent();
        testing_support::drainMessages();
        auto* row = dynamic_cast<StorePackListCell*> (list.getListBox().getComponentForRowNumber (0));
        ASSERT_NE (row, nullptr);
        // At least one, because the list creates as many rows as it needs and each may register.
        EXPECT_GE (f.pad.getNumListeners(), 1);
        clickPlay (*row);
        EXPECT_TRUE (f.pad.isFreePlaying());
    }
    // The end of the block destroyed the list and its rows. The row whose preview was playing
    // stopped it, and no row is left registered with the pad.
    EXPECT_FALSE (f.pad.isFreePlaying());
    EXPECT_EQ (f.pad.getNumListeners(), 0);

    // A row that does not hold the pad's preview leaves it playing.
    f.pad.loadMedia ("http://elsewhere/x.wav");
    f.pad.setFreePlay (true);
    {
        // This cell holds Alpha's link while the pad plays another address, so its destruction
        // must leave the pad alone.
        StorePackListCell cell (f.services());
        cell.setItem (f.pack (0));
    }
    EXPECT_TRUE (f.pad.isFreePlaying());
}

TEST (StorePackListCell, PlaysALoopbackWavPreviewThroughTheMediaReaderFactory)
{
    // The pad below keeps a pointer to the factory, so the factory is declared first.
    torvane_engine::MediaReaderFactory factory;
    PackListFixture f;
    // Used instead of the fixture's own pad, because this one opens a reader for what it is given.
    FakePreviewPad pad (&factory);
    auto services = f.served.services (&pad);
    StorePackListCell cell (services);
    cell.setItem (f.pack (0));
    clickPlay (cell);

    // The length is negative until a reader has been opened. It is read with load because it can
    // be set on another thread.
    ASSERT_TRUE (
        testing_support::waitUntil ([&] { return pad.readerLength.load() >= 0; }, std::chrono::seconds (10)));
    // The same number of samples as the fixture put into the served file, so the whole preview was
    // recognised and not just its address.
    EXPECT_EQ (pad.readerLength.load(), 4410);
    EXPECT_EQ (f.served.requestsTo ("/previews/alpha.wav?productID=com.halvorn.torvane.alpha"), 1)
        << "the preview is fetched with its product id";
    EXPECT_TRUE (cell.isShowingStopImage());
}

// Video rows

struct VideoFixture : PackListFixture
{
    // The services member is initialised before this body runs, so the factory function can be
    // added to it here. The function captures this, so a fixture must stay where it was made.
    VideoFixture()
    {
        services.createMovieView = [this]
        {
            auto view = std::make_unique<store_testing::FakeMovieView>();
            // The cell gets the ownership, and the list keeps a plain pointer for the tests, valid
            // as long as the cell keeps the view.
            views.push_back (view.get());
            return view;
        };
    }

    // Hides the base's function of the same name, so video tests write f.services without brackets
    // and get the copy with the movie view factory in it.
    torvane_engine::StoreServices services = served.services (&pad);
    std::vector<store_testing::FakeMovieView*> views;
};

TEST (StorePackVideoListCell, WithoutAVideoPreviewPlaysTheSoundOnThePadWithoutUnloading)
{
    VideoFixture f;
    StorePackVideoListCell cell (f.services);
    // Dust has a sound preview but no video, so no movie view is created for it.
    cell.setItem (f.videoPack (1));
    EXPECT_EQ (cell.getMovieView(), nullptr);
    // Video rows use -1 for no progress, where sample rows use 0.
    EXPECT_DOUBLE_EQ (cell.getPreviewProgress(), -1.0);

    clickPlay (cell);
    testing_support::drainMessages();
    // Unlike a sample row, a video row loads without a recorded unload before it.
    EXPECT_EQ (f.pad.getCalls(), juce::StringArray ("load " + cell.getPreviewLink(), "play"));
    EXPECT_TRUE (cell.isShowingStopImage());

    // Another preview on the pad: progress back to -1.
    f.pad.showProgress (0.5);
    EXPECT_DOUBLE_EQ (cell.getPreviewProgress(), 0.5);
    f.pad.loadMedia ("http://elsewhere/x.wav");
    f.pad.showProgress (0.2);
    EXPECT_DOUBLE_EQ (cell.getPreviewProgress(), -1.0);
}

TEST (StorePackVideoListCell, PlaysTheVideoPreviewInTheRowWithSpinnerAndProgress)
{
    VideoFixture f;
    StorePackVideoListCell cell (f.services);
    cell.setSize (600, 80);
    cell.setItem (f.videoPack (0));
    // One view was asked for by the time the item was set, before any click.
    ASSERT_EQ (f.views.size(), 1u);
    auto& view = *f.views[0];
    EXPECT_EQ (cell.getMovieView(), &view);
    EXPECT_FALSE (view.isVisible());
    EXPECT_TRUE (view.looping);
    EXPECT_EQ (cell.getResolutionLabel().getText(), "1920x1080");

    clickPlay (cell);
    EXPECT_EQ (view.calls, juce::StringArray ("load " + cell.getVideoPreviewLink(), "play"));
    EXPECT_TRUE (cell.getVideoPreviewLink().endsWith ("/videos/neon.mp4?productID=com.halvorn.torvane.neon"));
    EXPECT_TRUE (view.isVisible());
    EXPECT_FALSE (cell.getArtwork().isVisible());
    EXPECT_TRUE (cell.isShowingStopImage());
    // The movie takes the artwork's place, 50 high and 100 wide, and the title moves to 25 + 100 +
    // 35 = 160 to make room.
    EXPECT_EQ (view.getBounds(), juce::Rectangle<int> (50, 15, 100, 50));
    EXPECT_EQ (cell.getTitleLabel().getX(), 25 + 100 + 35);
    EXPECT_TRUE (f.pad.getCalls().isEmpty()) << "the pad is not used";

    // Buffering: Play hidden, the spinner shown.
    view.tellState (torvane_engine::StoreMovieView::bufferEmpty);
    testing_support::drainMessages();
    EXPECT_TRUE (cell.isLoading());
    EXPECT_FALSE (cell.getPlayButton().isVisible());
    // The spinner is switched at a timer tick and not by the notice, so the tick is called by hand
    // here and again once the movie plays.
    cell.timerCallback();
    EXPECT_TRUE (cell.isWaiting());

    // Playing: the progress follows position / length.
    view.length = 20.0;
    view.tellState (torvane_engine::StoreMovieView::playing);
    view.tellPosition (5.0);
    testing_support::drainMessages();
    EXPECT_FALSE (cell.isLoading());
    EXPECT_TRUE (cell.getPlayButton().isVisible());
    EXPECT_DOUBLE_EQ (cell.getPreviewProgress(), 0.25);
    cell.timerCallback();
    EXPECT_FALSE (cell.isWaiting());
    EXPECT_TRUE (view.isVisible());
    const auto image = snapshotOf (cell);
    // A quarter of 600 is 150, so the line covers pixel 100 but not 160.
    EXPECT_EQ (image.getPixelAt (100, 78), juce::Colours::white);
    EXPECT_EQ (image.getPixelAt (160, 78).getAlpha(), 0);

    // A second Play stops the movie and shows the artwork again.
    clickPlay (cell);
    // Index 2 follows the load and play recorded at the first click. The view is stopped and
    // hidden but kept for another play.
    EXPECT_EQ (view.calls[2], "stop");
    EXPECT_FALSE (view.isVisible());
    EXPECT_TRUE (cell.getArtwork().isVisible());
    EXPECT_FALSE (cell.isShowingStopImage());
    // Back to no progress, so the line disappears together with the movie.
    EXPECT_DOUBLE_EQ (cell.getPreviewProgress(), -1.0);
    EXPECT_EQ (cell.getArtwork().getBounds().getX(), 50);

    // Notices of another movie view are not this row's.
    store_testing::FakeMovieView other;
    cell.moviePlayStateChanged (&other, torvane_engine::StoreMovieView::bufferEmpty);
    EXPECT_FALSE (cell.isLoading());
}

// Rows are reused while a list scrolls, so a movie could otherwise go on playing under the name of
// another pack.
TEST (StorePackVideoListCell, AReusedRowStopsTheMovieOfItsFormerPack)
{
    VideoFixture f;
    StorePackVideoListCell cell (f.services);
    cell.setItem (f.videoPack (0));
    clickPlay (cell);
    ASSERT_TRUE (cell.isMoviePlaying());

    // Dust has no video, so the row must also go back from the movie to its artwork.
    cell.setItem (f.videoPack (1));
    EXPECT_FALSE (cell.isMoviePlaying());
    // Read through the plain pointer, so the view must still exist after the row has changed to a
    // pack without a video.
    EXPECT_FALSE (f.views[0]->isPlaying());
    EXPECT_TRUE (cell.getArtwork().isVisible());
}

TEST (StorePackVideoListCell, AWideArtworkIsAsWideAsItsProportions)
{
    VideoFixture f;
    StorePackVideoListCell cell (f.services);
    cell.setSize (600, 80);
    cell.setItem (f.videoPack (0));
    // The width depends on the picture's proportions, which are unknown until it has arrived.
    ASSERT_TRUE (testing_support::waitUntil ([&] { return cell.getArtwork().getCurrentImage().isValid(); }));
    // Called by hand so that the layout has taken in the picture before the bounds are checked.
    cell.timerCallback();
    // The picture is 160 by 90, so at a height of 50 it is 50 * 160 / 90 = 88.9 wide, cut to 88.
    EXPECT_EQ (cell.getArtwork().getBounds(), juce::Rectangle<int> (50, 15, 88, 50));
    // The title starts at 148 and is 247 wide, so it ends at 395, where the tempo icon begins.
    EXPECT_EQ (cell.getTitleLabel().getBounds(),
               juce::Rectangle<int> (25 + 88 + 35, 15, 570 - 148 - 50 - 125, 17));
    const auto ix = 570 - 50 - 125;
    EXPECT_EQ (cell.getTempoIconArea(), juce::Rectangle<float> (float (ix), 15.0f, 20.0f, 15.0f));
    // The resolution label stands where a sample row has its key: at 395 + 55 = 450, 70 wide,
    // ending at 520 just like the sample row's texts.
    EXPECT_EQ (cell.getResolutionLabel().getBounds(), juce::Rectangle<int> (ix + 55, 15, 70, 17));
}

} // namespace store_pack_list_test
