#include "sharing/ImageURLComponent.h"

#include "foundation/vice/ImageURLComponent.h"

namespace remote_media
{

ImageURLComponent::ImageURLComponent (const juce::String& name)
    : juce::ImageComponent (name), juce::Thread ("ImageURLComponent")
{
}

ImageURLComponent::~ImageURLComponent()
{
    signalThreadShouldExit();
    connection.cancel();
    stopThread (10000);
    stopTimer();
    cancelPendingUpdate();
}

void ImageURLComponent::setURL (const juce::URL& newUrl, const juce::String& headers)
{
    {
        const juce::ScopedLock sl (lock);
        url = newUrl;
        extraHeaders = headers;

        if (newUrl.toString (true).isEmpty())
            return;

        // A download under way fetches the newest address when it ends.
        if (busy)
            return;

        busy = true;
    }

    // A thread that has taken its last look is on its way out: let it leave, then start again.
    waitForThreadToExit (10000);
    startTimer (kAnimationIntervalMs);
    startThread();
}

void ImageURLComponent::run()
{
    for (;;)
    {
        juce::URL copy;
        juce::String headers;
        {
            const juce::ScopedLock sl (lock);
            copy = url;
            headers = extraHeaders;
        }

        juce::MemoryBlock body;
        const auto outcome = vice::ImageURLComponent::downloadBody (
            connection, copy, headers, [this] { return threadShouldExit(); }, body);

        // The end of the thread's work and setURL agree under the lock: an address set now is either seen
        // here or starts the thread again.
        const juce::ScopedLock sl (lock);

        if (threadShouldExit())
        {
            busy = false;
            return;
        }

        if (copy != url && !url.toString (true).isEmpty())
            continue;

        busy = false;

        // The address was cleared meanwhile: no picture.
        if (copy != url)
        {
            downloadedImage = {};
            triggerAsyncUpdate();
            return;
        }

        // Without an answer nothing changes: the wait animation goes on.
        if (outcome != vice::ImageURLComponent::Download::notAnswered)
        {
            downloadedImage = vice::ImageURLComponent::decodeBitmap (body);
            triggerAsyncUpdate();
        }

        return;
    }
}

void ImageURLComponent::handleAsyncUpdate()
{
    stopTimer();
    const juce::ScopedLock sl (lock);
    setImage (downloadedImage);
}

void ImageURLComponent::timerCallback()
{
    repaint();
}

void ImageURLComponent::paint (juce::Graphics& g)
{
    if (isTimerRunning() && getImage().isNull())
    {
        g.fillAll (juce::Colours::white);
        getLookAndFeel().drawSpinningWaitAnimation (g, findColour (juce::TextEditor::textColourId), 0, 0,
                                                    getWidth(), getHeight());
        return;
    }

    juce::ImageComponent::paint (g);
}

void cropToSquare (juce::Image& image)
{
    if (!image.isValid())
        return;

    const int side = juce::jmin (image.getWidth(), image.getHeight());
    juce::Image square (juce::Image::ARGB, side, side, false);
    {
        juce::Graphics g (square);
        g.drawImage (image, 0, 0, side, side, image.getWidth() / 2 - side / 2,
                     image.getHeight() / 2 - side / 2, side, side);
    }
    image = square;
}

ImageURLComponentDecorator::ImageURLComponentDecorator (core::Ref<ImageURLComponent> shown)
    : target (std::move (shown))
{
}

ImageURLComponentDecorator::~ImageURLComponentDecorator()
{
    stopTimer();
}

void ImageURLComponentDecorator::paint (juce::Graphics& g)
{
    if (target != nullptr)
        target->paintEntireComponent (g, false);
}

void ImageURLComponentDecorator::resized()
{
    if (target != nullptr)
        target->setBounds (getBounds());
}

void ImageURLComponentDecorator::setURL (const juce::URL& address)
{
    if (target != nullptr)
        target->setURL (address, {});

    startTimer (ImageURLComponent::kAnimationIntervalMs);
}

} // namespace remote_media
