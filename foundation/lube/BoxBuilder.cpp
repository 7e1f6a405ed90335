/*
 * Builds a tree of layout boxes from a flat sequence of calls, using a stack whose top is the box
 * that receives whatever is added next. Push calls create a box and make it the new top; add calls
 * attach a leaf to the top and leave the stack as it is. Popping only moves the focus back to the
 * enclosing box, since a nested box stays attached to its parent. Pushes and pops must therefore
 * balance, as createControllerEditorLayout shows, for the last pop to yield the root.
 */
#include "foundation/lube/BoxBuilder.h"

#include "foundation/lube/ButterflyBox.h"
#include "foundation/lube/CheckerBoardLayer.h"
#include "foundation/lube/ColorLayer.h"
#include "foundation/lube/ComponentSlot.h"
#include "foundation/lube/ConstrainingBox.h"
#include "foundation/lube/DualBox.h"
#include "foundation/lube/PositioningBox.h"
#include "foundation/lube/ScaledImageLayer.h"
#include "foundation/lube/SlicedImageLayer.h"
#include "foundation/lube/StackBox.h"

namespace lube
{

// Only the flat, dual and butterfly boxes use the ratio; for the other types it is ignored. An
// unknown type gives null, which every push method turns into doing nothing.
std::unique_ptr<ComponentBox> BoxBuilder::createBox (int type, float ratio)
{
    switch (type)
    {
    case flatBox:
        return std::make_unique<FlatBox> (ratio);
    case stackBox:
        return std::make_unique<StackBox>();
    case dualBox:
        return std::make_unique<DualBox> (ratio);
    case butterflyBox:
        return std::make_unique<ButterflyBox> (ratio);
    case positioningBox:
        return std::make_unique<PositioningBox>();
    case constrainingBox:
        return std::make_unique<ConstrainingBox>();
    default:
        return {};
    }
}

std::unique_ptr<ComponentBox> BoxBuilder::makeBox (int type, const juce::String& name, float ratio)
{
    auto box = createBox (type, ratio);
    if (box != nullptr && name.isNotEmpty())
        box->setName (name);
    return box;
}

// The new box is not attached to the previous top, so it starts a tree of its own. The stack holds
// plain pointers, and whoever pops this box has to take it over.
void BoxBuilder::pushBox (int type, const juce::String& name, float ratio)
{
    if (auto box = makeBox (type, name, ratio))
        stack.push_back (box.release());
}

void BoxBuilder::pushChildBox (int type, const juce::String& name, float ratio)
{
    auto box = makeBox (type, name, ratio);
    if (box == nullptr)
        return;
    // The plain pointer is saved first because the move below empties box.
    auto* raw = box.get();
    // With an empty stack the box becomes a root, just as with pushBox.
    if (top() != nullptr)
        addToTop (std::move (box));
    else
        box.release();
    // This must follow addToTop, which attaches to the current top; pushed earlier, the box would
    // be added to itself.
    stack.push_back (raw);
}

void BoxBuilder::pushPositionedChildBox (const juce::String& position, int type, const juce::String& name,
                                         float ratio)
{
    auto* positioning = dynamic_cast<PositioningBox*> (top());
    // When the top is no positioning box, nothing is pushed, so a matching pop afterwards would
    // remove the enclosing box instead.
    if (positioning == nullptr)
        return;
    auto box = makeBox (type, name, ratio);
    if (box == nullptr)
        return;
    // Both early returns come before this line, so a position is added only when a child follows
    // it, keeping the two in step.
    positioning->addPosition (vice::RelativeBounds (position));
    auto* raw = box.get();
    positioning->addAndMakeVisible (box.release());
    stack.push_back (raw);
}

void BoxBuilder::addPositionedSlot (const juce::String& position, const juce::String& slotName)
{
    if (auto* positioning = dynamic_cast<PositioningBox*> (top()))
    {
        positioning->addPosition (vice::RelativeBounds (position));
        addToTop (std::make_unique<ComponentSlot> (slotName));
    }
}

void BoxBuilder::addSlot (const juce::String& name)
{
    addToTop (std::make_unique<ComponentSlot> (name));
}

void BoxBuilder::addScaledImage (const void* data, size_t size)
{
    addToTop (std::make_unique<ScaledImageLayer> (data, size));
}

void BoxBuilder::addSlicedLayer (const void* data, size_t size, int stretchRow, int stretchColumn,
                                 bool opaque)
{
    // Without data the image is a null one, yet the layer is still created and added, so the top
    // gets a child either way.
    const auto image =
        data != nullptr && size > 0 ? juce::ImageFileFormat::loadFrom (data, size) : juce::Image();
    auto layer = std::make_unique<SlicedImageLayer> (image, stretchRow, stretchColumn);
    layer->setOpaque (opaque);
    addToTop (std::move (layer));
}

void BoxBuilder::addSlicedImage (const void* data, size_t size, int stretchRow, int stretchColumn)
{
    addSlicedLayer (data, size, stretchRow, stretchColumn, false);
}

void BoxBuilder::addOpaqueSlicedImage (const void* data, size_t size, int stretchRow, int stretchColumn)
{
    addSlicedLayer (data, size, stretchRow, stretchColumn, true);
}

void BoxBuilder::addColour (juce::Colour colour)
{
    addToTop (std::make_unique<ColorLayer> (colour));
}

void BoxBuilder::addCheckerBoard (juce::Colour first, juce::Colour second)
{
    addToTop (std::make_unique<CheckerBoardLayer> (first, second, 8));
}

void BoxBuilder::setTopConstraints (int minimumWidth, int minimumHeight, int maximumWidth, int maximumHeight,
                                    bool centreHorizontally, bool centreVertically)
{
    auto* constraining = dynamic_cast<ConstrainingBox*> (top());
    if (constraining == nullptr)
        return;
    // Minimums are raised to 0 before the maximums are raised to them, so the order matters: a
    // minimum of 100 with a maximum of 50 gives 100 for both, and -5 with -1 gives 0 for both.
    minimumWidth = juce::jmax (0, minimumWidth);
    minimumHeight = juce::jmax (0, minimumHeight);
    constraining->setConstraints (minimumWidth, minimumHeight, juce::jmax (minimumWidth, maximumWidth),
                                  juce::jmax (minimumHeight, maximumHeight), centreHorizontally,
                                  centreVertically);
}

void BoxBuilder::setTopLookAndFeel (juce::LookAndFeel* lookAndFeel)
{
    if (auto* box = top())
        box->setLookAndFeel (lookAndFeel);
}

void BoxBuilder::flipTop()
{
    if (auto* box = top())
        box->flip();
}

ComponentBox* BoxBuilder::pop()
{
    auto* box = top();
    if (box != nullptr)
        stack.pop_back();
    return box;
}

void BoxBuilder::addToTop (std::unique_ptr<juce::Component> child)
{
    // The child is released only when there is a box to take it; on an empty stack it is destroyed
    // on return.
    if (auto* box = top())
        box->addAndMakeVisible (child.release());
}

std::unique_ptr<ComponentBox> createControllerEditorLayout()
{
    BoxBuilder builder;
    builder.pushBox (BoxBuilder::positioningBox, {}, 0.0f);
    builder.pushPositionedChildBox ("10 10 20M 20M", BoxBuilder::dualBox, {}, -62.0f);
    builder.flipTop();
    // This slot goes into the outer dual box, whose second child is the dual box pushed next.
    builder.addSlot ("IOSelector");
    builder.pushChildBox (BoxBuilder::dualBox, "ControllerEditor", 0.45f);
    builder.pushChildBox (BoxBuilder::dualBox, "ControllerEditor", 0.9f);
    builder.flipTop();
    builder.addSlot ("controllerSelector");
    builder.addSlot ("controllerToolbar");
    builder.dropTop();
    // The innermost box with the selector and toolbar is finished, so this slot becomes the second
    // child of the middle dual box.
    builder.addSlot ("eventMappingEditor");
    builder.dropTop();
    builder.dropTop();
    // Four pushes and three drops leave just the positioning box, which the caller now owns.
    return std::unique_ptr<ComponentBox> (builder.pop());
}

} // namespace lube
