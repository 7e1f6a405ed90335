#pragma once

#include "skin/tree/LayoutComponent.h"

namespace maquillage
{

/** The skin's body node: a layout node from which its widgets can drag items to one another. Message
    thread. */
class LayoutComponentThatIsDragAndDropContainer : public LayoutComponent, public juce::DragAndDropContainer
{
public:
    using LayoutComponent::LayoutComponent;
};

} // namespace maquillage
