#pragma once

#include "skin/style/BackgroundPainter.h"
#include "skin/style/BorderPainter.h"

#include "settings/ProductFeatures.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace maquillage
{

class LayoutComponentStyle;
class SkinSource;

/** A styled speech bubble pointing at a target component and holding one content component (not owned):
    its style gives the size, the placement beside the target (or the best side, chosen automatically), the
    corner radii and the arrow size of each side. Shown in a parent or on the desktop, modally or not; its
    owner keeps it between launches and deletes it. Message thread. */
class StylableCalloutBox : public juce::Component,
                           public juce::FocusChangeListener,
                           public juce::ComponentListener
{
public:
    /** The command the box posts to itself to end its modal state after a click on its target. */
    static constexpr int kDismissCommand = 0x4f83a04b;

    /** A hidden box around the content, painted by the style's background and border. */
    StylableCalloutBox (juce::Component* content, const LayoutComponentStyle& style);
    ~StylableCalloutBox() override;

    /** Shows the content (moved from wherever it was) in the bubble. */
    void setContent (juce::Component* content);

    /** Takes the style's painters, size, placements, corner radii and arrow sizes (the paddings). */
    void applyStyle (const LayoutComponentStyle& style, SkinSource* source, bool repaintNow);

    /** Shows the box pointing at the target, in the parent (null: on the desktop), modally or not. */
    void launch (juce::Component* target, juce::Component* parent, bool modal);

    /** Places the box beside the target area within the available area, by its style's placements or
        automatically, and fits it on a display. */
    void updatePosition (const juce::Rectangle<int>& targetArea, const juce::Rectangle<int>& availableArea,
                         bool secondPass);

    /** Builds the bubble's outline with the arrow on the side the tip lies on (empty when it lies on none)
        and centres the content in it. */
    void refreshOutline();

    /** The feature table the box reads (the program's own until given; not owned): in the plug-in a box
        on the desktop stays above the host's windows. */
    void setProductFeatures (const ProductFeatures& table) noexcept { features = &table; }

    /** Hides the box as the end of its modal state does. */
    void close();

    const juce::Path& getOutline() const noexcept { return outline; }
    juce::Point<float> getArrowTip() const noexcept { return arrowTip; }
    juce::Rectangle<int> getTargetArea() const noexcept { return targetArea; }
    int getPreferredWidth() const noexcept { return preferredWidth; }
    int getPreferredHeight() const noexcept { return preferredHeight; }
    /** The arrow sizes drawn by the last outline: top, bottom, left, right (one at most is not 0). */
    juce::BorderSize<int> getUsedArrows() const noexcept
    {
        return {usedArrowTop, usedArrowLeft, usedArrowBottom, usedArrowRight};
    }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void moved() override;
    void childBoundsChanged (juce::Component* child) override;
    bool hitTest (int x, int y) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void inputAttemptWhenModal() override;
    void handleCommandMessage (int commandId) override;

    void globalFocusChanged (juce::Component* focused) override;
    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;
    void componentBeingDeleted (juce::Component& component) override;

private:
    void hide();
    void placeAutomatically (juce::Rectangle<int>& box);
    bool placeByStyle (juce::Rectangle<int>& box);
    static void fitOnDisplay (juce::Rectangle<int>& box);

    juce::Path outline;
    juce::Component* target = nullptr;
    juce::Component* content = nullptr;
    juce::Point<float> arrowTip;
    juce::Rectangle<int> availableArea, targetArea;
    BorderPainter borderPainter;
    BackgroundPainter backgroundPainter;
    int preferredWidth = 0, preferredHeight = 0;
    int horizontalPlacement = 0, verticalPlacement = 0; // LayoutRelativeTo modes
    int radiusTopLeft = 9, radiusBottomLeft = 9, radiusTopRight = 9, radiusBottomRight = 9;
    int arrowTop = 12, arrowBottom = 12, arrowLeft = 12, arrowRight = 12;
    int usedArrowTop = 0, usedArrowBottom = 0, usedArrowLeft = 0, usedArrowRight = 0;
    juce::Time creationTime;
    bool listensToFocus = false;
    const ProductFeatures* features = &getProductFeatures();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StylableCalloutBox)
};

} // namespace maquillage
