/*
 * Adds a key label and icon to the shared store row and previews the pack's sound on the preview
 * pad.
 */
#include "librarywindows/StorePackListCell.h"

#include "librarywindows/StoreImages.h"

namespace torvane_engine
{

StorePackListCell::StorePackListCell (const StoreServices& theServices) : StorePackCell (theServices)
{
    makeGrey (keyLabel);
    keyIcon = StoreImages::createDrawable ("samplename_treblekey_off");
    completeConstruction (keyLabel);
}

StorePackListCell::~StorePackListCell()
{
    detach();
}

void StorePackListCell::fillItem (const Inapplist::Item& item)
{
    keyLabel.setText (item.key, juce::dontSendNotification);
}

void StorePackListCell::playClicked()
{
    // The pad's present media is unloaded first, unless it is this very preview, which is only
    // toggled.
    playOnPreviewPad (getPreviewLink(), true);
}

void StorePackListCell::resized()
{
    const auto m = getMetrics();
    playButton.setBounds (15, 15, m.p, m.h);
    artwork.setBounds (m.p + 25, 15, m.h, m.h);

    // In a 600 by 80 row the texts start at 110 and the strip at 410; the key icon follows the
    // tempo label at 465, and the key label fills 485 to 520, the strip's end.
    const auto ix = layoutTexts (m, m.h + m.p + 35, 110);
    keyIconArea = juce::Rectangle<int> (ix + 55, 15, 20, m.ih).toFloat();
    keyLabel.setBounds (ix + 75, 15, 35, m.t);
    layoutActionButton (m);
}

void StorePackListCell::paint (juce::Graphics& g)
{
    StorePackCell::paint (g);

    if (keyIcon != nullptr)
        keyIcon->drawWithin (g, keyIconArea, juce::RectanglePlacement::centred, 1.0f);
}

} // namespace torvane_engine
