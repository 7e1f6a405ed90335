#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vice
{

/** A borderless, always-on-top desktop window that shows one content component next to another
    component, its attachment; it follows the attachment when that moves or changes size, and hides itself
    a while after the mouse has left both. Message thread only. */
class PopupComponent : public juce::Component, private juce::ComponentListener, private juce::Timer
{
public:
    /** Where the pop-up goes relative to its attachment. */
    enum class Placement
    {
        none = 0,
        over = 1,
        above = 2,
        below = 3,
        leftOf = 4,
        rightOf = 5
    };

    /** Which of the attachment's dimensions the pop-up takes over. */
    enum class Sizing
    {
        none = 0,
        matchWidth = 1,
        matchHeight = 2,
        matchSize = 3
    };

    /** A hidden pop-up showing the content, which it never deletes. */
    explicit PopupComponent (juce::Component* content);

    /** Hides the pop-up and stops listening to its attachment. */
    ~PopupComponent() override;

    /** The delay of the automatic hide after the mouse has left; 0 or less: never by itself. */
    void setHideDelay (int milliseconds) noexcept { hideDelay = milliseconds; }

    /** Attaches the pop-up to a component, placed and sized after it. */
    void setAttachment (Placement placement, juce::Component* attachment, Sizing sizing);

    /** Puts the pop-up on the desktop beside its attachment. */
    void show();

    /** Takes the pop-up off the desktop. */
    void hide();

    /** True while the pop-up is on the desktop. */
    bool isShown() const noexcept { return shown; }

    /** Stops the hide timer when the mouse comes over the pop-up or the attachment. */
    void mouseEnter (const juce::MouseEvent& event) override;

    /** Starts the hide timer when the mouse is over neither. */
    void mouseExit (const juce::MouseEvent& event) override;

    /** The outline. */
    void paint (juce::Graphics& g) override;

    /** The content fills the pop-up inside the outline. */
    void resized() override;

private:
    bool shown = false;
    int hideDelay = 0;
    Placement placement = Placement::none;
    Sizing sizing = Sizing::none;
    juce::Component* attachment = nullptr;
    juce::Component* attachmentTop = nullptr;
    juce::Component* content = nullptr;

    void layout();
    bool isPointerOverUs (juce::Point<int> screenPosition) const;
    void componentMovedOrResized (juce::Component&, bool, bool) override;
    void componentParentHierarchyChanged (juce::Component&) override {}
    void timerCallback() override;
    void stopListening();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PopupComponent)
};

} // namespace vice
