/*
 * Builds the pop-up's content and reports choices to the editor that opened it. The full selector
 * and the swatch row both exist throughout, but the constructor shows one and registers the editor
 * as listener on that one alone, so the hidden one can be updated without the editor hearing of
 * it. The editor must not be null and has to outlive this component, which asks it for colours at
 * construction and on a reset.
 */
#include "skin/properties/ColourSelectorComp.h"

#include "skin/properties/ColourEditorComponent.h"

namespace maquillage
{

//==================================================================================================
// The full selector.

ColourSelectorComp::ColourSelectorWithSwatches::ColourSelectorWithSwatches()
    : juce::ColourSelector (juce::ColourSelector::showAlphaChannel | juce::ColourSelector::showColourAtTop |
                                juce::ColourSelector::showSliders | juce::ColourSelector::showColourspace,
                            4, 7)
{
}

ColourSelectorComp::ColourSelectorWithSwatches::~ColourSelectorWithSwatches() = default;

juce::Colour ColourSelectorComp::ColourSelectorWithSwatches::getSwatchColour (int index) const
{
    return juce::isPositiveAndBelow (index, swatches.size()) ? swatches.getReference (index) : juce::Colour();
}

void ColourSelectorComp::ColourSelectorWithSwatches::setSwatchColour (int index,
                                                                      const juce::Colour& newColour)
{
    // The list is this selector's own copy, so a swatch changed here alters neither the editor's
    // list nor the swatch row.
    if (juce::isPositiveAndBelow (index, swatches.size()))
        swatches.set (index, newColour);
}

//==================================================================================================
// The swatch row.

ColourSelectorComp::SwatchesColourSelector::SwatchComponent::SwatchComponent (SwatchesColourSelector& row,
                                                                              juce::Colour swatchColour)
    : owner (row), colour (swatchColour)
{
}

ColourSelectorComp::SwatchesColourSelector::SwatchComponent::~SwatchComponent() = default;

void ColourSelectorComp::SwatchesColourSelector::SwatchComponent::mouseDown (const juce::MouseEvent&)
{
    // Stored before the broadcast, because the message names only its source and the listener
    // reads the colour back through getColor. Delivery is asynchronous, so two quick clicks may
    // arrive as one message with the later colour.
    owner.currentColour = colour;
    owner.sendChangeMessage();
}

void ColourSelectorComp::SwatchesColourSelector::SwatchComponent::paint (juce::Graphics& g)
{
    g.fillCheckerBoard (getLocalBounds().toFloat(), 6.0f, 6.0f,
                        juce::Colour (0xffdddddd).overlaidWith (colour),
                        juce::Colour (0xffffffff).overlaidWith (colour));
}

ColourSelectorComp::SwatchesColourSelector::~SwatchesColourSelector() = default;

void ColourSelectorComp::SwatchesColourSelector::resized()
{
    // Swatches 20 wide every 24 pixels leave gaps of 4: swatch 2 starts at 4 + 24 * 2 = 52 and
    // ends at 72.
    for (int i = 0; i < swatchComponents.size(); ++i)
        swatchComponents[i]->setBounds (4 + 24 * i, 4, 20, 15);
}

void ColourSelectorComp::SwatchesColourSelector::setSwatches (const juce::Array<juce::Colour>& colours)
{
    swatches = colours;
    // Deletes the old components, each of which leaves its parent as it is destroyed.
    swatchComponents.clear();

    for (auto swatchColour : swatches)
        addAndMakeVisible (swatchComponents.add (std::make_unique<SwatchComponent> (*this, swatchColour)));

    // Replacing 3 swatches by 3 others keeps the width at 72, and setSize does not call resized
    // for an unchanged size; the explicit call below still places the new components.
    setSize (24 * swatches.size(), getHeight());
    resized();
}

//==================================================================================================
// The chooser.

ColourSelectorComp::ColourSelectorComp (ColourEditorComponent* editor, bool canResetToDefault,
                                        bool onlySwatches)
    : owner (editor), swatchesOnly (onlySwatches)
{
    addChildComponent (selector);
    addChildComponent (swatchRow);
    addChildComponent (resetButton);

    if (swatchesOnly)
    {
        swatchRow.setVisible (true);
        swatchRow.setName ("Colour");
        swatchRow.currentColour = owner->getColour();
        swatchRow.addChangeListener (owner);
    }
    else
    {
        selector.setVisible (true);
        selector.setName ("Colour");
        // Set before the editor is added as listener, so that opening the chooser does not send
        // the editor its own colour back.
        selector.setCurrentColour (owner->getColour(), juce::sendNotification);
        selector.addChangeListener (owner);
    }

    if (canResetToDefault)
    {
        // resized reads this visibility to decide whether to keep room for the button.
        resetButton.setVisible (true);
        resetButton.addListener (this);
    }
}

ColourSelectorComp::~ColourSelectorComp()
{
    // Needs no test of swatchesOnly, since removing a listener that was not added does nothing.
    selector.removeChangeListener (owner);
    swatchRow.removeChangeListener (owner);
}

void ColourSelectorComp::resized()
{
    if (resetButton.isVisible())
    {
        // The button is 22 high within a strip of 30: at a height of 400 the selectors get 370 and
        // the button spans 374 to 396.
        selector.setBounds (0, 0, getWidth(), getHeight() - 30);
        swatchRow.setBounds (0, 0, getWidth(), getHeight() - 30);
        resetButton.changeWidthToFitText (22);
        resetButton.setTopLeftPosition (10, getHeight() - 26);
    }
    else
    {
        selector.setBounds (getLocalBounds());
        swatchRow.setBounds (getLocalBounds());
    }
}

void ColourSelectorComp::buttonClicked (juce::Button* button)
{
    if (button != &resetButton)
        return;

    // Both selectors are updated without asking which is shown; only the visible one has the
    // editor as listener, so the default reaches it once, by the same path as a chosen colour.
    selector.setCurrentColour (owner->getDefaultColour(), juce::sendNotification);
    swatchRow.currentColour = owner->getDefaultColour();
    swatchRow.sendChangeMessage();
}

void ColourSelectorComp::setSwatches (const juce::Array<juce::Colour>& colours)
{
    selector.swatches = colours;
    swatchRow.setSwatches (colours);
}

} // namespace maquillage
