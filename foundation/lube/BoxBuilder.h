#pragma once

#include "foundation/lube/ComponentBox.h"

#include <memory>
#include <vector>

namespace lube
{

/** Builds trees of boxes on a stack: boxes are pushed, filled with children, slots and layers, and
    popped. The caller owns what it pops; destroying the builder deletes nothing. Message thread only. */
class BoxBuilder
{
public:
    /** Box types: 0 flat (ratio: margin), 1 stack, 2 dual and 3 butterfly (ratio: split), 4 positioning,
        5 constraining. */
    enum BoxType
    {
        flatBox = 0,
        stackBox = 1,
        dualBox = 2,
        butterflyBox = 3,
        positioningBox = 4,
        constrainingBox = 5
    };

    /** A new box of the type, or null for an unknown type. Message thread only. */
    static std::unique_ptr<ComponentBox> createBox (int type, float ratio);

    /** `createBox`, named when the name is not empty. Message thread only. */
    static std::unique_ptr<ComponentBox> makeBox (int type, const juce::String& name, float ratio);

    /** A new box pushed on the stack. Message thread only. */
    void pushBox (int type, const juce::String& name, float ratio);

    /** A new box added to the top box, then pushed. Message thread only. */
    void pushChildBox (int type, const juce::String& name, float ratio);

    /** On a positioning box on top: the position and a new box as its next child, then pushed. Message
        thread only. */
    void pushPositionedChildBox (const juce::String& position, int type, const juce::String& name,
                                 float ratio);

    /** On a positioning box on top: the position and a new slot. Message thread only. */
    void addPositionedSlot (const juce::String& position, const juce::String& slotName);

    /** A new slot in the top box. Message thread only. */
    void addSlot (const juce::String& name);

    /** A drawable layer from the data in the top box. Message thread only. */
    void addScaledImage (const void* data, size_t size);

    /** A stretchable image layer from the data in the top box. Message thread only. */
    void addSlicedImage (const void* data, size_t size, int stretchRow, int stretchColumn);

    /** As `addSlicedImage`, opaque. Message thread only. */
    void addOpaqueSlicedImage (const void* data, size_t size, int stretchRow, int stretchColumn);

    /** A colour layer in the top box. Message thread only. */
    void addColour (juce::Colour colour);

    /** A checkerboard of cell 8 in the top box. Message thread only. */
    void addCheckerBoard (juce::Colour first, juce::Colour second);

    /** On a constraining box on top: the limits (minimums at least 0, maximums at least the minimums).
        Message thread only. */
    void setTopConstraints (int minimumWidth, int minimumHeight, int maximumWidth, int maximumHeight,
                            bool centreHorizontally, bool centreVertically);

    /** The top box's look-and-feel. Message thread only. */
    void setTopLookAndFeel (juce::LookAndFeel* lookAndFeel);

    /** Flips the top box. Message thread only. */
    void flipTop();

    /** The top box, or null. Message thread only. */
    ComponentBox* top() const noexcept { return stack.empty() ? nullptr : stack.back(); }

    /** Removes the top box and returns it (the caller owns it unless it has a parent). Message thread only.
     */
    ComponentBox* pop();

    /** Removes the top box. Message thread only. */
    void dropTop() { pop(); }

    /** The number of boxes on the stack. Message thread only. */
    int getDepth() const noexcept { return (int)stack.size(); }

private:
    void addToTop (std::unique_ptr<juce::Component> child);
    void addSlicedLayer (const void* data, size_t size, int stretchRow, int stretchColumn, bool opaque);

    std::vector<ComponentBox*> stack;
};

/** The ready-made controller-editor layout: slots "IOSelector", "controllerSelector", "controllerToolbar"
    and "eventMappingEditor". The caller owns it. Message thread only. */
std::unique_ptr<ComponentBox> createControllerEditorLayout();

} // namespace lube
