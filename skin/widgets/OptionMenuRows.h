#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace maquillage
{

class StylableImageButtonComponent;

/** The scale of the display that shows the program's main window; 1 without one. Message thread. */
float mainWindowDisplayScale();

/** A row text's two parts: before "<end>" the item text, after it the key text drawn at the right. */
struct OptionRowText
{
    explicit OptionRowText (const juce::String& name);
    juce::String text, shortcut;
};

/** An option menu row with a picture: the option's image, or its vector icon drawn into a square of the
    row's item height (14 when not given) times the display scale. Choosing it closes the menu with its id.
    Made for one showing of the menu, which owns it. Message thread. */
class IconItemComponent : public juce::PopupMenu::CustomComponent
{
public:
    /** The drawable is the option's (not owned); scale sizes the picture made from it. */
    IconItemComponent (const juce::String& text, bool enabled, bool ticked, const juce::Image& image,
                       const juce::Drawable* drawable, int itemHeight,
                       float scale = mainWindowDisplayScale());

    /** The picture shown: the image, or the one drawn from the vector icon; null when none. */
    const juce::Image& getImage() const noexcept { return image; }

    void paint (juce::Graphics& g) override;
    void getIdealSize (int& idealWidth, int& idealHeight) override;

private:
    juce::Image image;
    std::unique_ptr<juce::DrawableImage> icon;
    bool ticked, enabled;
    int itemHeight;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IconItemComponent)
};

/** An option menu row for an entry the user made, with a small "X" button at its right: the button marks
    the row's option for removal in its image button and closes the menu with the row's id, so that the
    image button asks whether to remove it. Message thread. */
class DeletableItemComponent : public juce::PopupMenu::CustomComponent, private juce::Button::Listener
{
public:
    DeletableItemComponent (StylableImageButtonComponent& owner, const juce::String& text, int id,
                            bool ticked);
    ~DeletableItemComponent() override;

    juce::Button& getDeleteButton() noexcept { return deleteButton; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void getIdealSize (int& idealWidth, int& idealHeight) override;

private:
    void buttonClicked (juce::Button* button) override;

    juce::TextButton deleteButton{"X", "delete"};
    StylableImageButtonComponent& owner;
    int id;
    bool ticked;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeletableItemComponent)
};

} // namespace maquillage
