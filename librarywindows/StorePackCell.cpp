/*
 * Fills, lays out and paints the shared part of a store row, and turns notices from the store and
 * the preview pad into what its buttons and progress line show. setItem writes the item into the
 * labels, then calls the notice handlers itself, so that a newly filled row starts from the
 * present state. Free-play notices from other threads wait under the row's lock and progress sits
 * in an atomic until handleAsyncUpdate applies them on the message thread. The row is registered
 * as a listener between completeConstruction, which ends a derived constructor, and detach, which
 * begins a derived destructor.
 */
#include "librarywindows/StorePackCell.h"

#include "librarywindows/StoreImages.h"

#include <cstdio>
#include <utility>

namespace torvane_engine
{

StorePackCell::StorePackCell (const StoreServices& theServices)
    : services (theServices), store (theServices.getStore()), pad (theServices.getPreviewPad())
{
    lookAndFeel.setColour (juce::Label::textColourId, juce::Colours::white);
    makeGrey (descriptionLabel);
    makeGrey (tempoLabel);

    playImage = StoreImages::createDrawable ("store_play");
    stopImage = StoreImages::createDrawable ("store_stop");
    tempoIcon = StoreImages::createDrawable ("bpm_grey");
    // Matches showingStop's initial false: showStopImage skips an unchanged state, so the first
    // image has to be set here.
    playButton.setImages (playImage.get());

    titleLabel.setFont (titleFont);
    descriptionLabel.setFont (descriptionFont);
    setLookAndFeel (&lookAndFeel);
}

StorePackCell::~StorePackCell()
{
    detach();
    // Comes after detach, so that an update triggered by a last notice is dropped as well.
    cancelPendingUpdate();
    stopTimer();
    // lookAndFeel is a member and is destroyed before the Component base, which must not refer to
    // it any longer.
    setLookAndFeel (nullptr);
}

void StorePackCell::detach()
{
    // The member is cleared before the calls: a second detach finds null, and a free-play notice
    // sent back during setFreePlay makes applyFreePlay show the play image.
    if (auto* thePad = std::exchange (pad, nullptr))
    {
        // A pad that holds another row's preview keeps playing when this row goes.
        if (thePad->getMediaPath() == previewLink)
            thePad->setFreePlay (false);

        thePad->removeListener (this);
    }

    if (auto* theStore = std::exchange (store, nullptr))
        theStore->removeItemListener (this);
}

void StorePackCell::makeGrey (juce::Label& label)
{
    label.setColour (juce::Label::textColourId, juce::Colour (kGreyTextColour));
}

void StorePackCell::completeConstruction (juce::Label& fourthLabel)
{
    // The icons are drawn by the row itself, fitted into their places (see paint).
    for (auto* child : std::initializer_list<juce::Component*>{
             &artwork, &titleLabel, &descriptionLabel, &tempoLabel, &fourthLabel, &playButton, &actionButton})
        addAndMakeVisible (child);

    actionButton.addListener (this);
    playButton.addListener (this);

    // Only now, with the row made, may the store's pool threads and the preview pad call it.
    if (store != nullptr)
        store->addItemListener (this);

    if (pad != nullptr)
        pad->addListener (this);
}

// An address that has a query already gets "&": "p?x=1" with id "a" gives "p?x=1&productID=a". The
// pad's media path is compared with this string to tell whether the pad holds the row's preview.
juce::String StorePackCell::makePreviewLink (const juce::String& url, const juce::String& id)
{
    return url + (url.containsChar ('?') ? "&productID=" : "?productID=") + id;
}

juce::String StorePackCell::formatTempo (double bpm)
{
    char text[32];
    // Drops trailing zeros and rounds to six significant digits: 98.76543 becomes "98.7654".
    std::snprintf (text, sizeof (text), "%g", bpm);
    return text;
}

bool StorePackCell::isWebAddress (const juce::String& url)
{
    return url.startsWithIgnoreCase ("http://") || url.startsWithIgnoreCase ("https://");
}

juce::String StorePackCell::getProductId() const
{
    const juce::ScopedLock sl (rowLock);
    return productId;
}

void StorePackCell::setItem (const Inapplist::Item& item)
{
    {
        const juce::ScopedLock sl (rowLock);

        // The list hands over the item at each row refresh; returning here keeps the artwork, the
        // button state and a running preview untouched. A new row's id is empty, so an item
        // without an id leaves it blank.
        if (item.productId == productId)
            return;

        productId = item.productId;
    }

    // Has to be set before the pad's state is read below, as both handlers compare the pad's media
    // path with it.
    previewLink = makePreviewLink (item.preview, item.productId);
    artwork.setURL (isWebAddress (item.artwork272) ? juce::URL (item.artwork272) : juce::URL());

    titleLabel.setText (item.title, juce::dontSendNotification);
    descriptionLabel.setText (item.shortDescription, juce::dontSendNotification);
    tempoLabel.setText (formatTempo (item.bpm), juce::dontSendNotification);
    fillItem (item);

    if (pad != nullptr)
    {
        // Called directly with the pad's present values, so a row filled while its preview is
        // playing shows the stop image at once.
        previewFreePlayChanged (*pad, pad->isFreePlaying());
        mediaProgressChanged (*pad, pad->getMediaProgress());
    }

    actionButton.reset();
    actionButton.setText ("DOWNLOAD");
    actionButton.setManagesEnablement (true);

    // Needs the new productId in place, since storeItemChanged drops a state meant for any other
    // id.
    if (store != nullptr)
        storeItemChanged (*store, item.productId, store->getPackState (item.productId));

    repaint();
}

void StorePackCell::showStopImage (bool stop)
{
    if (stop == showingStop)
        return;

    showingStop = stop;
    playButton.setImages (stop ? stopImage.get() : playImage.get());
}

void StorePackCell::applyFreePlay (bool freePlaying)
{
    // Free play of another pack's preview counts as not playing here, so this row goes back to the
    // play image when the pad moves on.
    const auto holdsOurs = pad != nullptr && pad->getMediaPath() == previewLink;
    showStopImage (holdsOurs && freePlaying);
    playButton.repaint();
}

void StorePackCell::playOnPreviewPad (const juce::String& link, bool unloadFirst)
{
    if (pad == nullptr || !isWebAddress (link))
        return;

    // A click on the preview that the pad holds already pauses or resumes free play without
    // loading it again.
    if (pad->getMediaPath() == link)
    {
        pad->setFreePlay (!pad->isFreePlaying());
        return;
    }

    if (unloadFirst)
        pad->unload();

    pad->loadMedia (link);
    pad->setFreePlay (true);
}

void StorePackCell::buttonClicked (juce::Button* button)
{
    if (button == &playButton)
    {
        playClicked();
    }
    else if (button == &actionButton)
    {
        if (actionButton.isEnabled() && store != nullptr)
            store->packButtonClicked (getProductId());
    }
}

void StorePackCell::storeItemChanged (Store&, const juce::String& id, double state)
{
    {
        // Rows are reused for other packs, so a notice may name a product that this one no longer
        // shows. The lock is released before the button is touched.
        const juce::ScopedLock sl (rowLock);

        if (id != productId)
            return;
    }

    actionButton.setState (state);
}

void StorePackCell::previewFreePlayChanged (StorePreviewPad&, bool freePlaying)
{
    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
    {
        applyFreePlay (freePlaying);
        return;
    }

    {
        const juce::ScopedLock sl (rowLock);
        // Only the latest notice counts: on followed by off before the update runs leaves 0, and
        // the stop image never appears.
        pendingFreePlay = freePlaying ? 1 : 0;
    }
    triggerAsyncUpdate();
}

void StorePackCell::mediaProgressChanged (StorePreviewPad& thePad, double progress)
{
    if (thePad.getMediaPath() != previewLink)
    {
        const auto other = progressWithOtherPreview();

        // Spares a repaint at each progress notice of another preview. The exact comparison holds
        // because the stored value came from the same function.
        if (previewProgress.load() == other)
            return;

        previewProgress = other;
    }
    else
    {
        previewProgress = progress;
    }

    triggerAsyncUpdate();
}

void StorePackCell::handleAsyncUpdate()
{
    int freePlay = -1;
    {
        const juce::ScopedLock sl (rowLock);
        // Leaves -1 behind, so a recorded notice is applied once; one that arrives later triggers
        // its own update.
        std::swap (freePlay, pendingFreePlay);
    }

    if (freePlay >= 0)
        applyFreePlay (freePlay == 1);

    repaint();
}

void StorePackCell::timerCallback()
{
    repaint();
}

void StorePackCell::paint (juce::Graphics& g)
{
    const auto width = getWidth(), height = getHeight();

    if (showsProgressLine())
    {
        g.setColour (juce::Colours::white);
        // One pixel high, just above the separator: a 400 pixel wide row at progress 0.25 gets a
        // line of 100 pixels.
        g.fillRect (juce::Rectangle<float> (0.0f, static_cast<float> (height - 2),
                                            static_cast<float> (width * previewProgress.load()), 1.0f));
    }

    g.setColour (juce::Colour (kSeparatorColour).withAlpha (kSeparatorAlpha));
    g.fillRect (0, height - 1, width, 1);

    if (tempoIcon != nullptr)
        tempoIcon->drawWithin (g, tempoIconArea, juce::RectanglePlacement::centred, 1.0f);
}

// The 30 is a margin of 15 pixels on either side. A row height of 110 gives h 80, p 40, t 27 and
// ih 24.
StorePackCell::Metrics StorePackCell::getMetrics() const
{
    Metrics m{};
    m.h = getHeight() - 30;
    m.p = juce::roundToInt (0.5 * m.h);
    m.wi = getWidth() - 30;
    m.t = juce::roundToInt (m.h / 3.0);
    m.ih = juce::roundToInt (9.0 * m.t / 10.0);
    return m;
}

int StorePackCell::layoutTexts (const Metrics& m, int x0, int stripWidth)
{
    // The text column ends h pixels before wi, leaving room for the action button. In a 600 by 80
    // row with x0 110 and a strip of 110, tw is 410 and ix is 410: the title spans 110 to 410, the
    // strip 410 to 520, and the description runs below both.
    const auto tw = m.wi - x0 - m.h;
    const auto ix = m.wi - m.h - stripWidth;
    titleLabel.setBounds (x0, 15, tw - stripWidth, m.t);
    tempoIconArea = juce::Rectangle<int> (ix, 15, 20, m.ih).toFloat();
    tempoLabel.setBounds (ix + 20, 15, 35, m.t);
    descriptionLabel.setBounds (x0, m.t + 15, tw, juce::roundToInt (2.0 * m.h / 3.0));
    return ix;
}

void StorePackCell::layoutActionButton (const Metrics& m)
{
    const auto bh = juce::roundToInt ((m.h - 10) * 0.5);
    // At least as wide as h; a longer text grows to the left. In a row 80 high, widths up to 60
    // stay clear of the information strip, and the button spans 30 to 50 vertically.
    const auto bw = juce::jmax (actionButton.getPreferredWidth(), m.h);
    actionButton.setBounds (m.wi + 10 - bw, juce::roundToInt ((bh + 10) * 0.5) + 15, bw, bh);
}

} // namespace torvane_engine
