#pragma once

#include "timeline/TimelineStyle.h"

#include <juce_audio_utils/juce_audio_utils.h>

namespace maquillage
{

/** The skin widget "audioTimeline": the waveform of one audio source as a cached image with a play cursor
    over it. It is also the base of editors that bring their own thumbnail and readers: a subclass creates
    the thumbnail, loads readers for the source and hands them over (see setPendingReader's protocol in the
    class notes below), and draws its own marks over the waveform. A plain widget stays empty.

    Reader hand-over: a subclass that has a reader for the current source takes imageLock, then readerLock,
    gives back any reader still pending (releaseReader on the pending slot), stores the new reader as
    pendingReader with its length and calls triggerAsyncUpdate; the swap happens on the message thread,
    under the same two locks in the same order.
    The thumbnail is only ever given a non-owning view of the current reader, so the reader itself stays
    the subclass's to give back. Message thread unless said otherwise. */
class StylableAudioTimelineComponent : public juce::Component,
                                       public juce::MultiTimer,
                                       public juce::ChangeListener,
                                       public juce::AsyncUpdater
{
public:
    /** Hears of cursor and waveform changes (the Touch Bar mirror). Message thread. */
    class Listener
    {
    public:
        virtual ~Listener() = default;

        /** The play position or the drawn state changed. */
        virtual void playPositionChanged (StylableAudioTimelineComponent*) = 0;

        /** The waveform content changed; a mirror renders it again with renderWaveformImage. */
        virtual void waveformChanged (StylableAudioTimelineComponent*) = 0;
    };

    /** The widget's type name in skin documents. */
    static constexpr const char* kTypeName = "audioTimeline";

    /** An empty widget: no source, transparent background, red waveform and cursor. Message thread. */
    StylableAudioTimelineComponent();

    /** Deletes none of the thumbnail and readers: they are the subclass's. Message thread. */
    ~StylableAudioTimelineComponent() override;

    /** "audioTimeline". Any thread. */
    virtual juce::String getTypeName() const { return kTypeName; }

    /** Reads the element's parameters (applyParameters), then applies the style without asking for a
        repaint now. Message thread. */
    virtual void initialise (const TimelineStyle& style, const juce::XmlElement* element);

    /** Takes "color" as the waveform colour and "background-color" as the background when set, marks the
        image stale, tells the parent node and repaints (whatever repaintNow says). Message thread. */
    virtual void applyStyle (const TimelineStyle& style, bool repaintNow);

    /** Stores a new path with its three flags and loads it; the same path changes nothing, flags
        included. Message thread. */
    void setSource (const juce::String& path, bool option1, bool option2, bool alternateRendering);

    /** Mirrors the waveform left to right (not the cursor). Message thread. */
    void setReversed (bool reversed);

    /** Moves the play cursor (a fraction of the width). While it keeps moving the view refreshes every
        33 ms; the first unchanged call stops that and refreshes once more. Message thread. */
    void setPlayPosition (double position);

    /** The play cursor's position. Message thread. */
    double getPlayPosition() const noexcept { return playPosition; }

    /** The widget's own render: the waveform in a new image of the area's size; an empty area means the
        widget's own size with the drawing margin reset to 0 (a null image when that is empty too).
        Message thread. */
    juce::Image renderWaveform (juce::Rectangle<int>& area);

    /** The render for listeners (mirrors at their own size): the waveform in a new image of the area's
        size, a null image for an empty area; the widget's margins and cached image stay as they are.
        Message thread. */
    juce::Image renderWaveformImage (juce::Rectangle<int> area) const;

    /** Fills a vertical bar of the width (pixels) at a fraction of the inner width. Message thread. */
    void drawMarker (juce::Graphics& g, juce::Colour colour, int width, double position);

    /** Rebuilds the cached image under imageLock. Message thread. */
    void regenerateImage();

    /** Draws the play cursor as paint does. Message thread. */
    void paintPlayPosition (juce::Graphics& g);

    /** Adds a listener unless present. Message thread. */
    void addListener (Listener* listener);

    /** Removes a listener. Message thread. */
    void removeListener (Listener* listener);

    /** The length of the loaded source in ms (0 without). Message thread. */
    double getLength() const noexcept { return length; }

    /** The source's path. Message thread. */
    const juce::String& getSourcePath() const noexcept { return sourcePath; }

    /** The reader the thumbnail shows, null without one. Message thread. */
    juce::AudioFormatReader* getCurrentReader() const noexcept { return currentReader; }

    /** The reader waiting to be swapped in, null without one. Message thread. */
    juce::AudioFormatReader* getPendingReader() const noexcept { return pendingReader; }

    /** The margin around the drawn image and markers, in pixels. Message thread. */
    float getDrawMargin() const noexcept { return drawMargin; }

    /** The cached image (null until first painted). Message thread. */
    const juce::Image& getCachedImage() const noexcept { return cachedImage; }

    /** The cursor's colour. Message thread. */
    juce::Colour getCursorColour() const noexcept { return cursorColour; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback (int timerId) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void handleAsyncUpdate() override;

protected:
    /** Reads the widget's own parameters from its skin element (null when none). Here: nothing. */
    virtual void applyParameters (const juce::XmlElement* element);

    /** Starts loading sourcePath. Here: nothing. */
    virtual void loadSource();

    /** Gives back the reader in the slot, clearing the thumbnail first, and empties the slot. Here:
        nothing. */
    virtual void releaseReader (juce::AudioFormatReader** slot);

    /** Rebuilds the cached image from the thumbnail at twice the inner size. */
    virtual void renderImage();

    /** Rebuilds the cached image when alternateRendering is set. Here: nothing. */
    virtual void renderAlternateImage();

    /** Tells the parent node, when it is a ContentChangedReceiver, that the drawn content changed. */
    void notifyParentNode();

    /** Asks for a repaint: through the parent node's route when the parent is a ContentChangedReceiver,
        else plainly. */
    virtual void requestRepaint();

    /** Calls the listeners, newest first: waveformChanged when asked, then playPositionChanged when asked;
        false when a listener deleted the widget. */
    bool notifyListeners (bool waveform, bool position = true);

    juce::CriticalSection imageLock;
    juce::CriticalSection readerLock;
    juce::AudioFormatReader* currentReader = nullptr;
    juce::AudioFormatReader* pendingReader = nullptr;
    double length = 0.0;
    juce::String sourcePath;
    bool option1 = false;
    bool option2 = false;
    bool alternateRendering = false;
    bool reversed = false;
    bool imageDirty = true;
    double playPosition = 0.0;
    juce::int64 thumbnailHash = 0;
    juce::Colour waveformColour{0xffff0000};
    juce::Colour backgroundColour{0x00000000};
    float imageMargin = 0.0f;
    float drawMargin = 0.0f;
    juce::Colour cursorColour{0xffff0000};
    juce::Image cachedImage;
    juce::AudioThumbnailBase* thumbnail = nullptr;

    /** The cache for a thumbnail of the subclass's own, made on first use: its thread runs only in the
        widgets that draw one, not in every timeline made (the skin's factory makes one of each kind). */
    juce::AudioThumbnailCache& getThumbnailCache();

private:
    juce::Image drawWaveform (juce::Rectangle<int> area) const;

    std::unique_ptr<juce::AudioThumbnailCache> thumbnailCache;

    juce::Array<Listener*> listeners;

    JUCE_DECLARE_NON_COPYABLE (StylableAudioTimelineComponent)
};

} // namespace maquillage
