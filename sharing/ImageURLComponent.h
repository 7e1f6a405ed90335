#pragma once

#include "foundation/core/Ref.h"
#include "foundation/core/RefCounted.h"
#include "foundation/vice/CancellableWebConnection.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace remote_media
{

/** The sharing dialogs' web picture: downloads the picture of its address on its own thread, showing a
    spinning wait animation on white meanwhile, then shows it (an empty picture when the bytes are no
    picture). An address that gives no answer keeps the animation running. A new address during a download
    is fetched once the download ends. Shared through core::Ref. Message thread unless said otherwise. */
class ImageURLComponent : public core::RefCounted,
                          public juce::ImageComponent,
                          private juce::Thread,
                          private juce::AsyncUpdater,
                          private juce::Timer
{
public:
    /** Milliseconds between frames of the wait animation. */
    static constexpr int kAnimationIntervalMs = 50;

    explicit ImageURLComponent (const juce::String& name = {});
    /** Stops the download, waiting for the thread up to 10 s. */
    ~ImageURLComponent() override;

    /** Shows the picture of the address, sending the extra headers with its request. An empty address does
        nothing else; otherwise a download starts unless one runs, which fetches the newest address when it
        ends. */
    void setURL (const juce::URL& url, const juce::String& extraHeaders);

    /** True while the wait animation runs. */
    bool isWaiting() const { return isTimerRunning(); }
    /** True while a download runs. Any thread. */
    bool isDownloading() const { return isThreadRunning(); }

    void paint (juce::Graphics& g) override;

private:
    void run() override;
    void timerCallback() override;
    void handleAsyncUpdate() override;

    juce::CriticalSection lock; // url, extraHeaders, downloadedImage and busy
    juce::URL url;
    juce::String extraHeaders;
    juce::Image downloadedImage;
    bool busy = false; // the thread has not yet taken its last look at url
    vice::CancellableWebConnection connection;

    JUCE_DECLARE_NON_COPYABLE (ImageURLComponent)
};

/** Replaces the picture by its centred square, of the smaller of its sides. */
void cropToSquare (juce::Image& image);

/** Paints an image URL component it shares, at its own bounds, repainting while the download runs. */
class ImageURLComponentDecorator : public juce::Component, private juce::Timer
{
public:
    explicit ImageURLComponentDecorator (core::Ref<ImageURLComponent> target);
    ~ImageURLComponentDecorator() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Gives the target the address, without extra headers. */
    void setURL (const juce::URL& url);

private:
    void timerCallback() override { repaint(); }

    core::Ref<ImageURLComponent> target;
};

} // namespace remote_media
