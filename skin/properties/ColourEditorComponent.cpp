/*
 * Shows the owner's colour and lets a click change it through a pop-up. mouseDown gives a new
 * chooser to a menu item that owns it; the choice comes back as a change message to
 * changeListenerCallback, which passes it to the owner's setColour. The colour member is only the
 * copy used for painting, brought up to date by updateColour, so the owner's getColour stays the
 * reference.
 */
#include "skin/properties/ColourEditorComponent.h"

#include "skin/properties/ColorGetter.h"
#include "skin/properties/ColourSelectorComp.h"

namespace maquillage
{

namespace
{
    /** The pop-up item that owns the chooser and asks for its size. */
    class ChooserMenuItem : public juce::PopupMenu::CustomComponent
    {
    public:
        ChooserMenuItem (std::unique_ptr<ColourSelectorComp> content, int width, int height)
            : juce::PopupMenu::CustomComponent (true), chooser (std::move (content)), idealWidth (width),
              idealHeight (height)
        {
            addAndMakeVisible (*chooser);
        }

        void getIdealSize (int& width, int& height) override
        {
            width = idealWidth;
            height = idealHeight;
        }

        void resized() override { chooser->setBounds (getLocalBounds()); }

    private:
        std::unique_ptr<ColourSelectorComp> chooser;
        const int idealWidth, idealHeight;
    };
} // namespace

ColourEditorComponent::ColourEditorComponent (bool canReset) : canResetToDefault (canReset) {}

ColourEditorComponent::~ColourEditorComponent() = default;

void ColourEditorComponent::mouseDown (const juce::MouseEvent&)
{
    auto chooser = std::make_unique<ColourSelectorComp> (this, canResetToDefault, swatchesOnly);
    chooser->setSwatches (swatches);

    juce::PopupMenu menu;
    menu.addCustomItem (
        popupItemId, std::make_unique<ChooserMenuItem> (std::move (chooser), 300, swatchesOnly ? 50 : 400));
    // Returns at once, so no result is awaited here; a choice arrives later as a change message.
    menu.showMenuAsync (juce::PopupMenu::Options());
}

void ColourEditorComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff808080));

    const auto board = getLocalBounds().reduced (2);
    g.fillCheckerBoard (
        board.withSize (juce::jmax (0, board.getWidth()), juce::jmax (0, board.getHeight())).toFloat(), 10.0f,
        10.0f, juce::Colour (0xffdddddd).overlaidWith (colour),
        juce::Colour (0xffffffff).overlaidWith (colour));

    if (swatchesOnly)
        return;

    // The contrast is taken against the colour laid over white, as the eye sees it: a fully
    // transparent colour counts as white and gets black text, whatever its hidden RGB.
    g.setColour (juce::Colours::white.overlaidWith (colour).contrasting (1.0f));
    g.setFont (juce::Font ((float)getHeight() * 0.6f, juce::Font::bold));
    g.drawFittedText (colour.toDisplayString (true), 2, 1, getWidth() - 4, getHeight() - 1,
                      juce::Justification::centred, 1);
}

void ColourEditorComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == nullptr)
        return;

    // Both selectors derive from ChangeBroadcaster and ColorGetter, so this cross-cast reads
    // either one; a broadcaster that offers no colour is ignored.
    if (auto* getter = dynamic_cast<ColorGetter*> (source))
    {
        const auto chosen = getter->getColor();
        if (chosen != getColour())
            setColour (chosen);
    }
}

void ColourEditorComponent::updateColour()
{
    const auto current = getColour();
    if (current != colour)
    {
        colour = current;
        repaint();
    }
}

} // namespace maquillage
