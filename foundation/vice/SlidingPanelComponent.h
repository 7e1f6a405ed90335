#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace vice
{

/** Shows one of several equally sized panels laid side by side on a strip, sliding the strip when
    another panel is shown. By style it offers page dots, side arrows, a header with a back button and a
    title, or a header with a "BACK" button. Message thread only. */
class SlidingPanelComponent : public juce::Component, public juce::Button::Listener
{
public:
    /** What surrounds the panels. */
    enum class Style
    {
        plain = 0,
        dots = 1,
        arrows = 2,
        titled = 3,
        backToFirst = 4
    };

    /** Hears which panel is shown. */
    class Listener
    {
    public:
        /** The panel at the index is now current (-1: none). Message thread only. */
        virtual void currentPanelChanged (int index) = 0;

    protected:
        ~Listener() = default;
    };

    /** A page dot that shows its panel when clicked. */
    class DotButton : public juce::Button
    {
    public:
        /** The dot of the panel at the index. Message thread only. */
        DotButton (SlidingPanelComponent& owner, int index);

        /** The position of its panel. Message thread only. */
        int getIndex() const noexcept { return index; }

        /** Shows its panel. Message thread only. */
        void clicked() override;

        /** A white disc for the current panel, a white ring for the others. Message thread only. */
        void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    private:
        friend class SlidingPanelComponent;
        SlidingPanelComponent& owner;
        int index;
    };

    /** One panel: its component (weakly held), dot, name, title and whether it is owned. */
    struct Panel
    {
        Panel() = default;
        ~Panel();
        Panel (const Panel&) = delete;
        Panel& operator= (const Panel&) = delete;

        juce::WeakReference<juce::Component> component;
        std::unique_ptr<DotButton> dot;
        juce::String name;
        juce::String title;
        bool owned = false;
    };

    /** No panels; the style's buttons and title are set up. Message thread only. */
    explicit SlidingPanelComponent (Style style);

    /** Deletes the buttons, the header component and the panels (owned components with them).
        Message thread only. */
    ~SlidingPanelComponent() override;

    /** Adds a panel under a unique name, at the index (-1 or beyond the end appends) and returns its
        index; a name already present returns that panel's index and changes nothing. The first panel
        shows itself at once. Message thread only. */
    int addPanel (const juce::String& name, juce::Component* component, bool owned = false,
                  int insertIndex = -1);

    /** The index of the first panel with the name, or -1. Message thread only. */
    int indexOfPanel (const juce::String& name) const;

    /** The number of panels. Message thread only. */
    int getNumPanels() const noexcept { return static_cast<int> (panels.size()); }

    /** Removes a panel (nothing out of range), keeping the current index inside the list; listeners are
        not told. Message thread only. */
    void removePanel (int index);

    /** Removes the panel with the name. Message thread only. */
    void removePanel (const juce::String& name);

    /** Removes every panel; none is current. Message thread only. */
    void clearPanels();

    /** Shows the panel at the index (ignored out of range), sliding when another had been shown, and
        tells the listeners, last registered first, when it changed. Message thread only. */
    void showPanel (int index);

    /** Shows the next panel, if any. Message thread only. */
    void showNextPanel();

    /** Shows the previous panel, if any. Message thread only. */
    void showPreviousPanel();

    /** The index of the shown panel, or -1. Message thread only. */
    int getCurrentIndex() const noexcept { return currentIndex; }

    /** The panel's title, empty out of range. Message thread only. */
    juce::String getPanelTitle (int index) const;

    /** Sets the panel's title (ignored out of range). Message thread only. */
    void setPanelTitle (int index, const juce::String& title);

    /** The panel record at the index, or null. Message thread only. */
    const Panel* getPanel (int index) const noexcept;

    /** Slide duration in milliseconds. Message thread only. */
    void setAnimationDuration (int milliseconds) noexcept { animationDuration = milliseconds; }

    /** The header title's font and placement. Message thread only. */
    void setTitleFont (const juce::Font& font);
    void setTitleJustification (juce::Justification justification);

    /** Keeps the titled header also without a usable back button. Message thread only. */
    void setAlwaysShowHeader (bool shouldAlwaysShow);

    /** Hides unusable navigation buttons instead of disabling them. Message thread only. */
    void setHidesInactiveButtons (bool shouldHide);

    /** Replaces a navigation button (the old one is deleted). Message thread only. */
    void setPreviousButton (juce::Button* button);
    void setNextButton (juce::Button* button);
    juce::Button* getPreviousButton() const noexcept { return previousButton.get(); }
    juce::Button* getNextButton() const noexcept { return nextButton.get(); }

    /** An owned component at the left of the titled header; the earlier one is deleted. Message thread. */
    void setHeaderComponent (juce::Component* component);

    /** A button named "extraButton" in the "BACK" header, heard by the listener. Message thread only. */
    juce::Button* addExtraButton (const juce::String& text, juce::Button::Listener* listener);
    juce::Button* getExtraButton() const noexcept { return extraButton.get(); }

    /** The header title and the viewport onto the strip. Message thread only. */
    const juce::Label& getTitleLabel() const noexcept { return titleLabel; }
    const juce::Component& getViewport() const noexcept { return viewport; }
    const juce::Component& getStrip() const noexcept { return strip; }
    int getPanelWidth() const noexcept { return panelWidth; }

    /** Adds a listener (not null, once) and tells it the current index at once. Message thread only. */
    void addListener (Listener* listener);

    /** Removes a listener. Message thread only. */
    void removeListener (Listener* listener);

    /** Ends the modal state of the enclosing dialog window, if any, with the result 1. Message thread. */
    void closeEnclosingDialog();

    /** Places the viewport, buttons, header, dots and panels. Message thread only. */
    void resized() override;

    /** The navigation buttons show the next or previous panel ("BACK": the first). Message thread only. */
    void buttonClicked (juce::Button* button) override;

private:
    bool isValidIndex (int index) const noexcept { return index >= 0 && index < getNumPanels(); }
    void updateButtonStates();
    void renumberDots();
    void adoptNavigationButton (std::unique_ptr<juce::Button>& slot, juce::Button* button);

    std::vector<Listener*> listeners;
    std::vector<std::unique_ptr<Panel>> panels;
    int panelWidth = 0;
    int panelHeight = 0;
    juce::Component strip;
    juce::Component viewport;
    std::unique_ptr<juce::Button> nextButton;
    std::unique_ptr<juce::Button> previousButton;
    std::unique_ptr<juce::Button> extraButton;
    int currentIndex = -1;
    int dotSize = 20;
    Style style;
    juce::Label titleLabel;
    int animationDuration = 300;
    bool alwaysShowHeader = false;
    bool hidesInactiveButtons = false;
    std::unique_ptr<juce::Component> headerComponent;
};

} // namespace vice
