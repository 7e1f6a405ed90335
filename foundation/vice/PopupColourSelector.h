#pragma once

#include "foundation/vice/ColourDisplay.h"
#include "foundation/vice/PopupComponent.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <memory>

namespace vice
{

/** A colour field: a swatch that opens a colour picker below itself when clicked, and broadcasts a change
    (asynchronously) whenever its colour changes. Message thread only. */
class PopupColourSelector : public juce::Component,
                            private juce::ChangeListener,
                            public juce::ChangeBroadcaster
{
public:
    /** A swatch of the initial colour, kept as it is; with `opaqueOnly` every later colour is made opaque. */
    PopupColourSelector (bool opaqueOnly, juce::Colour initialColour);

    /** Takes the pop-up off the desktop first. */
    ~PopupColourSelector() override;

    /** The current colour. */
    juce::Colour getColour() const noexcept { return colour; }

    /** Shows a new colour (made opaque for an opaque field); when it differs, repaints, updates an open
        picker when asked, and broadcasts a change. */
    void setColour (juce::Colour newColour, bool updateSelector);

    /** Opens the picker below the swatch. */
    void showPopup();

    /** Closes the picker. */
    void hidePopup();

    /** True while the picker is open. */
    bool isPopupShown() const noexcept { return popup != nullptr && popup->isShown(); }

    /** Opens or closes the picker. */
    void mouseDown (const juce::MouseEvent&) override;

    /** The outline under the swatch. */
    void paint (juce::Graphics& g) override;

    /** The swatch fills the field. */
    void resized() override;

private:
    bool showsAlpha;
    juce::Colour colour;
    std::unique_ptr<ColourDisplay> display;
    std::unique_ptr<juce::ColourSelector> selector;
    std::unique_ptr<PopupComponent> popup;

    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PopupColourSelector)
};

} // namespace vice
