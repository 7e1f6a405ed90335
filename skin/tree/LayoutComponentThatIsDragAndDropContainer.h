#pragma once

#include "skin/tree/LayoutComponent.h"

#include <atomic>

namespace maquillage
{

/** The skin's body node: a layout node from which its widgets can drag items to one another. Message
    thread. */
class LayoutComponentThatIsDragAndDropContainer : public LayoutComponent, public juce::DragAndDropContainer
{
public:
    /** As the layout node's constructors. */
    explicit LayoutComponentThatIsDragAndDropContainer (std::unique_ptr<juce::Component> shown = nullptr,
                                                        const LayoutComponentStyle& style = {})
        : LayoutComponent (std::move (shown), style)
    {
        ++instances;
    }

    LayoutComponentThatIsDragAndDropContainer (juce::Component* shown, const LayoutComponentStyle* style,
                                               SkinSource* source, bool owns)
        : LayoutComponent (shown, style, source, owns)
    {
        ++instances;
    }

    ~LayoutComponentThatIsDragAndDropContainer() override { --instances; }

    /** The number of drag container nodes alive. Any thread. */
    static int getInstanceCount() noexcept { return instances.load(); }

private:
    static inline std::atomic<int> instances{0};
};

} // namespace maquillage
