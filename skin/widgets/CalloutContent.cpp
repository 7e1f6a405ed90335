/*
 * Builds what a call-out shows and takes it down in the right order. build makes the block from a
 * copy of the element, lays it out and only then puts the box around it; release, shared by the
 * destructor and the move assignment, undoes this from the box inwards.
 */
#include "skin/widgets/CalloutContent.h"

#include "skin/layout/LayoutManager.h"
#include "skin/tree/LayoutComponent.h"
#include "skin/widgets/StylableCalloutBox.h"

namespace maquillage
{

CalloutContent::CalloutContent() = default;

CalloutContent::~CalloutContent()
{
    release();
}

CalloutContent::CalloutContent (CalloutContent&& other) noexcept
    : content (std::move (other.content)), style (std::move (other.style)),
      callout (std::move (other.callout))
{
}

CalloutContent& CalloutContent::operator= (CalloutContent&& other) noexcept
{
    if (this != &other)
    {
        // Without this, the assignment to content would delete the old block while the old box
        // still stood around it.
        release();
        content = std::move (other.content);
        style = std::move (other.style);
        callout = std::move (other.callout);
    }
    return *this;
}

void CalloutContent::release()
{
    if (callout != nullptr && callout->isCurrentlyModal (false))
        callout->exitModalState (0);
    callout.reset();
    content.reset();
}

CalloutContent CalloutContent::build (const juce::XmlElement& element, SkinSource* source)
{
    CalloutContent built;
    auto* manager = LayoutManager::getInstanceWithoutCreating();
    if (manager == nullptr || element.getNumChildElements() == 0)
        return built;

    // The children are built as the children of a block, apart from the skin's tree and its maps.
    juce::XmlElement block (element);
    // Only the copy is renamed; the caller's element keeps its own tag.
    block.setTagName ("block");
    built.content = manager->buildDetachedComponent (block);
    if (built.content == nullptr)
        return built;

    manager->applyStyleClasses (built.style, element.getStringAttribute ("class"));
    LayoutManager::layoutComponent (*manager, 0, built.content.get(), false, nullptr, 1);
    built.callout = std::make_unique<StylableCalloutBox> (built.content.get(), built.style);
    built.callout->applyStyle (built.style, source, true);
    return built;
}

} // namespace maquillage
