#pragma once

#include "settings/PropertyComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

namespace settings
{

/** Edits the four corners of the video output's perspective, kept in the value as text: the pairs "u,v"
    of the top-left, top-right, bottom-right and bottom-left corners joined by ";", each in units of the
    picture ("0,0;1,0;1,1;0,1" leaves it as it is). The editor draws a reference rectangle of half its size
    in its middle, standing for the picture, and a handle for each corner; a handle dragged one way moves
    its corner of the output the other way, so the quadrilateral drawn is the one that maps back onto the
    picture. A double-click on the background puts every corner back. Message thread only. */
class PlaneTransformEditorComponent : public juce::Component, public PropertyComponent
{
public:
    /** A corner's handle: a 30 x 30 disc with the corner's short name in it, dragged within the editor. */
    class CornerDragger : public juce::Component
    {
    public:
        explicit CornerDragger (const juce::String& name);

        /** Its centre in fractions of the editor's width and height. */
        juce::Point<float> position;

        /** Its corner of the reference rectangle, in the same units. */
        juce::Point<float> homePosition;

        void paint (juce::Graphics&) override;
        void resized() override;
        void moved() override;
        void mouseEnter (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;

    private:
        juce::ComponentBoundsConstrainer constrainer;
        juce::ComponentDragger dragger;
        juce::Colour textColour{juce::Colours::black};
        bool dragging = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CornerDragger)
    };

    /** Binds to the value and places the handles where its text puts the corners. */
    explicit PlaneTransformEditorComponent (PropertyValue& value);
    ~PlaneTransformEditorComponent() override;

    /** The handles in the order top-left, top-right, bottom-right, bottom-left. */
    CornerDragger& getDragger (int corner)
    {
        jassert (corner >= 0 && corner < (int)draggers.size());
        return *draggers[(size_t)juce::jlimit (0, (int)draggers.size() - 1, corner)];
    }

    /** The text the handles stand for now. */
    juce::String getTransformText() const;

    /** The value's changes made elsewhere are left alone: the handles are the editor's own. */
    void propertyValueChangedAsync (const PropertyValue* value, int reason) override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void childBoundsChanged (juce::Component* child) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;

private:
    /** The rectangle standing for the picture, in fractions of the editor's size. */
    juce::Rectangle<float> referenceArea{0.25f, 0.25f, 0.5f, 0.5f};
    std::array<std::unique_ptr<CornerDragger>, 4> draggers;

    void readTransform (const juce::String& text);
    void putCornersHome();
    juce::Point<int> centreOf (const CornerDragger& corner) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlaneTransformEditorComponent)
};

} // namespace settings
