/*
 * Shows one panel at a time by moving a strip of equally wide panels behind a clipping viewport,
 * to x = -index * panel width. Dots, buttons and callers all end in showPanel, which changes the
 * current index, moves the strip, tells the listeners and then refreshes buttons and layout.
 * Wherever both are called, updateButtonStates comes before resized, because the header height
 * depends on whether the back button is visible. Dots store their own index, so inserting or
 * removing a panel must renumber them.
 */
#include "foundation/vice/SlidingPanelComponent.h"

#include <algorithm>

namespace vice
{

namespace
{
    // The header height is also the width given to the header component, so that component is
    // square.
    constexpr int kHeaderHeight = 30;
    constexpr int kArrowWidth = 30;
    constexpr int kBackButtonWidth = 60;
} // namespace

SlidingPanelComponent::DotButton::DotButton (SlidingPanelComponent& ownerToUse, int indexToUse)
    : juce::Button ({}), owner (ownerToUse), index (indexToUse)
{
}

void SlidingPanelComponent::DotButton::clicked()
{
    owner.showPanel (index);
}

void SlidingPanelComponent::DotButton::paintButton (juce::Graphics& g, bool, bool)
{
    // A quarter of the width is left free on every side: a 20 x 20 dot gets an inset of 5 and a
    // 10-pixel disc. The clamps keep a squashed dot from getting a negative size.
    const auto inset = getWidth() / 4;
    const auto area = juce::Rectangle<int> (inset, inset, juce::jmax (0, getWidth() - 2 * inset),
                                            juce::jmax (0, getHeight() - 2 * inset))
                          .toFloat();
    g.setColour (juce::Colours::white);
    if (owner.getCurrentIndex() == index)
        g.fillEllipse (area);
    else
        g.drawEllipse (area, 1.0f);
}

SlidingPanelComponent::Panel::~Panel()
{
    // The component is held weakly, so if it was already deleted elsewhere the pointer is null and
    // the delete does nothing.
    dot.reset();
    if (owned)
        delete component.get();
}

SlidingPanelComponent::SlidingPanelComponent (Style styleToUse) : style (styleToUse)
{
    // JUCE clips children to their parent, so only the part of the strip inside the viewport can
    // be seen.
    addAndMakeVisible (viewport);
    viewport.addAndMakeVisible (strip);
    // Both buttons exist in every style, but only those the style uses become children and are
    // listened to.
    nextButton = std::make_unique<juce::TextButton>();
    previousButton = std::make_unique<juce::TextButton>();

    switch (style)
    {
    case Style::backToFirst:
        previousButton->setButtonText ("BACK");
        previousButton->addListener (this);
        addAndMakeVisible (*previousButton);
        break;
    case Style::titled:
        addAndMakeVisible (titleLabel);
        titleLabel.setJustificationType (juce::Justification::centred);
        previousButton->setButtonText ("<");
        previousButton->addListener (this);
        addAndMakeVisible (*previousButton);
        break;
    case Style::arrows:
        nextButton->setButtonText (">");
        previousButton->setButtonText ("<");
        nextButton->addListener (this);
        previousButton->addListener (this);
        addAndMakeVisible (*nextButton);
        addAndMakeVisible (*previousButton);
        break;
    case Style::plain:
    case Style::dots:
        nextButton->setVisible (false);
        previousButton->setVisible (false);
        break;
    }

    updateButtonStates();
}

SlidingPanelComponent::~SlidingPanelComponent()
{
    // The animator belongs to the desktop and outlives this component, so the slide is dropped
    // before the strip goes; false leaves the strip where it is instead of jumping to the end.
    juce::Desktop::getInstance().getAnimator().cancelAnimation (&strip, false);
    previousButton.reset();
    nextButton.reset();
    headerComponent.reset();
    extraButton.reset();
    // The panels go while the strip and this component, the parents of their components and dots,
    // still exist.
    panels.clear();
}

int SlidingPanelComponent::addPanel (const juce::String& name, juce::Component* component, bool owned,
                                     int insertIndex)
{
    // The name is the key: for a known name the passed component is not stored and stays with the
    // caller.
    const auto existing = indexOfPanel (name);
    if (existing >= 0)
        return existing;

    // The position must be final before the current index is compared with it. With three panels
    // and 1 current, inserting at 0 makes 2 current, while appending at 3 leaves 1.
    if (insertIndex < 0 || insertIndex > getNumPanels())
        insertIndex = getNumPanels();

    // An insertion before the shown panel keeps that panel shown.
    if (currentIndex >= insertIndex && currentIndex >= 0)
        ++currentIndex;

    auto panel = std::make_unique<Panel>();
    panel->component = component;
    panel->name = name;
    panel->title = name;
    panel->owned = owned;
    panel->dot = std::make_unique<DotButton> (*this, insertIndex);
    auto& added = *panels.insert (panels.begin() + insertIndex, std::move (panel));
    renumberDots();

    // After the shift above the new index never equals the current one, so the component starts
    // disabled until showPanel enables it.
    if (!hidesInactiveButtons && component != nullptr)
        component->setEnabled (insertIndex == currentIndex);

    // Every style creates the dot, so renumberDots needs no null check; styles other than dots
    // just hide it.
    addAndMakeVisible (*added->dot);
    if (component != nullptr)
        strip.addAndMakeVisible (component);
    if (style != Style::dots)
        added->dot->setVisible (false);

    updateButtonStates();
    resized();

    // With no panel before this one the current index is -1, so showPanel places the strip without
    // sliding.
    if (getNumPanels() == 1 && insertIndex == 0 && currentIndex != 0)
        showPanel (0);

    return insertIndex;
}

int SlidingPanelComponent::indexOfPanel (const juce::String& name) const
{
    for (size_t i = 0; i < panels.size(); ++i)
        if (panels[i]->name == name)
            return static_cast<int> (i);

    return -1;
}

void SlidingPanelComponent::renumberDots()
{
    for (size_t i = 0; i < panels.size(); ++i)
        panels[i]->dot->index = static_cast<int> (i);
}

void SlidingPanelComponent::removePanel (int index)
{
    // This also absorbs the -1 that the overload taking a name passes on for an unknown name.
    if (!isValidIndex (index))
        return;

    panels.erase (panels.begin() + index);
    // Only an index past the end moves: with three panels and 2 current, removing one leaves 1
    // current, and removing the last remaining panel gives -1.
    if (currentIndex >= getNumPanels())
        currentIndex = getNumPanels() - 1;

    renumberDots();
    updateButtonStates();
    resized();
}

void SlidingPanelComponent::removePanel (const juce::String& name)
{
    removePanel (indexOfPanel (name));
}

void SlidingPanelComponent::clearPanels()
{
    // The index is reset first, so it never refers to a panel that is being destroyed.
    currentIndex = -1;
    while (!panels.empty())
        panels.pop_back();

    updateButtonStates();
    resized();
}

void SlidingPanelComponent::showPanel (int index)
{
    if (!isValidIndex (index))
        return;

    // The outgoing panel is disabled even when it is shown again; the end of the method enables it
    // once more.
    if (isValidIndex (currentIndex))
        if (auto* shown = panels[static_cast<size_t> (currentIndex)]->component.get())
            shown->setEnabled (false);

    if (index != currentIndex)
    {
        const auto previous = currentIndex;
        currentIndex = index;
        const auto target = strip.getBounds().withX (-index * panelWidth);
        // Sliding needs a panel to slide from and a known width; before the first layout the width
        // is 0 and the strip is placed directly. The slide moves the strip itself, not a proxy
        // image, and eases in and out.
        if (previous != -1 && panelWidth != 0)
            juce::Desktop::getInstance().getAnimator().animateComponent (&strip, target, 1.0f,
                                                                         animationDuration, false, 0.0, 0.0);
        else
            strip.setBounds (target);

        // Listeners may add or remove listeners while being told, so the loop walks a copy and
        // skips those no longer registered. One added meanwhile is told by addListener instead.
        const auto toTell = listeners;
        for (auto listener = toTell.rbegin(); listener != toTell.rend(); ++listener)
            if (std::find (listeners.begin(), listeners.end(), *listener) != listeners.end())
                (*listener)->currentPanelChanged (index);
    }

    // Checked again because a listener may have removed panels or shown another one.
    if (isValidIndex (currentIndex))
    {
        if (auto* shown = panels[static_cast<size_t> (currentIndex)]->component.get())
        {
            // Sliding never changes a panel's visible flag, so JUCE would send no notice; the
            // callback is called directly.
            shown->visibilityChanged();
            shown->setEnabled (true);
        }
    }

    updateButtonStates();
    resized();
    repaint();
}

void SlidingPanelComponent::showNextPanel()
{
    // With no panels both sides are -1, so nothing happens.
    if (currentIndex != getNumPanels() - 1)
        showPanel (currentIndex + 1);
}

void SlidingPanelComponent::showPreviousPanel()
{
    if (currentIndex != 0)
        showPanel (currentIndex - 1);
}

juce::String SlidingPanelComponent::getPanelTitle (int index) const
{
    return isValidIndex (index) ? panels[static_cast<size_t> (index)]->title : juce::String();
}

void SlidingPanelComponent::setPanelTitle (int index, const juce::String& title)
{
    if (!isValidIndex (index))
        return;

    panels[static_cast<size_t> (index)]->title = title;
    // Copies the new title into the header label if this panel is current.
    updateButtonStates();
}

const SlidingPanelComponent::Panel* SlidingPanelComponent::getPanel (int index) const noexcept
{
    return isValidIndex (index) ? panels[static_cast<size_t> (index)].get() : nullptr;
}

void SlidingPanelComponent::setTitleFont (const juce::Font& font)
{
    titleLabel.setFont (font);
}

void SlidingPanelComponent::setTitleJustification (juce::Justification justification)
{
    titleLabel.setJustificationType (justification);
}

void SlidingPanelComponent::setAlwaysShowHeader (bool shouldAlwaysShow)
{
    alwaysShowHeader = shouldAlwaysShow;
    resized();
}

void SlidingPanelComponent::setHidesInactiveButtons (bool shouldHide)
{
    // Takes effect at the next updateButtonStates; while set, addPanel also leaves new components
    // enabled.
    hidesInactiveButtons = shouldHide;
}

void SlidingPanelComponent::adoptNavigationButton (std::unique_ptr<juce::Button>& slot, juce::Button* button)
{
    // Resetting the slot to the pointer it already holds would delete the button and keep a
    // dangling pointer. Otherwise the slot takes ownership; null empties it, which layout and
    // state updates allow for.
    if (button == slot.get())
        return;

    slot.reset (button);
    if (slot != nullptr)
    {
        slot->addListener (this);
        addAndMakeVisible (*slot);
    }
    resized();
}

void SlidingPanelComponent::setPreviousButton (juce::Button* button)
{
    adoptNavigationButton (previousButton, button);
}

void SlidingPanelComponent::setNextButton (juce::Button* button)
{
    adoptNavigationButton (nextButton, button);
}

void SlidingPanelComponent::setHeaderComponent (juce::Component* component)
{
    // As with the buttons, resetting to the same pointer would delete the component still in use.
    if (component == headerComponent.get())
        return;

    // Nothing else holds the old header: it goes with its replacement.
    headerComponent.reset (component);
    if (headerComponent != nullptr)
        addAndMakeVisible (*headerComponent);
    resized();
}

juce::Button* SlidingPanelComponent::addExtraButton (const juce::String& text,
                                                     juce::Button::Listener* listener)
{
    // An earlier extra button is deleted here, so pointers to it become invalid. The returned
    // button stays owned by this component.
    extraButton = std::make_unique<juce::TextButton> ("extraButton");
    extraButton->setButtonText (text);
    if (listener != nullptr)
        extraButton->addListener (listener);
    addAndMakeVisible (*extraButton);
    resized();
    return extraButton.get();
}

void SlidingPanelComponent::addListener (Listener* listener)
{
    if (listener == nullptr)
        return;

    if (std::find (listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back (listener);
    // A listener that is already registered is not added twice but is still told the index.
    listener->currentPanelChanged (currentIndex);
}

void SlidingPanelComponent::removeListener (Listener* listener)
{
    listeners.erase (std::remove (listeners.begin(), listeners.end(), listener), listeners.end());
}

void SlidingPanelComponent::closeEnclosingDialog()
{
    if (auto* dialog = findParentComponentOfClass<juce::DialogWindow>())
    {
        dialog->exitModalState (1);
        setVisible (false);
    }
}

void SlidingPanelComponent::updateButtonStates()
{
    const auto n = getNumPanels();
    const auto set = [this] (juce::Button* button, bool usable)
    {
        if (button == nullptr)
            return;
        // A hidden back button no longer counts in resized and can take the header with it, while
        // a disabled one still counts.
        if (hidesInactiveButtons)
            button->setVisible (usable);
        else
            button->setEnabled (usable);
    };
    // With three panels and 0 current only next is usable; with a single panel neither is.
    set (nextButton.get(), n > 1 && currentIndex != n - 1);
    set (previousButton.get(), n > 1 && currentIndex != 0);

    titleLabel.setText (isValidIndex (currentIndex) ? panels[static_cast<size_t> (currentIndex)]->title
                                                    : juce::String(),
                        juce::dontSendNotification);
}

void SlidingPanelComponent::buttonClicked (juce::Button* button)
{
    // The index needs no check here, since showPanel ignores one outside the list.
    if (button == nextButton.get())
        showPanel (currentIndex + 1);
    else if (button == previousButton.get())
        showPanel (style == Style::backToFirst ? 0 : currentIndex - 1);
}

void SlidingPanelComponent::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto n = getNumPanels();
    const auto backUsable = n >= 2 && previousButton != nullptr && previousButton->isVisible();

    auto header = 0;
    if (style == Style::titled)
        header = (backUsable || alwaysShowHeader || headerComponent != nullptr) ? kHeaderHeight : 0;
    else if (style == Style::backToFirst)
        header = backUsable ? kHeaderHeight : 0;

    // Kept as a member because showPanel computes the strip position from it. In the arrows style
    // a width of 400 leaves 340 for the panel.
    panelWidth = style == Style::arrows ? w - 2 * kArrowWidth : w;
    panelHeight = h - header;

    switch (style)
    {
    case Style::plain:
    case Style::dots:
        viewport.setBounds (0, 0, panelWidth, panelHeight);
        break;
    case Style::arrows:
        viewport.setBounds (kArrowWidth, 0, panelWidth, panelHeight);
        if (previousButton != nullptr)
            previousButton->setBounds (0, 0, kArrowWidth, panelHeight);
        if (nextButton != nullptr)
            nextButton->setBounds (w - kArrowWidth, 0, kArrowWidth, panelHeight);
        break;
    case Style::titled:
    {
        // At width 400 with a header component, the button starts at 30 and the label at 60 with
        // width 340; without one they start at 0 and 30.
        auto left = 0;
        if (headerComponent != nullptr)
        {
            headerComponent->setBounds (0, 0, kHeaderHeight, header);
            left = kHeaderHeight;
        }
        if (previousButton != nullptr)
            previousButton->setBounds (left, 0, kArrowWidth, header);
        titleLabel.setBounds (left + kArrowWidth, 0, w - left - kArrowWidth, header);
        viewport.setBounds (0, header, panelWidth, panelHeight);
        break;
    }
    case Style::backToFirst:
        if (previousButton != nullptr)
            previousButton->setBounds (0, 0, kBackButtonWidth, header);
        viewport.setBounds (0, header, panelWidth, panelHeight);
        if (extraButton != nullptr)
            extraButton->setBounds (panelWidth - kBackButtonWidth, 0, kBackButtonWidth, header);
        break;
    }

    // A running slide owns the strip's position until it ends.
    const auto stripBounds =
        juce::Rectangle<int> (-currentIndex * panelWidth, 0, panelWidth * n, panelHeight);
    // With three panels of width 400 and 1 current, the strip is 1200 wide at x -400.
    if (juce::Desktop::getInstance().getAnimator().isAnimating (&strip))
        strip.setSize (stripBounds.getWidth(), stripBounds.getHeight());
    else
        strip.setBounds (stripBounds);

    if (style == Style::dots)
    {
        // The dots form a centred row with 10 pixels above and below. In a 400 x 300 area three
        // 20-pixel dots get y 270 and x 170, 190 and 210. In a very low area their height shrinks
        // to 0.
        const auto area = viewport.getBounds();
        const auto row = juce::jmin (dotSize + 20, area.getHeight());
        const auto top = area.getY() + area.getHeight() - row + 10;
        const auto height = juce::jmax (0, row - 20);
        const auto inset = (area.getWidth() - n * dotSize) / 2;
        auto x = area.getX() + inset;
        auto available = juce::jmax (0, area.getWidth() - 2 * inset);
        for (auto& panel : panels)
        {
            const auto width = juce::jmin (dotSize, available);
            panel->dot->setBounds (x, top, width, height);
            x += width;
            available -= width;
        }
    }

    // A panel whose component is gone keeps its place on the strip, so the others stay aligned
    // with their indices.
    for (size_t i = 0; i < panels.size(); ++i)
        if (auto* component = panels[i]->component.get())
            component->setBounds (static_cast<int> (i) * panelWidth, 0, panelWidth, panelHeight);
}

} // namespace vice
