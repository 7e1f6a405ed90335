#pragma once

#include "engine/session/LearningSkin.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace torvane_engine
{

class ControlLearning;

/** The overlay of learn mode over the whole skin: a blue tint with a fine grid, every learnable widget
    visible through a framed hole. When the mouse has rested on a learnable widget for more than a second
    it asks its owner to learn the widget's control address; while a learn waits it darkens everything but
    that widget and writes the control's name and label beside it. It never takes mouse clicks. */
class ControlLearningLayer : public juce::Component, public LearningSkin::Listener, public juce::MultiTimer
{
public:
    /** One mouse source as the hover examination reads it. */
    struct MouseSource
    {
        juce::Component* componentUnderMouse = nullptr;
        juce::Point<float> screenPosition;
    };

    /** Reads the mouse sources in the desktop's order. */
    using MouseSourceReader = std::function<std::vector<MouseSource>()>;

    /** The current time. */
    using Clock = std::function<juce::Time()>;

    /** Named and identified "ControlLearningLayer", hidden, on top of its siblings, ignoring clicks; full
        size and not visible in the skin's style (when there is a skin). Message thread. */
    ControlLearningLayer (ControlLearning& owner, LearningSkin* skin);

    /** Unregisters from the skin. Message thread. */
    ~ControlLearningLayer() override;

    /** Starts the hover examination every 500 ms while visible, stops it when hidden. Message thread. */
    void visibilityChanged() override;

    /** The tint, the grid, the holes and frames of learnable widgets and, while a learn waits, the
        darkening and the control's name and label. Message thread. */
    void paint (juce::Graphics& g) override;

    /** Follows the new skin's body. Message thread. */
    void layoutInitializationComplete() override;

    /** Forgets the body before the skin is replaced. Message thread. */
    void layoutWillBeReInitialized() override;

    /** Timer 0: the hover examination. Message thread. */
    void timerCallback (int timerId) override;

    /** Re-examines at once, skipping the widget under a mouse that has not moved. Message thread. */
    void refreshAfterLearn();

    /** The node's first mouse-action address, else its first value-changed address, else empty. Message
        thread. */
    juce::String getLearnableAddress (const juce::Component& node) const;

    /** Whether the node is drawn as learnable (holed and framed). Message thread. */
    bool isLearnable (juce::Component& node) const;

    /** The node under the mouse or its nearest layout ancestor, when learnable by id and address; null
        otherwise. Message thread. */
    juce::Component* findLearnableComponent (juce::Component* underMouse) const;

    /** The body being followed, or null. Message thread. */
    juce::Component* getBody() const noexcept { return body; }

    /** Replaces the mouse source reader (the default reads the desktop). Message thread. */
    void setMouseSourceReader (MouseSourceReader reader);

    /** Replaces the clock (the default is the system time). Message thread. */
    void setClock (Clock clock);

    /** The committed rectangles, kept clear while a learn waits. Message thread. */
    const juce::Array<juce::Rectangle<int>>& getCommittedRectangles() const noexcept
    {
        return committedRectangles;
    }

    /** The committed address texts. Message thread. */
    const juce::StringArray& getCommittedAddresses() const noexcept { return committedAddresses; }

    /** The colours of the layer. */
    static juce::Colour getOverlayColour() { return juce::Colour (0xff0275ea).withAlpha (0.5f); }
    static juce::Colour getGridColour() { return juce::Colour (0xff68acf5).withAlpha (0.8f); }

    /** The spacing of the fine and the coarse grid, in pixels. */
    static constexpr int fineGrid = 21;
    static constexpr int coarseGrid = 105;

private:
    void examine();
    juce::Rectangle<int> getNodeRectangle (juce::Component& node) const;
    void excludeLearnableAreas (juce::Graphics& g, juce::Component& node) const;
    void outlineLearnableAreas (juce::Graphics& g, juce::Component& node) const;
    void drawLabels (juce::Graphics& g) const;
    bool isExcluded (const juce::String& id) const { return excludedIds.contains (id); }
    static juce::Rectangle<int> insetHole (juce::Rectangle<int> area);

    ControlLearning& owner;
    LearningSkin* skin;
    juce::Component* body = nullptr;
    juce::Colour overlayColour = getOverlayColour();
    juce::Colour gridColour = getGridColour();
    juce::Colour textColour{0xffffffff};
    juce::Array<juce::Rectangle<int>> committedRectangles;
    juce::StringArray committedAddresses;
    juce::Time candidateTime;
    juce::Array<juce::Rectangle<int>> candidateRectangles;
    juce::StringArray candidateAddresses;
    juce::String candidateHint;
    juce::StringArray excludedIds{"commandLearning"};
    juce::StringArray alwaysShownIds{"commandLearning"};
    juce::Point<float> lastMousePosition{-1.0f, -1.0f};
    bool force = false;
    MouseSourceReader readMouseSources;
    Clock now;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControlLearningLayer)
};

} // namespace torvane_engine
