/*
 * Runs ImageURLComponent against an HTTP server on the loopback interface and checks what it
 * shows, what it caches and how many requests it makes. Most tests build an ImageServer with its
 * own prefix, set an address on a component, let settled() run messages until the download is
 * over, and then look at the picture or the request count. The prefixes matter because JUCE's
 * image cache outlives a single test: a shared name could be answered from the cache and never
 * reach the server.
 */
#include "foundation/vice/ImageURLComponent.h"

#include "foundation/core/Ref.h"
#include "foundation/tests/support/LoopbackHttpServer.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace image_url_test
{

using Mode = testing_support::LoopbackHttpServer::Mode;
using testing_support::waitUntil;

// The picture is created cleared and then filled whole, so size and colour are enough to tell
// which file a component ended up showing.
juce::MemoryBlock pngOf (int width, int height, juce::Colour colour)
{
    juce::Image picture (juce::Image::ARGB, width, height, true);
    picture.clear (picture.getBounds(), colour);
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (picture, out);
    return out.getMemoryBlock();
}

juce::MemoryBlock textOf (const juce::String& text)
{
    // The byte count leaves out the terminating zero, so the server sends exactly the text.
    return {text.toRawUTF8(), text.getNumBytesAsUTF8()};
}

/** A server with pictures under names unique to each test (the image cache is process-wide). */
struct ImageServer
{
    explicit ImageServer (const juce::String& namePrefix) : prefix (namePrefix)
    {
        server.addFile (prefix + "red.png", pngOf (40, 20, juce::Colours::red));
        server.addFile (prefix + "blue.png", pngOf (10, 30, juce::Colours::blue));
        server.addFile (prefix + "green.png", pngOf (16, 16, juce::Colours::green));
        server.addFile (prefix + "bytes.png", textOf ("this is no picture"));
        server.addFile (prefix + "logo.svg",
                        textOf ("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30\" height=\"20\">"
                                "<rect width=\"30\" height=\"20\" fill=\"#ff0000\"/></svg>"));
        // A well-formed drawing whose name differs from logo.svg in the case of its extension; the
        // failure test expects it to show nothing.
        server.addFile (prefix + "logo.SVG",
                        textOf ("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30\" height=\"20\"/>"));
        server.addFile (prefix + "huge.svg",
                        textOf ("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"9000\" height=\"20\"/>"));
    }

    juce::URL url (const juce::String& name) const { return juce::URL (server.url (prefix + name)); }

    testing_support::LoopbackHttpServer server;
    juce::String prefix;
};

core::Ref<vice::ImageURLComponent> makeComponent()
{
    return core::Ref<vice::ImageURLComponent> (new vice::ImageURLComponent ("art"));
}

bool settled (vice::ImageURLComponent& c)
{
    // Passes for a failed download as well as for a successful one, so callers still have to check
    // the picture.
    return waitUntil ([&] { return !c.isWaiting(); });
}

// Expects a load to end with no picture and with nothing stored under the address's cache key, so
// that a later attempt is not answered by a remembered failure.
void expectNothingShownOrCached (const ImageServer& s, const juce::String& name)
{
    SCOPED_TRACE (name);
    auto c = makeComponent();
    c->setURL (s.url (name));
    ASSERT_TRUE (settled (*c));
    EXPECT_TRUE (c->getCurrentImage().isNull());
    EXPECT_FALSE (
        juce::ImageCache::getFromHashCode (vice::ImageURLComponent::cacheKeyFor (s.url (name))).isValid());
}

TEST (ImageURLComponent, DownloadsAPictureCachesItAndShowsItFromTheCacheAfterwards)
{
    ImageServer s ("a-");
    auto first = makeComponent();
    first->setURL (s.url ("red.png?artwork=1"));
    EXPECT_TRUE (first->isWaiting());
    ASSERT_TRUE (settled (*first));
    ASSERT_TRUE (first->getCurrentImage().isValid());
    EXPECT_EQ (first->getImage().getWidth(), 40);
    EXPECT_FLOAT_EQ (first->getImageAspectRatio(), 2.0f);

    // Cached under the hash of the whole text, query included.
    EXPECT_TRUE (juce::ImageCache::getFromHashCode (s.url ("red.png?artwork=1").toString (true).hashCode64())
                     .isValid());
    EXPECT_FALSE (
        juce::ImageCache::getFromHashCode (s.url ("red.png").toString (true).hashCode64()).isValid());

    // The count is taken before the second component exists and compared after the messages are
    // drained, so a request started late would show up too.
    const auto requests = s.server.getRequestCount();
    auto second = makeComponent();
    second->setURL (s.url ("red.png?artwork=1"));
    EXPECT_FALSE (second->isWaiting());
    EXPECT_EQ (second->getImage().getWidth(), 40);
    testing_support::drainMessages();
    EXPECT_EQ (s.server.getRequestCount(), requests);
}

TEST (ImageURLComponent, TheSameAddressAgainDoesNothingWhateverTheHeaders)
{
    ImageServer s ("b-");
    auto c = makeComponent();
    // This file is not a picture and never enters the cache, so an unchanged request count proves
    // that the repeated address was ignored, not that the cache answered it.
    c->setURL (s.url ("bytes.png"), "X-One: 1");
    ASSERT_TRUE (settled (*c));
    const auto requests = s.server.getRequestCount();
    c->setURL (s.url ("bytes.png"), "X-Two: 2");
    EXPECT_FALSE (c->isWaiting());
    testing_support::drainMessages();
    EXPECT_EQ (s.server.getRequestCount(), requests);
    // The last request the server saw still carries the first header, so the second call sent
    // nothing.
    EXPECT_EQ (s.server.getRequests().back().headers.getValue ("X-One", {}), "1");
}

TEST (ImageURLComponent, FailuresShowNothingAndAreNotCached)
{
    ImageServer s ("c-");

    for (const juce::String name : {"bytes.png", "missing.png", "logo.SVG", "huge.svg"})
        expectNothingShownOrCached (s, name);

    // Oversized bodies are not read into a picture.
    juce::MemoryBlock big (static_cast<size_t> (vice::ImageURLComponent::kMaxBodyBytes) + 10, true);
    // Ten bytes over the limit. The name is written out with its prefix because url() adds the
    // same prefix when the component asks for it.
    s.server.addFile ("c-big.png", big);
    auto c = makeComponent();
    c->setURL (s.url ("big.png"));
    ASSERT_TRUE (settled (*c));
    EXPECT_TRUE (c->getCurrentImage().isNull());
}

TEST (ImageURLComponent, ErrorPagesHostileDrawingsAndOversizedBitmapsShowNothing)
{
    ImageServer s ("h-");
    // A picture as the body of an error page is still an error page.
    s.server.addFile ("h-error.png", pngOf (12, 12, juce::Colours::red));
    // The body is a perfectly good picture, so the status alone has to make the load fail.
    s.server.setStatusFor ("h-error.png", "404 Not Found");
    s.server.addFile ("h-wide.png", pngOf (9000, 1, juce::Colours::red));
    s.server.addFile ("h-deep.svg", textOf ("<svg xmlns=\"http://www.w3.org/2000/svg\">" +
                                            juce::String::repeatedString ("<g>", 200000)));
    s.server.addFile ("h-entity.svg", textOf ("<!DOCTYPE r [<!ENTITY a \"&xa;\">]><svg>&a;</svg>"));

    for (const juce::String name : {"error.png", "wide.png", "deep.svg", "entity.svg"})
        expectNothingShownOrCached (s, name);
}

TEST (ImageURLComponent, ABitmapsSizeIsReadFromItsHeader)
{
    juce::MemoryOutputStream jpeg;
    juce::Image picture (juce::Image::RGB, 33, 17, true);
    juce::JPEGImageFormat().writeImageToStream (picture, jpeg);
    const auto png = pngOf (40, 20, juce::Colours::red);
    // Just the start of a GIF, enough for its size. GIF stores the low byte first, so 0x10, 0x01
    // is 0x0110 = 272 wide and 0x20, 0x00 is 32 high.
    const juce::uint8 gif[] = {'G', 'I', 'F', '8', '9', 'a', 0x10, 0x01, 0x20, 0x00, 0, 0, 0};

    using Size = std::optional<std::pair<juce::int64, juce::int64>>;
    struct Case
    {
        const char* name;
        const void* data;
        size_t size;
        Size expected;
    };

    // In a PNG the width fills bytes 16 to 19 and the height bytes 20 to 23, so the cut at 20
    // bytes keeps the width and loses the height. Half a size must count as none.
    const Case cases[] = {
        {"png", png.getData(), png.getSize(), Size ({40, 20})},
        {"jpeg", jpeg.getData(), jpeg.getDataSize(), Size ({33, 17})},
        {"gif", gif, sizeof (gif), Size ({272, 32})},
        {"png cut short", png.getData(), 20, std::nullopt},
        {"jpeg cut short", jpeg.getData(), 40, std::nullopt},
        {"no picture", "this is no picture", 18, std::nullopt},
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (vice::ImageURLComponent::pictureSizeFromHeader (c.data, c.size), c.expected);
    }

    // 4096 by 4096 is about 16.8 million pixels and passes, while 9000 by 1 has far fewer and
    // fails, so the pixel count alone does not decide. An empty side or an unknown size is refused
    // as well.
    EXPECT_TRUE (vice::ImageURLComponent::isDecodablePictureSize (Size ({4096, 4096})));
    EXPECT_FALSE (vice::ImageURLComponent::isDecodablePictureSize (Size ({9000, 1})));
    EXPECT_FALSE (vice::ImageURLComponent::isDecodablePictureSize (Size ({8000, 8000})));
    EXPECT_FALSE (vice::ImageURLComponent::isDecodablePictureSize (Size ({0, 10})));
    EXPECT_FALSE (vice::ImageURLComponent::isDecodablePictureSize (std::nullopt));
}

TEST (ImageURLComponent, AnSvgIsDrawnAtTheDisplayScale)
{
    ImageServer s ("d-");
    auto c = makeComponent();
    c->setURL (s.url ("logo.svg"));
    ASSERT_TRUE (settled (*c));
    const auto picture = c->getCurrentImage();
    ASSERT_TRUE (picture.isValid());
    EXPECT_EQ (picture.getWidth(), 30); // no window, so a scale of 1
    EXPECT_EQ (picture.getHeight(), 20);
    // The middle pixel shows that the red rectangle was really drawn, not just that an image of
    // the right size was made.
    EXPECT_EQ (picture.getPixelAt (15, 10).getRed(), 255);
}

TEST (ImageURLComponent, OnlyTheLastOfSeveralAddressesSetDuringADownloadIsShown)
{
    ImageServer s ("e-");
    s.server.setMode (Mode::stallBody, 10);
    auto c = makeComponent();
    c->setURL (s.url ("red.png"));
    // Waits without running messages, so nothing is delivered to the component between the stall
    // and the next two setURL calls.
    ASSERT_TRUE (testing_support::waitUntilWithoutMessageLoop ([&] { return s.server.isStalling(); }));
    c->setURL (s.url ("blue.png"));
    c->setURL (s.url ("green.png"));
    // Back to normal before the stalled body is let go, so that the request that follows for the
    // green picture is served in full.
    s.server.setMode (Mode::normal);
    s.server.releaseStall();

    ASSERT_TRUE (settled (*c));
    // The three pictures are 40, 10 and 16 wide, so 16 can only be the green one.
    EXPECT_EQ (c->getImage().getWidth(), 16);
    for (const auto& request : s.server.getRequests())
        EXPECT_FALSE (request.path.contains ("blue")) << "an address replaced during the download is skipped";
}

TEST (ImageURLComponent, EmptyAndNonWebAddressesShowNothingWithoutTheNetwork)
{
    ImageServer s ("f-");
    testing_support::TempDirectory dir;
    const auto local = dir.file ("local.png");
    local.replaceWithData (pngOf (5, 5, juce::Colours::white).getData(),
                           pngOf (5, 5, juce::Colours::white).getSize());

    for (const auto& address : {juce::URL(), juce::URL (local), juce::URL ("ftp://127.0.0.1/x.png")})
    {
        auto c = makeComponent();
        // Each round first shows a picture, so a null image afterwards means the address cleared
        // it, not that nothing had ever been loaded.
        c->setURL (s.url ("green.png"));
        ASSERT_TRUE (settled (*c));
        c->setURL (address);
        ASSERT_TRUE (settled (*c));
        EXPECT_TRUE (c->getCurrentImage().isNull());
    }
    EXPECT_EQ (s.server.getRequestCount(), 1); // green.png once, then from the cache
}

TEST (ImageURLComponent, DestroyingItDuringAStalledDownloadReturnsAtOnce)
{
    ImageServer s ("g-");
    s.server.setMode (Mode::stallBody, 10);
    auto c = makeComponent();
    c->setURL (s.url ("red.png"));
    ASSERT_TRUE (testing_support::waitUntilWithoutMessageLoop ([&] { return s.server.isStalling(); }));
    // Drops the one reference to the component, so its destructor runs here, while the body is
    // still held back.
    c = nullptr;
    EXPECT_TRUE (s.server.isStalling())
        << "the server still holds the body back: the thread did not wait for it";
    s.server.releaseStall();
}

} // namespace image_url_test
