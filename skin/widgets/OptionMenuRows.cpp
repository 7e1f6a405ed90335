/*
 * Draws and measures the two kinds of option menu row. Both keep the whole row text, marker
 * included, as the component name, split it anew at each paint and hand the parts to the
 * look-and-feel. The picture of an icon row is settled once in the constructor and from then on
 * only drawn. A deletable row tells its image button the id and then closes the menu as a chosen
 * row does.
 */
#include "skin/widgets/OptionMenuRows.h"

#include "skin/widgets/StylableImageButtonComponent.h"

#include "foundation/vice/Window.h"

namespace maquillage
{

namespace
{
    constexpr int kDefaultIconSide = 14;
    constexpr int kDeleteButtonSide = 18;
} // namespace

float mainWindowDisplayScale()
{
    const auto* window = vice::Window::getMainWindow();
    const auto* peer = window != nullptr ? window->getPeer() : nullptr;
    if (peer == nullptr)
        return 1.0f;

    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (peer->getBounds());
    return display != nullptr ? static_cast<float> (display->scale) : 1.0f;
}

OptionRowText::OptionRowText (const juce::String& name)
{
    // The marker is 5 characters long: "Copy<end>Ctrl+C" gives "Copy" and "Ctrl+C". Without a
    // marker indexOf returns -1 and the whole name is the item text.
    const auto end = name.indexOf ("<end>");
    text = end < 0 ? name : name.substring (0, end);
    shortcut = end < 0 ? juce::String() : name.substring (end + 5);
}

IconItemComponent::IconItemComponent (const juce::String& text, bool isEnabled, bool isTicked,
                                      const juce::Image& picture, const juce::Drawable* drawable, int height,
                                      float scale)
    : juce::PopupMenu::CustomComponent (true), image (picture), ticked (isTicked), enabled (isEnabled),
      itemHeight (height)
{
    setName (text);

    // A given image wins; the drawable is rendered only without one. At item height 0 and scale
    // 1.5 the side is 14 * 1.5 = 21 pixels, and the icon is fitted into 19 by 19 of them, one
    // pixel clear of each edge. A side of 2 or less leaves no room, and the row stays without a
    // picture.
    if (drawable != nullptr && image.isNull())
    {
        const auto side =
            static_cast<int> (static_cast<float> (itemHeight > 0 ? itemHeight : kDefaultIconSide) * scale);
        if (side > 2)
        {
            image = juce::Image (juce::Image::ARGB, side, side, true);
            juce::Graphics g (image);
            drawable->drawWithin (
                g,
                juce::Rectangle<float> (1.0f, 1.0f, static_cast<float> (side - 2),
                                        static_cast<float> (side - 2)),
                juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
        }
    }

    if (image.isValid())
    {
        icon = std::make_unique<juce::DrawableImage>();
        icon->setImage (image);
    }
}

void IconItemComponent::paint (juce::Graphics& g)
{
    auto& lf = getLookAndFeel();
    const OptionRowText row (getName());
    const auto highlighted = isItemHighlighted();

    if (highlighted)
    {
        g.setColour (lf.findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (1, 1, getWidth() - 2, getHeight() - 2);
        g.setColour (lf.findColour (juce::PopupMenu::highlightedTextColourId));
    }
    else
        g.setColour (lf.findColour (juce::PopupMenu::textColourId));

    // The column for the tick grows with the row: at a height of 20 it is 5 * 20 / 4 - 4 = 21
    // pixels wide.
    const auto margin = (5 * getHeight() / 4) - 4;
    if (ticked)
    {
        const auto fontHeight = static_cast<int> (lf.getPopupMenuFont().getHeight());
        const auto tick = lf.getTickShape (1.0f);
        g.fillPath (tick,
                    tick.getTransformToScaleToFit (
                        juce::Rectangle<float> (2.0f, static_cast<float> (getHeight() / 2 - fontHeight / 2),
                                                static_cast<float> (margin), static_cast<float> (fontHeight)),
                        true));
    }

    const juce::Graphics::ScopedSaveState state (g);
    // Moves the item to the right of the tick column. The look-and-feel is told that the row is
    // not ticked, since the tick is already drawn.
    g.setOrigin (margin, 0);
    lf.drawPopupMenuItem (g, getLocalBounds(), false, enabled, highlighted, false, false, row.text,
                          row.shortcut, icon.get(), nullptr);
}

void IconItemComponent::getIdealSize (int& idealWidth, int& idealHeight)
{
    getLookAndFeel().getIdealPopupMenuItemSize (getName(), false, itemHeight, idealWidth, idealHeight);
    if (image.isValid())
        idealWidth += image.getWidth();
}

DeletableItemComponent::DeletableItemComponent (StylableImageButtonComponent& button,
                                                const juce::String& text, int optionId, bool isTicked)
    : juce::PopupMenu::CustomComponent (true), owner (button), id (optionId), ticked (isTicked)
{
    deleteButton.addListener (this);
    addAndMakeVisible (deleteButton);
    setName (text);
}

DeletableItemComponent::~DeletableItemComponent()
{
    deleteButton.removeListener (this);
}

void DeletableItemComponent::paint (juce::Graphics& g)
{
    const OptionRowText row (getName());
    getLookAndFeel().drawPopupMenuItem (g, getLocalBounds(), false, true, isItemHighlighted(), ticked, false,
                                        row.text, row.shortcut, nullptr, nullptr);
}

void DeletableItemComponent::resized()
{
    // Flush right and centred in height: a row 30 high puts the 18 pixel button at y = 6.
    deleteButton.setBounds (getWidth() - kDeleteButtonSide,
                            juce::roundToInt ((getHeight() - kDeleteButtonSide) / 2.0), kDeleteButtonSide,
                            kDeleteButtonSide);
}

void DeletableItemComponent::getIdealSize (int& idealWidth, int& idealHeight)
{
    getLookAndFeel().getIdealPopupMenuItemSize (getName(), false, -1, idealWidth, idealHeight);
    // Makes room for the button: an ideal size of 200 by 20 becomes 250 by 30.
    idealHeight += idealHeight / 2;
    idealWidth += idealWidth / 4;
}

void DeletableItemComponent::buttonClicked (juce::Button* button)
{
    if (button != &deleteButton)
        return;

    // Set before the menu item is triggered, so that the id is already there when the menu's
    // result is handled.
    owner.setPendingDeletionId (id);
    triggerMenuItem();
}

} // namespace maquillage
