/*
 * Drives a component that downloads and shows a picture from an address, mostly against a loopback
 * server whose mode decides how bodies are sent. Small generated PNGs are served, and the outcome
 * is read from the component's waiting and downloading states, its image and a software-rendered
 * snapshot. Downloads finish asynchronously, so the tests poll with a wait before asserting. The
 * square crop is checked separately on images in memory.
 */
#include "sharing/ImageURLComponent.h"

#include "foundation/tests/support/LoopbackHttpServer.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace sharing_image_url_component_test
{

using testing_support::LoopbackHttpServer;
using testing_support::waitUntil;

/** A PNG of the size in one colour. */
juce::MemoryBlock pngOf (int width, int height, juce::Colour colour = juce::Colours::red)
{
    juce::Image image (juce::Image::ARGB, width, height, false);
    image.clear (image.getBounds(), colour);
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (image, out);
    return out.getMemoryBlock();
}

juce::Image paintOf (juce::Component& component)
{
    // Starts fully transparent, so a white pixel found later was painted by the component.
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g (image);
    component.paintEntireComponent (g, false);
    return image;
}

// An empty address starts nothing.
TEST (SharingImageURLComponentTest, AnEmptyAddressStartsNeitherThreadNorTimer)
{
    remote_media::ImageURLComponent component ("userImage");
    component.setURL (juce::URL(), {});
    EXPECT_FALSE (component.isWaiting());
    EXPECT_FALSE (component.isDownloading());
}

// Addresses set while a download runs start no second one; when it ends the newest address is fetched
// and its picture shown, the white wait animation showing until then.
TEST (SharingImageURLComponentTest, AddressesSetDuringADownloadAreFetchedNewestFirstWhenItEnds)
{
    LoopbackHttpServer server;
    server.addFile ("a.png", pngOf (10, 10));
    server.addFile ("b.png", pngOf (20, 20));
    server.addFile ("c.png", pngOf (30, 30));
    server.setMode (LoopbackHttpServer::Mode::stallBody, 20);
    remote_media::ImageURLComponent component ("userImage");
    component.setSize (40, 40);
    component.setURL (juce::URL (server.url ("a.png")), "X-A: b");
    // The stalled body proves the request for a.png is already out. Without this wait, a later
    // address could replace it first, and the request count and "X-A" checks below would fail.
    ASSERT_TRUE (waitUntil ([&] { return server.isStalling(); }));
    component.setURL (juce::URL (server.url ("b.png")), {});
    component.setURL (juce::URL (server.url ("c.png")), {});
    EXPECT_TRUE (component.isWaiting());
    const auto waiting = paintOf (component);
    EXPECT_EQ (juce::Colours::white, waiting.getPixelAt (0, 0));
    EXPECT_EQ (1, server.getRequestCount());
    EXPECT_EQ ("b", server.getRequests().front().headers.getValue ("X-A", {}));

    // Switched before the release, because the fetch of c.png starts once a.png ends and would
    // otherwise stall too.
    server.setMode (LoopbackHttpServer::Mode::normal);
    server.releaseStall();
    ASSERT_TRUE (waitUntil ([&] { return !component.isWaiting(); }));
    EXPECT_EQ (30, component.getImage().getWidth());
    // Three addresses give two requests, a.png and c.png: b.png was replaced while still pending.
    ASSERT_EQ (2, server.getRequestCount());
    EXPECT_EQ ("/c.png", server.getRequests().back().path);
    EXPECT_NE (juce::Colours::white, paintOf (component).getPixelAt (20, 20));
}

// Bytes that are no picture, and a body announced over 32 MiB, show an empty picture; an address that
// gives no answer keeps the wait animation.
TEST (SharingImageURLComponentTest, BadBodiesShowNothingAndNoAnswerKeepsWaiting)
{
    LoopbackHttpServer server;
    server.addFile ("junk.png", juce::MemoryBlock ("not a picture", 13));
    server.addFile ("huge.png", pngOf (4, 4));
    // huge.png holds a valid 4x4 picture, so its empty result comes from the announced length and
    // not from a failed decode.
    for (const auto& [name, mode] : {std::pair{"junk.png", LoopbackHttpServer::Mode::normal},
                                     {"huge.png", LoopbackHttpServer::Mode::hugeLength}})
    {
        SCOPED_TRACE (name);
        server.setMode (mode);
        remote_media::ImageURLComponent component;
        component.setURL (juce::URL (server.url (name)), {});
        ASSERT_TRUE (waitUntil ([&] { return !component.isWaiting(); }));
        EXPECT_TRUE (component.getImage().isNull());
    }

    // Binding to port 0 picks a free port; closing the socket leaves an address where nothing
    // listens.
    juce::StreamingSocket closed;
    ASSERT_TRUE (closed.createListener (0, "127.0.0.1"));
    const juce::URL nowhere ("http://127.0.0.1:" + juce::String (closed.getBoundPort()) + "/x.png");
    closed.close();
    remote_media::ImageURLComponent component;
    component.setURL (nowhere, {});
    // Waits on the download, since the waiting state never ends here.
    ASSERT_TRUE (waitUntil ([&] { return !component.isDownloading(); }));
    // Gives a late completion message time to arrive, which would wrongly end the wait.
    testing_support::drainMessages (std::chrono::milliseconds (100));
    EXPECT_TRUE (component.isWaiting());
}

// The centred square of a wide picture, and a square one unchanged.
TEST (SharingImageURLComponentTest, CropToSquareKeepsTheCentre)
{
    juce::Image wide (juce::Image::ARGB, 300, 200, true);
    // Red encodes the column but wraps at 256, so column 256 looks like column 0. The compared
    // columns, 50 and 249, each have a red value no other column shares.
    for (int x = 0; x < 300; ++x)
        wide.setPixelAt (x, 7, juce::Colour ((juce::uint8)x, 10, 20));
    // Copying a juce::Image shares its pixels, so the crop must leave them untouched for the
    // comparisons with the wide picture to mean anything.
    auto cropped = wide;
    remote_media::cropToSquare (cropped);
    EXPECT_EQ (200, cropped.getWidth());
    EXPECT_EQ (200, cropped.getHeight());
    // (300 - 200) / 2 = 50 columns go from each side, so cropped columns 0 and 199 are the
    // original 50 and 249.
    EXPECT_EQ (wide.getPixelAt (50, 7), cropped.getPixelAt (0, 7));
    EXPECT_EQ (wide.getPixelAt (249, 7), cropped.getPixelAt (199, 7));

    juce::Image square (juce::Image::ARGB, 60, 60, true);
    square.setPixelAt (3, 4, juce::Colours::blue);
    auto same = square;
    remote_media::cropToSquare (same);
    EXPECT_EQ (60, same.getWidth());
    EXPECT_EQ (juce::Colours::blue, same.getPixelAt (3, 4));
}

} // namespace sharing_image_url_component_test
