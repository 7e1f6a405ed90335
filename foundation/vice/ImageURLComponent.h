#pragma once

#include "foundation/core/RefCounted.h"
#include "foundation/vice/CancellableWebConnection.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>
#include <utility>

namespace vice
{

/** Shows a picture that lives on a web server: at once when it is in the process-wide image cache, else
    with a spinning wait animation while its own thread downloads and decodes it (raster formats, or SVG
    drawn at the display's scale) and puts it into the cache. Only "http" and "https" addresses are
    fetched. Shared through core::Ref. */
class ImageURLComponent : public core::RefCounted,
                          public juce::ImageComponent,
                          private juce::Thread,
                          private juce::AsyncUpdater,
                          private juce::Timer
{
public:
    /** Largest picture body read, in bytes: a larger one gives no picture. */
    static constexpr juce::int64 kMaxBodyBytes = 32 * 1024 * 1024;

    /** Largest side of a drawn SVG picture, in pixels: a larger one gives no picture. */
    static constexpr int kMaxSvgSide = 8192;

    /** Largest side of a downloaded bitmap, in pixels, and its largest area: a larger one is not decoded. */
    static constexpr juce::int64 kMaxPictureSide = 8192;
    static constexpr juce::int64 kMaxPicturePixels = 4096 * 4096;

    /** Width and height of a PNG, GIF or JPEG read from its header, without decoding it; nothing for
        another format or a header cut short. Any thread. */
    static std::optional<std::pair<juce::int64, juce::int64>> pictureSizeFromHeader (const void* data,
                                                                                     size_t size);

    /** Whether a picture of the size from its header may be decoded: known, not empty, within the limits.
        Any thread. */
    static bool isDecodablePictureSize (const std::optional<std::pair<juce::int64, juce::int64>>& size);

    /** How a picture download ended: no answer came; an answer came that holds no picture body (not 200,
        over kMaxBodyBytes, cut short, or stopped); or the whole body was read. */
    enum class Download
    {
        notAnswered,
        noBody,
        body
    };

    /** Downloads the whole body of the picture at an "http" or "https" address over the connection (closed
        afterwards) into `body`, the stop test asked between pieces. The calling thread. */
    static Download downloadBody (CancellableWebConnection& connection, const juce::URL& address,
                                  const juce::String& headers, const std::function<bool()>& shouldStop,
                                  juce::MemoryBlock& body);

    /** The raster picture of a body (PNG, GIF or JPEG) whose header gives a decodable size; null otherwise.
        Any thread. */
    static juce::Image decodeBitmap (const juce::MemoryBlock& body);

    /** A component showing nothing. Message thread. */
    explicit ImageURLComponent (const juce::String& name = {});

    /** Stops the download (a connection under way is cancelled) and waits for the thread. Message thread. */
    ~ImageURLComponent() override;

    /** Shows the picture of the address: from the cache at once, else downloads it. The same address
        again does nothing, whatever the headers. Message thread. */
    void setURL (const juce::URL& url, const juce::String& extraHeaders = {});

    /** Width over height of the picture; 0 without one. Message thread. */
    float getImageAspectRatio() const;

    /** The picture shown (null when none). Message thread. */
    juce::Image getCurrentImage() const;

    /** True while the wait animation runs. Message thread. */
    bool isWaiting() const { return isTimerRunning(); }

    /** The cache key of an address: the 64-bit hash of its whole text. Any thread. */
    static juce::int64 cacheKeyFor (const juce::URL& url);

    /** The image component's painting. Message thread. */
    void paint (juce::Graphics& g) override;

    /** The wait animation while loading. Message thread. */
    void paintOverChildren (juce::Graphics& g) override;

private:
    void run() override;
    void timerCallback() override;
    void handleAsyncUpdate() override;

    juce::Image fetch (const juce::URL& address, const juce::String& headers);
    void startDownloadThread();

    juce::CriticalSection lock; // url, extraHeaders, image and busy
    juce::URL url;
    juce::String extraHeaders;
    juce::Image image;
    bool busy = false; // the thread has not yet taken its last look at url
    double displayScale = 1.0;
    CancellableWebConnection connection;

    JUCE_DECLARE_NON_COPYABLE (ImageURLComponent)
};

} // namespace vice
