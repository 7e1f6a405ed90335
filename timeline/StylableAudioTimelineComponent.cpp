/*
 * Draws an audio waveform from a cached image and a play cursor over it, rebuilding the image only
 * when a paint finds it stale. Changes to the style, direction, size or reader set imageDirty, and
 * the next paint renders through the virtual renderImage or renderAlternateImage. Timer 0 is a
 * single delayed refresh, while timer 1 repeats as long as the cursor moves. A reader left in
 * pendingReader becomes current in handleAsyncUpdate, which hands the thumbnail a view of it.
 * Refreshes also go to the parent node and the listeners, and a listener may delete the widget
 * while it is being told.
 */
#include "timeline/StylableAudioTimelineComponent.h"

#include "timeline/ContentChangedReceiver.h"

#include <cmath>
#include <limits>

namespace maquillage
{

namespace
{
    constexpr int kRefreshPeriodMs = 33;
}

StylableAudioTimelineComponent::StylableAudioTimelineComponent()
{
    // JUCE no longer clips paint to the widget's bounds, so whatever paint draws has to stay
    // inside them by itself.
    setPaintingIsUnclipped (true);
}

StylableAudioTimelineComponent::~StylableAudioTimelineComponent()
{
    // An update still queued must not reach a widget that is going away. The loop covers the three
    // timer ids that timerCallback handles.
    cancelPendingUpdate();
    for (int id = 0; id < 3; ++id)
        stopTimer (id);
}

juce::AudioThumbnailCache& StylableAudioTimelineComponent::getThumbnailCache()
{
    if (thumbnailCache == nullptr)
        thumbnailCache = std::make_unique<juce::AudioThumbnailCache> (1);
    return *thumbnailCache;
}

void StylableAudioTimelineComponent::initialise (const TimelineStyle& style, const juce::XmlElement* element)
{
    // Parameters come first, so a colour set in the style wins over one that an override of
    // applyParameters stored.
    applyParameters (element);
    applyStyle (style, false);
}

void StylableAudioTimelineComponent::applyStyle (const TimelineStyle& style, bool)
{
    if (style.colour)
        waveformColour = *style.colour;

    if (style.backgroundColour)
        backgroundColour = *style.backgroundColour;

    imageDirty = true;
    notifyParentNode();
    requestRepaint();
}

void StylableAudioTimelineComponent::setSource (const juce::String& path, bool newOption1, bool newOption2,
                                                bool newAlternateRendering)
{
    if (path == sourcePath)
        return;

    // The fields are set before loadSource, which takes no arguments and leaves its overrides to
    // read them from here.
    sourcePath = path;
    option1 = newOption1;
    option2 = newOption2;
    alternateRendering = newAlternateRendering;
    loadSource();
}

void StylableAudioTimelineComponent::setReversed (bool shouldBeReversed)
{
    if (shouldBeReversed == reversed)
        return;

    reversed = shouldBeReversed;
    imageDirty = true;
    notifyParentNode();

    // False means that a listener deleted the widget, so no member, timers included, may be
    // touched after it.
    if (!notifyListeners (true))
        return;

    if (!isTimerRunning (0))
        startTimer (0, kRefreshPeriodMs);
}

void StylableAudioTimelineComponent::setPlayPosition (double position)
{
    // Only a practically equal position counts as unchanged. The first such call swaps the
    // repeating timer 1 for one last refresh by timer 0; later ones find timer 1 stopped and do
    // nothing.
    if (std::abs (position - playPosition) <= std::numeric_limits<double>::epsilon())
    {
        if (isTimerRunning (1))
        {
            stopTimer (1);
            startTimer (0, kRefreshPeriodMs);
        }
        return;
    }

    playPosition = position;

    // A running timer is left alone, because starting it again resets its countdown: calls every
    // 10 ms would keep pushing the 33 ms tick away.
    if (!isTimerRunning (1))
        startTimer (1, kRefreshPeriodMs);
}

juce::Image StylableAudioTimelineComponent::renderWaveform (juce::Rectangle<int>& area)
{
    // Reached when the margins use up the widget. At 200 by 12 the margin is 6, which leaves no
    // height, so the margin drops to 0 and the area becomes the full 200 by 12. The caller sees
    // the new area through the reference.
    if (area.getWidth() == 0 || area.getHeight() == 0)
    {
        drawMargin = 0.0f;
        area = {0, 0, juce::jmax (0, getWidth()), juce::jmax (0, getHeight())};

        if (area.isEmpty())
            return {};
    }

    return drawWaveform (area);
}

juce::Image StylableAudioTimelineComponent::renderWaveformImage (juce::Rectangle<int> area) const
{
    if (area.getWidth() <= 0 || area.getHeight() <= 0)
        return {};

    return drawWaveform (area);
}

juce::Image StylableAudioTimelineComponent::drawWaveform (juce::Rectangle<int> area) const
{
    // The image starts out transparent and is returned that way, still valid, when there is no
    // length or thumbnail.
    juce::Image image (juce::Image::ARGB, area.getWidth(), area.getHeight(), true);

    if (length > 0.0 && thumbnail != nullptr)
    {
        juce::Graphics g (image);
        g.setColour (waveformColour);

        // Flips around the vertical centre line: in an image 400 wide, x = 100 lands at 300.
        if (reversed)
            g.addTransform (juce::AffineTransform::scale (-1.0f, 1.0f, (float)area.getWidth() * 0.5f, 0.0f));

        thumbnail->drawChannel (g, area, 0.0, thumbnail->getTotalLength(), 0, 1.0f);
    }

    return image;
}

void StylableAudioTimelineComponent::drawMarker (juce::Graphics& g, juce::Colour colour, int width,
                                                 double position)
{
    // For a 200 by 100 widget with margin 6, the inner width is 188, so position 0.5 gives the
    // centre 94 + 6 = 100. A width of 3 then fills from 99 up to 102, and a width of 1 from 100 up
    // to 101.
    const auto m = (int)drawMargin;
    const auto innerWidth = juce::jmax (0, getWidth() - 2 * m);
    const auto innerHeight = juce::jmax (0, getHeight() - 2 * m);
    const auto centre = (float)juce::roundToInt (innerWidth * position) + drawMargin;
    const auto half = width / 2;
    const auto left = (int)(centre - (float)half);
    const auto right = (int)((double)centre + half + 1.0);

    g.setColour (colour);
    g.fillRect (juce::jmin (left, right), m, juce::jmax (0, right - left), innerHeight);
}

void StylableAudioTimelineComponent::regenerateImage()
{
    const juce::ScopedLock images (imageLock);

    if (alternateRendering)
        renderAlternateImage();
    else
        renderImage();
}

void StylableAudioTimelineComponent::paintPlayPosition (juce::Graphics& g)
{
    // Position 0 shows no cursor, while 1 still does.
    if (length > 0.0 && playPosition > 0.0 && playPosition <= 1.0)
        drawMarker (g, cursorColour, 1, playPosition);
}

void StylableAudioTimelineComponent::addListener (Listener* listener)
{
    listeners.addIfNotAlreadyThere (listener);
}

void StylableAudioTimelineComponent::removeListener (Listener* listener)
{
    listeners.removeFirstMatchingValue (listener);
}

void StylableAudioTimelineComponent::paint (juce::Graphics& g)
{
    if (imageDirty)
    {
        // Cleared before rendering, so that a render which marks the image stale again is honoured
        // by the next paint.
        imageDirty = false;
        regenerateImage();
    }

    g.fillAll (backgroundColour);

    if (length <= 0.0)
        return;

    // Read after the rebuild, which may have reset drawMargin to 0.
    const auto m = (int)drawMargin;
    const auto w = (int)((float)getWidth() - 2.0f * drawMargin);
    const auto h = (int)((float)getHeight() - 2.0f * drawMargin);

    if (cachedImage.isValid() && w > 0 && h > 0)
        g.drawImageWithin (cachedImage, m, m, w, h, juce::RectanglePlacement::centred, false);

    paintPlayPosition (g);
}

void StylableAudioTimelineComponent::resized()
{
    // The margin is 2.5 percent of the width plus one pixel, so 200 gives 6, and it serves the
    // height too. This also restores a drawMargin that renderWaveform had reset.
    imageMargin = drawMargin = (float)(getWidth() / 20.0 * 0.5 + 1.0);
    imageDirty = true;

    if (!isTimerRunning (0))
        startTimer (0, kRefreshPeriodMs);
}

void StylableAudioTimelineComponent::timerCallback (int timerId)
{
    switch (timerId)
    {
    case 0:
        stopTimer (0);
        timerCallback (1); // a one-shot refresh, through the subclass's handling of 1
        break;
    case 1:
    case 2:
        requestRepaint();
        notifyParentNode();
        // Comes last because a listener may delete the widget. Only id 2 reports a changed
        // waveform as well; id 1 reports just the position.
        notifyListeners (timerId == 2);
        break;
    default:
        break;
    }
}

void StylableAudioTimelineComponent::changeListenerCallback (juce::ChangeBroadcaster*)
{
    requestRepaint();
    notifyListeners (true, false);
}

void StylableAudioTimelineComponent::handleAsyncUpdate()
{
    // imageLock first, as every writer of the pending reader takes them: the release hook may take
    // imageLock too, and the image must not be rendered from a reader being swapped out.
    const juce::ScopedLock images (imageLock);
    const juce::ScopedLock readers (readerLock);

    // The old reader goes back while its slot still points to it. Emptying the pending slot
    // afterwards leaves the new reader in one slot only, so it is not given back twice.
    releaseReader (&currentReader);
    currentReader = pendingReader;
    pendingReader = nullptr;

    // The thumbnail deletes what it is given; it gets a view of the reader, never the reader itself.
    if (currentReader != nullptr && thumbnail != nullptr)
        thumbnail->setReader (
            new juce::AudioSubsectionReader (currentReader, 0, currentReader->lengthInSamples, false),
            thumbnailHash++);

    imageDirty = true;
    notifyListeners (true);
}

void StylableAudioTimelineComponent::applyParameters (const juce::XmlElement*) {}

void StylableAudioTimelineComponent::loadSource() {}

void StylableAudioTimelineComponent::releaseReader (juce::AudioFormatReader**) {}

void StylableAudioTimelineComponent::renderImage()
{
    // Uses imageMargin, which renderWaveform leaves alone, and not drawMargin. A 200 by 100 widget
    // gets an image of 376 by 176, which paint draws at half that size.
    const auto im = (int)imageMargin;
    juce::Rectangle<int> area (0, 0, 2 * juce::jmax (0, getWidth() - 2 * im),
                               2 * juce::jmax (0, getHeight() - 2 * im));
    cachedImage = renderWaveform (area);
}

void StylableAudioTimelineComponent::renderAlternateImage() {}

void StylableAudioTimelineComponent::notifyParentNode()
{
    // The cast also gives null for a widget without a parent.
    if (auto* node = dynamic_cast<ContentChangedReceiver*> (getParentComponent()))
        node->childContentChanged();
}

void StylableAudioTimelineComponent::requestRepaint()
{
    if (auto* node = dynamic_cast<ContentChangedReceiver*> (getParentComponent()))
        node->childRepaintRequested (*this);
    else
        repaint();
}

bool StylableAudioTimelineComponent::notifyListeners (bool waveform, bool position)
{
    const juce::Component::SafePointer<StylableAudioTimelineComponent> alive (this);

    // All waveform calls come before the first position call.
    for (const auto waveformPass : {true, false})
    {
        if (waveformPass ? !waveform : !position)
            continue;

        for (int i = listeners.size(); --i >= 0;)
        {
            // A listener may remove itself or others during its call, so the index is pulled back
            // into range. If the last of three removes itself and the second, the index 1 becomes
            // 0 and the first is still called.
            i = juce::jmin (i, listeners.size() - 1);
            if (i < 0)
                break;

            auto* listener = listeners.getUnchecked (i);

            if (waveformPass)
                listener->waveformChanged (this);
            else
                listener->playPositionChanged (this);

            // Checked before the loop touches the listeners again, as they are gone with the
            // widget.
            if (alive == nullptr)
                return false;
        }
    }

    return true;
}

} // namespace maquillage
