#pragma once

#include "librarywindows/MultiLineLabelLookAndFeel.h"
#include "librarywindows/PackActionButton.h"
#include "librarywindows/StoreServices.h"

#include "foundation/vice/ImageURLComponent.h"
#include "packs/Inapplist.h"
#include "packs/Store.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>

namespace torvane_engine
{

/** What the sample and video pack rows of the store share: the artwork from the catalogue's address, the
    title, description and tempo, the Play button that previews the pack on the Session's preview pad, the
    action button that downloads or opens it, the progress line and the separator. A row follows the store
    (its product's state) and the preview pad (free play and progress) from when it is made to when it is
    destroyed. Components change on the message thread only: the store's notices (pool threads) and the
    preview pad's free-play notices (any thread) record under the row's lock and trigger the update. */
class StorePackCell : public juce::Component,
                      public juce::AsyncUpdater,
                      public juce::Button::Listener,
                      public Store::StoreItemListener,
                      public StorePreviewPad::Listener,
                      public juce::Timer
{
public:
    static constexpr int kTimerIntervalMs = 50;
    static constexpr juce::uint32 kSeparatorColour = 0xff555555;
    static constexpr float kSeparatorAlpha = 0.3f;
    static constexpr juce::uint32 kGreyTextColour = 0xffd3d3d3;

    /** Unregisters from the preview pad and the store, stopping the preview that the row started. */
    ~StorePackCell() override;

    /** Fills the row with the catalogue item; an item of the product the row shows already changes
        nothing. Message thread. */
    void setItem (const Inapplist::Item& item);

    /** The product id shown. Any thread. */
    juce::String getProductId() const;

    /** The preview address handed to the preview pad (built from "preview"). Message thread. */
    const juce::String& getPreviewLink() const noexcept { return previewLink; }

    /** The address of the item's "preview" (or "preview_video") with the product id as query parameter. */
    static juce::String makePreviewLink (const juce::String& url, const juce::String& productId);

    /** The tempo as the row shows it: the shortest general form of up to six significant digits ("120",
        "127.5"). */
    static juce::String formatTempo (double bpm);

    /** True for "http" and "https" addresses, the only ones a row fetches or hands on. */
    static bool isWebAddress (const juce::String& url);

    /** The progress shown by the line at the bottom. Any thread. */
    double getPreviewProgress() const noexcept { return previewProgress.load(); }

    /** True while the Play button shows the stop image. Message thread. */
    bool isShowingStopImage() const noexcept { return showingStop; }

    void paint (juce::Graphics& g) override;
    void timerCallback() override;
    void handleAsyncUpdate() override;
    void buttonClicked (juce::Button* button) override;
    void storeItemChanged (Store& store, const juce::String& productId, double state) override;
    void previewFreePlayChanged (StorePreviewPad& pad, bool freePlaying) override;
    void mediaProgressChanged (StorePreviewPad& pad, double progress) override;

    vice::ImageURLComponent& getArtwork() noexcept { return artwork; }
    juce::DrawableButton& getPlayButton() noexcept { return playButton; }
    juce::Label& getTitleLabel() noexcept { return titleLabel; }
    juce::Label& getDescriptionLabel() noexcept { return descriptionLabel; }
    juce::Label& getTempoLabel() noexcept { return tempoLabel; }
    PackActionButton& getActionButton() noexcept { return actionButton; }
    MultiLineLabelLookAndFeel& getLabelLookAndFeel() noexcept { return lookAndFeel; }

    /** Where the tempo icon is drawn. Message thread. */
    juce::Rectangle<float> getTempoIconArea() const noexcept { return tempoIconArea; }

protected:
    /** The row of the services' store and preview pad. Message thread. */
    explicit StorePackCell (const StoreServices& services);

    /** The row's last construction step: adds the children back to front with the row's own fourth label
        (key or resolution) after the tempo label, listens to the buttons, then registers with the store
        and the preview pad. */
    void completeConstruction (juce::Label& fourthLabel);

    /** Stops the preview when the pad holds the row's, and unregisters from the preview pad and the store
        (once). Rows call it first in their destructors, so that no other thread calls into a row whose
        own part is being destroyed. Message thread. */
    void detach();

    /** Fills what only this kind of row shows. */
    virtual void fillItem (const Inapplist::Item& item) = 0;

    /** The Play button was clicked. */
    virtual void playClicked() = 0;

    /** The progress a row shows while the preview pad holds another preview. */
    virtual double progressWithOtherPreview() const = 0;

    /** True when the progress line is drawn. */
    virtual bool showsProgressLine() const { return previewProgress.load() > 0.0; }

    /** Plays the preview on the preview pad: toggles free play when the pad holds it, else loads it (after
        unloading the pad's media when asked) and starts free play. Nothing without a pad or for an address
        that is not http(s). */
    void playOnPreviewPad (const juce::String& link, bool unloadFirst);

    /** Shows the play or the stop image. */
    void showStopImage (bool stop);

    /** The Play button's image from the preview pad's free play. */
    void applyFreePlay (bool freePlaying);

    /** The layout values of the row's size (row height 80: h 50, p 25, t 17, ih 15). */
    struct Metrics
    {
        int h, p, wi, t, ih;
    };
    Metrics getMetrics() const;

    /** Places the action button, right-aligned 20 pixels from the right edge and centred vertically. */
    void layoutActionButton (const Metrics& m);

    /** Places the title, description and tempo from the text column's start; the information strip is
        `stripWidth` wide; returns the strip's start. */
    int layoutTexts (const Metrics& m, int x0, int stripWidth);

    /** Labels in the grey of the description. */
    static void makeGrey (juce::Label& label);

    StorePreviewPad* getPad() const noexcept { return pad; }

    StoreServices services;
    juce::Font titleFont{16.0f}, descriptionFont{14.0f};
    vice::ImageURLComponent artwork{juce::String()};
    juce::DrawableButton playButton{"Play", juce::DrawableButton::ImageFitted};
    std::unique_ptr<juce::Drawable> playImage, stopImage, tempoIcon;
    juce::Label titleLabel, descriptionLabel, tempoLabel;
    PackActionButton actionButton;
    juce::String previewLink;
    MultiLineLabelLookAndFeel lookAndFeel;
    std::atomic<double> previewProgress{0.0};
    juce::Rectangle<float> tempoIconArea;

private:
    Store* store = nullptr;
    StorePreviewPad* pad = nullptr;
    mutable juce::CriticalSection rowLock; // productId, pendingFreePlay
    juce::String productId;
    int pendingFreePlay = -1; // a free-play notice from another thread, applied by the update
    bool showingStop = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StorePackCell)
};

} // namespace torvane_engine
