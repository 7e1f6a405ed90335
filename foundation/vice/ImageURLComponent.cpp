/*
 * Downloads a picture on a worker thread and hands it to the message thread for display, keeping
 * finished pictures in JUCE's image cache. setURL stores the address and either shows the cached
 * picture or starts run, which calls fetch; that passes the body from downloadBody to the raster
 * or the SVG path. Address, headers, picture and busy flag are shared under one lock, while the
 * download itself runs without it. Results reach the screen through handleAsyncUpdate, and a
 * running timer stands for the loading state.
 */
#include "foundation/vice/ImageURLComponent.h"

#include "foundation/vice/GuardedXmlParser.h"

#include <cmath>
#include <cstring>

namespace vice
{

namespace
{
    constexpr int kConnectionTimeoutMs = 5000;
    constexpr int kRedirects = 5;
    constexpr int kAnimationIntervalMs = 50;

    bool isFetchableImageAddress (const juce::URL& address)
    {
        const auto text = address.toString (false);
        return text.startsWithIgnoreCase ("http://") || text.startsWithIgnoreCase ("https://");
    }

    int bigEndian16 (const juce::uint8* p) noexcept
    {
        return (p[0] << 8) | p[1];
    }
    int littleEndian16 (const juce::uint8* p) noexcept
    {
        return p[0] | (p[1] << 8);
    }

    juce::int64 bigEndian32 (const juce::uint8* p) noexcept
    {
        // The first byte is widened before its shift, so a value of 0x80000000 or more stays
        // positive instead of landing in an int's sign bit.
        return (static_cast<juce::int64> (p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
    }

    // The dimensions of a JPEG from its first frame header.
    std::optional<std::pair<juce::int64, juce::int64>> jpegSize (const juce::uint8* p, size_t size)
    {
        // Offset 2 skips the start marker. Each pass needs four bytes: two for a marker and two
        // for a segment length.
        for (size_t at = 2; at + 4 <= size;)
        {
            if (p[at] != 0xff)
                return std::nullopt;

            const auto marker = p[at + 1];

            if (marker == 0xff) // fill byte
            {
                ++at;
                continue;
            }

            // These markers stand alone without a length field, so only their own two bytes are
            // skipped.
            if (marker == 0xd8 || marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7))
            {
                at += 2;
                continue;
            }

            const auto length = static_cast<size_t> (bigEndian16 (p + at + 2));
            // 0xc4, 0xc8 and 0xcc lie within the range of the frame markers but start no frame, so
            // they are stepped over like other segments.
            const bool isFrame =
                marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;

            if (isFrame)
            {
                // Height sits at offsets 5 and 6 and width at 7 and 8, hence nine bytes. A length
                // of 7 just covers the length field, the precision byte and both sides.
                if (at + 9 > size || length < 7)
                    return std::nullopt;

                return std::pair<juce::int64, juce::int64> (bigEndian16 (p + at + 7),
                                                            bigEndian16 (p + at + 5));
            }

            if (length < 2)
                return std::nullopt;

            // The length counts its own two bytes but not the marker's: a segment at 2 with length
            // 16 leads to 2 + 2 + 16 = 20.
            at += 2 + length;
        }

        return std::nullopt;
    }
} // namespace

std::optional<std::pair<juce::int64, juce::int64>> ImageURLComponent::pictureSizeFromHeader (const void* data,
                                                                                             size_t size)
{
    const auto* p = static_cast<const juce::uint8*> (data);

    // The IHDR chunk comes first in a PNG, with the width at 16 and the height at 20, so 24 bytes
    // are enough.
    if (size >= 24 && std::memcmp (p, "\x89PNG\r\n\x1a\n", 8) == 0 && std::memcmp (p + 12, "IHDR", 4) == 0)
        return std::pair<juce::int64, juce::int64> (bigEndian32 (p + 16), bigEndian32 (p + 20));

    if (size >= 10 && (std::memcmp (p, "GIF87a", 6) == 0 || std::memcmp (p, "GIF89a", 6) == 0))
        return std::pair<juce::int64, juce::int64> (littleEndian16 (p + 6), littleEndian16 (p + 8));

    if (size >= 4 && p[0] == 0xff && p[1] == 0xd8)
        return jpegSize (p, size);

    return std::nullopt;
}

bool ImageURLComponent::isDecodablePictureSize (
    const std::optional<std::pair<juce::int64, juce::int64>>& size)
{
    if (!size.has_value())
        return false;

    const auto [width, height] = *size;
    // The sides are tested before the area, so the product is at most 8192 x 8192 and cannot
    // overflow. 8192 x 2048 just meets the area limit; 8192 x 2049 exceeds it.
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
           width * height <= kMaxPicturePixels;
}

ImageURLComponent::ImageURLComponent (const juce::String& name)
    : juce::ImageComponent (name), juce::Thread ("ImageURLComponent")
{
    // JUCE has no global peer: the first window's display stands in for it.
    if (auto* peer = juce::ComponentPeer::getPeer (0))
        if (auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (peer->getBounds()))
            displayScale = display->scale;
}

ImageURLComponent::~ImageURLComponent()
{
    // The exit signal comes before the cancel, so a read that is broken off finds the stop test
    // already true. The timer and the pending update go last, because the thread can trigger an
    // update until it ends.
    signalThreadShouldExit();
    connection.cancel();
    stopThread (10000);
    stopTimer();
    cancelPendingUpdate();
}

juce::int64 ImageURLComponent::cacheKeyFor (const juce::URL& address)
{
    // The query parameters are part of the text, so two addresses that differ only there get
    // separate cache entries.
    return address.toString (true).hashCode64();
}

void ImageURLComponent::setURL (const juce::URL& newUrl, const juce::String& headers)
{
    {
        const juce::ScopedLock sl (lock);

        if (newUrl == url)
            return;
    }

    stopTimer();
    const auto cached = juce::ImageCache::getFromHashCode (cacheKeyFor (newUrl));

    {
        const juce::ScopedLock sl (lock);
        // Address and picture change under one lock, so the thread never copies a new address with
        // the old headers.
        url = newUrl;
        extraHeaders = headers;
        image = cached;
    }

    setImage (cached);

    if (cached.isNull())
    {
        // The timer is started first, but its callback also runs on the message thread and so
        // cannot see the thread as not yet started.
        startTimer (kAnimationIntervalMs);
        startDownloadThread();
    }

    repaint();
}

void ImageURLComponent::startDownloadThread()
{
    {
        // A thread that has not taken its last look at the address yet will serve the new one.
        const juce::ScopedLock sl (lock);

        // While busy is set, run still has its comparison with url ahead of it and will loop for
        // the new address, so no second start is needed.
        if (busy)
            return;

        busy = true;
    }

    // One that has taken it is on its way out: let it leave, then start again.
    waitForThreadToExit (10000);
    startThread();
}

float ImageURLComponent::getImageAspectRatio() const
{
    const juce::ScopedLock sl (lock);
    return image.getHeight() == 0
               ? 0.0f
               : static_cast<float> (image.getWidth()) / static_cast<float> (image.getHeight());
}

juce::Image ImageURLComponent::getCurrentImage() const
{
    const juce::ScopedLock sl (lock);
    return image;
}

void ImageURLComponent::paint (juce::Graphics& g)
{
    juce::ImageComponent::paint (g);
}

void ImageURLComponent::paintOverChildren (juce::Graphics& g)
{
    // The timer doubles as the loading flag, so the animation disappears with the first repaint
    // after it stops.
    if (isTimerRunning())
        getLookAndFeel().drawSpinningWaitAnimation (g, findColour (juce::Label::textColourId), 0, 0,
                                                    getWidth(), getHeight());
}

void ImageURLComponent::timerCallback()
{
    // The thread's last update can arrive while the thread still counts as running; this tick then
    // ends the animation. The repaint below also wipes its final frame.
    if (!isThreadRunning())
        stopTimer();

    repaint();
}

void ImageURLComponent::handleAsyncUpdate()
{
    if (!isThreadRunning())
        stopTimer();

    // Several triggers may merge into one call, so the picture is read now rather than passed
    // along, and the latest one is shown.
    setImage (getCurrentImage());
    repaint();
}

ImageURLComponent::Download ImageURLComponent::downloadBody (CancellableWebConnection& connection,
                                                             const juce::URL& address,
                                                             const juce::String& headers,
                                                             const std::function<bool()>& shouldStop,
                                                             juce::MemoryBlock& body)
{
    body.reset();

    // A connection without a status line got no answer at all.
    if (!isFetchableImageAddress (address) ||
        !connection.open (address, 0, kConnectionTimeoutMs, kRedirects, headers) ||
        connection->getStatusCode() == 0)
    {
        connection.close();
        return Download::notAnswered;
    }

    bool readWhole = false;

    // A body announced as too large is not read at all, nor one of an answer other than 200: an error
    // page is no picture, whatever it holds.
    if (!shouldStop() && connection->getStatusCode() == 200 && connection->getTotalLength() <= kMaxBodyBytes)
    {
        char piece[32768];

        // An unannounced length passes the test above as a negative number, so the size is checked
        // again while reading. The body may overshoot the limit by one piece, which the test after
        // the loop catches.
        while (!shouldStop() && static_cast<juce::int64> (body.getSize()) <= kMaxBodyBytes)
        {
            const int got = connection->read (piece, sizeof (piece));

            if (got <= 0)
            {
                // A body cut short is no picture: the decoders are never given a truncated one.
                const auto announced = connection->getTotalLength();
                // With 1000 bytes announced and 900 received the body is rejected; without an
                // announced length, a clean end of the stream is enough.
                readWhole = connection->isExhausted() && !connection->isError() &&
                            (announced < 0 || announced == static_cast<juce::int64> (body.getSize()));
                break;
            }

            body.append (piece, static_cast<size_t> (got));
        }
    }

    connection.close();

    // A stop request leaves readWhole false, so a partial body is dropped here too.
    if (!readWhole || static_cast<juce::int64> (body.getSize()) > kMaxBodyBytes)
    {
        body.reset();
        return Download::noBody;
    }

    return Download::body;
}

juce::Image ImageURLComponent::decodeBitmap (const juce::MemoryBlock& body)
{
    // A bitmap's size is read from its header before anything is decoded or allocated for it.
    return isDecodablePictureSize (pictureSizeFromHeader (body.getData(), body.getSize()))
               ? juce::ImageFileFormat::loadFrom (body.getData(), body.getSize())
               : juce::Image();
}

juce::Image ImageURLComponent::fetch (const juce::URL& address, const juce::String& headers)
{
    juce::MemoryBlock body;

    if (downloadBody (
            connection, address, headers, [this] { return threadShouldExit(); }, body) != Download::body)
        return {};

    // The query is left out of the text, so a path ending in "svg" is recognised even when
    // parameters follow it.
    if (!address.toString (false).endsWith ("svg"))
        return decodeBitmap (body);

    auto xml = GuardedXmlParser::parse (body.toString());
    auto drawable = xml != nullptr ? juce::Drawable::createFromSVG (*xml) : nullptr;

    if (drawable == nullptr)
        return getCurrentImage(); // an SVG that cannot be parsed leaves the picture as it was

    // The drawing is made in physical pixels: a width of 100 at scale 1.5 gives 150. displayScale
    // is set only in the constructor, so the thread reads it without the lock.
    const auto width = static_cast<int> (std::lround (drawable->getWidth() * displayScale));
    const auto height = static_cast<int> (std::lround (drawable->getHeight() * displayScale));

    if (width <= 0 || height <= 0 || width > kMaxSvgSide || height > kMaxSvgSide)
        return {};

    // A software image keeps its pixels in plain memory, which lets this thread draw into it away
    // from the message thread.
    juce::Image drawn (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    juce::Graphics g (drawn);
    drawable->drawWithin (g, {0.0f, 0.0f, static_cast<float> (width), static_cast<float> (height)},
                          juce::RectanglePlacement::centred, 1.0f);
    return drawn;
}

void ImageURLComponent::run()
{
    for (;;)
    {
        juce::URL copy;
        juce::String headers;

        {
            const juce::ScopedLock sl (lock);
            // Copies are taken so that the slow fetch runs without the lock and setURL is not held
            // up by it.
            copy = url;
            headers = extraHeaders;
        }

        const auto got = copy.toString (true).isEmpty() ? juce::Image() : fetch (copy, headers);

        {
            const juce::ScopedLock sl (lock);
            image = got;
        }

        // A null result is not cached, so that address is downloaded anew when it is set again
        // after another.
        if (got.isValid())
            juce::ImageCache::addImageToCache (got, cacheKeyFor (copy));

        triggerAsyncUpdate();

        // The last look at the address and the end of the thread's work agree under the lock with
        // setURL, so an address set now is either seen here or starts the thread again.
        const juce::ScopedLock sl (lock);

        // If the address changed during the fetch, busy stays set and the loop serves the new one.
        if (threadShouldExit() || copy == url)
        {
            busy = false;
            break;
        }
    }

    triggerAsyncUpdate();
}

} // namespace vice
