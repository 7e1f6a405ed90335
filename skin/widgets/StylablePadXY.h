#pragma once

#include "skin/tree/LayoutComponent.h"
#include "skin/widgets/StylableGenericComponent.h"
#include "skin/widgets/StylableImageButtonComponent.h"
#include "skin/widgets/StylableImageLinearSliderComponent.h"

namespace maquillage
{

/** The skin's XY pad: a block over which a puck (the element's first child, a "pad-pin" image button) is
    dragged, its centre driving two controls, the horizontal and the vertical position (1 at the top). The
    axes are two hidden linear sliders in hidden nodes bound to the element's two in- and out-addresses
    (";" between them), so the action manager treats them as bound sliders; a press on the pad or the puck
    sends the pin's mouse-down and mouse-up commands. Message thread. */
class StylablePadXY : public StylableGenericComponent, public juce::ComponentListener
{
public:
    /** The draggable puck, kept within the pad by its constrainer. Message thread. */
    class PadButton : public StylableImageButtonComponent
    {
    public:
        /** A puck of which that part of its width and height stays inside the pad. */
        explicit PadButton (double onScreenProportion);

        void setOwner (StylablePadXY* pad) noexcept { owner = pad; }
        void setMinimumOnscreenProportion (double proportion) noexcept
        {
            minimumOnscreenProportion = proportion;
        }
        /** Starts dragging the puck with the event (relative to any component). */
        void startDragging (const juce::MouseEvent& e) { dragger.startDraggingComponent (this, e); }
        /** Drags the puck within the constrainer. */
        void dragTo (const juce::MouseEvent& e) { dragger.dragComponent (this, e, &constrainer); }
        /** Whether a button went down on the puck and is not yet up. */
        bool isPressed() const noexcept { return pressed; }

        void mouseDown (const juce::MouseEvent& e) override;
        void mouseDrag (const juce::MouseEvent& e) override;
        void mouseUp (const juce::MouseEvent& e) override;
        void mouseDoubleClick (const juce::MouseEvent& e) override;
        void resized() override;

    private:
        juce::ComponentDragger dragger;
        juce::ComponentBoundsConstrainer constrainer;
        double minimumOnscreenProportion = 0.0;
        StylablePadXY* owner = nullptr;
        bool pressed = false;
    };

    StylablePadXY();
    ~StylablePadXY() override;

    juce::String getTypeName() const override { return "pad"; }

    /** The block's set-up, the parameters "onScreenMinimumProportion" and "defaultPosition", the style,
        then the puck from a first "pad-pin" child with the axes bound to the element's address pairs. */
    void initialise (const LayoutComponentStyle& style, const juce::String& text, SkinSource* source,
                     GuiActionManager* actions, const juce::XmlElement* element) override;
    bool interceptsMouseClicks() const override { return true; }
    /** A state of the horizontal or vertical in-address moves the puck without telling. */
    void setControlValue (const control::ControlAddress& address,
                          const control::ControlValue& value) override;
    /** The axis value of the horizontal or vertical out-address, else an empty value. */
    control::ControlValue getControlValue (const control::ControlAddress& address = {}) const override;

    PadButton& getPuck() noexcept { return puck; }
    bool hasPuck() const noexcept { return puck.getParentComponent() != nullptr; }
    StylableImageLinearSliderComponent& getXSlider() noexcept { return xSlider; }
    StylableImageLinearSliderComponent& getYSlider() noexcept { return ySlider; }
    LayoutComponent& getPuckNode() noexcept { return puckNode; }
    LayoutComponent& getXNode() noexcept { return xNode; }
    LayoutComponent& getYNode() noexcept { return yNode; }
    double getOnScreenMinimumProportion() const noexcept { return onScreenMinimumProportion; }
    juce::Point<double> getDefaultPosition() const noexcept { return {defaultX, defaultY}; }

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void parentHierarchyChanged() override;
    void resized() override;
    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;

private:
    /** The puck's left (x) or top (y) edge's offset at the low end and its travel over the pad. */
    struct Axis
    {
        int offset = 0, travel = 0;
    };
    Axis axisX() const;
    Axis axisY() const;
    void bindAxes (const juce::XmlElement& element, GuiActionManager* actions);

    PadButton puck{0.0};
    LayoutComponentStyle puckStyle;
    double positionX = 0.5, positionY = 0.5;
    // Without the parameter the whole puck stays inside the pad.
    double onScreenMinimumProportion = 1.0;
    bool movingPuck = false, pressed = false;
    LayoutComponent puckNode;
    LayoutComponent xNode;
    StylableImageLinearSliderComponent xSlider;
    LayoutComponent yNode;
    StylableImageLinearSliderComponent ySlider;
    double defaultX = -1.0, defaultY = -1.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StylablePadXY)
};

} // namespace maquillage
